#include "ui/pakwindow.h"

#include <sys/stat.h>

#include <cerrno>

#include "framework/desktop.h"
#include "framework/displaytext.h"
#include "framework/program.h"
#include "framework/scrollbar.h"
#include "framework/statictext.h"
#include "ops/messages.h"
#include "ops/pakreport.h"
#include "pak/pakerror.h"
#include "ui/memberviewer.h"
#include "ui/pakcommands.h"

namespace {

// Dialog colours for the controls inside: the blue dialog entries of the
// application palette.
const TPalette pakWindowPalette = [] {
  TPalette palette;
  for (int i = 64; i <= 92; ++i) palette += static_cast<char>(i);
  palette += static_cast<char>(92);
  palette += static_cast<char>(94);
  palette += static_cast<char>(95);
  return palette;
}();

constexpr int headerWidth = 77;
constexpr int filenameColumn = 1;
constexpr int startposColumn = 58;
constexpr int sizeColumn = 70;

}  // namespace

std::function<void(TPakWindow*)> TPakWindow::Destroyed;
std::function<void(TPakWindow*)> TPakWindow::Selected;

std::string OverlayText(std::string field, std::string_view text, int column) {
  if (column < 0) return field;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t at = static_cast<std::size_t>(column) + i;
    if (at >= field.size()) break;
    field[at] = text[i];
  }
  return field;
}

std::string PakColumnHeader() {
  std::string header(headerWidth, ' ');
  header = OverlayText(header, TextEntry(txFilenameHeading), filenameColumn);
  header = OverlayText(header, TextEntry(txStartposHeading), startposColumn);
  return OverlayText(header, TextEntry(txSizeHeading), sizeColumn);
}

// Bytes, and cells on the screen, of the name column of a list line.
constexpr std::size_t kListNameWidth = 56;

std::string PakListLine(const TPakEntry& entry) {
  std::string line = FormatMsg(TextEntry(txListLine), {PakToDosName(entry.Name, false), entry.Position, entry.Length});
  // The format pads the name to 56 bytes; a name whose characters take more
  // than a byte each gets the blanks that make its column 56 cells wide too.
  if (line.size() >= kListNameWidth) {
    const int cells = TextWidth(std::string_view(line).substr(0, kListNameWidth));
    line.insert(kListNameWidth, static_cast<std::size_t>(static_cast<int>(kListNameWidth) - cells), ' ');
  }
  return line;
}

TPakListBox::TPakListBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar)
    : TListBox(bounds, numCols, vScrollBar) {}

std::string TPakListBox::GetText(int item, int maxLen) {
  if (index_ == nullptr || item < 0 || item >= index_->Count() || maxLen <= 0) return {};
  const std::string line = PakListLine(index_->At(item));
  return line.substr(0, FittingPrefix(line, maxLen));
}

void TPakListBox::HandleEvent(TEvent& event) {
  if (event.What == evKeyDown && event.KeyDown.KeyCode == kbEnter && Focused < Range) {
    SelectItem(Focused);
    ClearEvent(event);
    return;
  }
  TListBox::HandleEvent(event);
}

void TPakListBox::SelectItem(int item) {
  auto* window = dynamic_cast<TPakWindow*>(Owner);
  if (index_ == nullptr || window == nullptr || item < 0 || item >= index_->Count()) return;
  OpenMemberViewer(*window, index_->At(item));
}

void TPakListBox::NewList(const TPakIndex* list) {
  index_ = list;
  SetRange(list == nullptr ? 0 : list->Count());
  if (Range > 0) FocusItem(0);
  DrawView();
}

TPakWindow* TPakWindow::Create(const TRect& bounds, const std::string& fileName) {
  auto stream = std::make_unique<TDosStream>(fileName, stOpen);
  bool readOnly = false;
  if (stream->Status != stOk) {
    // The fallback must never empty an existing file (it may be read-only).
    stream = std::make_unique<TDosStream>(fileName, stCreateNew);
    // An existing archive that may only be read still lists and extracts; an
    // add to it fails with a write error that names it, and nothing changes.
    if (stream->Status != stOk && stream->ErrorInfo == EEXIST) {
      stream = std::make_unique<TDosStream>(fileName, stOpenRead);
      readOnly = true;
    }
    if (stream->Status != stOk) {
      WriteMsgLn(FormatMsg(TextEntry(txCantCreateFile), {fileName}));
      return nullptr;
    }
  }
  // Two programs writing one archive would each leave the other's new members
  // out of the directory they write back: the second one is refused. Readers
  // need no lock, as the header is written only once the directory is whole.
  if (!readOnly && !stream->Lock()) {
    ReportPakError(pakInUse, fileName);
    return nullptr;
  }
  std::unique_ptr<TPakFile> pakFile = TPakFile::Init(std::move(stream));
  if (!pakFile) {
    ReportPakError(PakError, fileName);
    return nullptr;
  }
  auto* window = new TPakWindow(bounds, fileName);
  window->PakFile = std::move(pakFile);
  window->ListBox->NewList(&window->PakFile->Index());
  return window;
}

TPakWindow::TPakWindow(const TRect& bounds, const std::string& fileName)
    : TWindow(bounds, fileName, wnNoNumber), FileName(fileName) {
  TScrollBar* scrollBar = StandardScrollBar(sbVertical | sbHandleKeyboard);
  // Header and list keep to the interior beside the scroll bar whenever the
  // window or the terminal is resized: their right (and the list's bottom)
  // edges follow the window's exactly, so that no rounding or drift lets them
  // cover the frame, and a window grown back shows them whole again.
  auto* header = new TStaticText(TRect(1, 1, Size.X - 2, 2), PakColumnHeader());
  header->GrowMode = gfGrowHiX;
  Insert(header);
  TRect listBounds = GetExtent();
  listBounds.Grow(-1, -1);
  listBounds.A.Y = 2;
  ListBox = new TPakListBox(listBounds, 1, scrollBar);
  Insert(ListBox);
  ListBox->GrowMode = gfGrowHiX | gfGrowHiY;
  SetState(sfShadow, false);
  SelectNext(false);
}

TPakWindow::~TPakWindow() {
  DisableCommands(ArchiveCommands);
  // Its viewers read the archive: they go first.
  CloseMemberViewers(*this);
  // The list shows the archive's index: take it away before the archive goes.
  delete ListBox;
  ListBox = nullptr;
  // A failed write-back is part of closing: its line comes before the one
  // that says the archive was closed.
  if (PakFile && !PakFile->Flush()) ReportPakError(PakError, FileName);
  WriteMsgLn(FormatMsg(TextEntry(txWasClosed), {Title}));
  PakFile.reset();
  if (Destroyed) Destroyed(this);
}

const TPalette* TPakWindow::GetPalette() const { return &pakWindowPalette; }

void TPakWindow::SetState(std::uint16_t state, bool enable) {
  TWindow::SetState(state, enable);
  if ((state & sfSelected) != 0 && enable && Selected) Selected(this);
}

void TPakWindow::Close() {
  if (!Valid(cmClose)) return;
  // A write-back that fails keeps the window, and with it the members added
  // since the last one, so that closing can be tried again once there is room.
  if (PakFile && !PakFile->Flush()) {
    ReportPakError(PakError, FileName);
    return;
  }
  delete this;
  EnableCommands(OpeningCommands);
}

TPakWindow* WindowHolding(const std::string& fileName) {
  struct stat file {};
  if (TProgram::DeskTop == nullptr || ::stat(fileName.c_str(), &file) != 0) return nullptr;
  TPakWindow* holding = nullptr;
  TProgram::DeskTop->ForEach([&](TView* view) {
    auto* window = dynamic_cast<TPakWindow*>(view);
    struct stat archive {};
    if (holding == nullptr && window != nullptr && ::stat(window->FileName.c_str(), &archive) == 0 &&
        archive.st_dev == file.st_dev && archive.st_ino == file.st_ino)
      holding = window;
  });
  return holding;
}
