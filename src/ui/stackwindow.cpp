/*
 * Puts a game folder's rows in a list window and turns keys into filtering, browsing, marking,
 * viewing and unpacking. The window owns the game and the TStackRows built on it, and the list box
 * works on those same rows by reference. After a change of filter or folder, Reshow must run so
 * that the list's range matches the new row count. Title and status are computed from the rows
 * each time they are asked for, so changes end with a redraw of the owner. A viewer gets its own
 * copy of the bytes and shares nothing with the stack window.
 */
#include "ui/stackwindow.h"

#include "framework/desktop.h"
#include "framework/msgbox.h"
#include "framework/program.h"
#include "framework/scrollbar.h"
#include "framework/statictext.h"
#include "media/quakeimage.h"
#include "ops/gameunpack.h"
#include "ops/messages.h"
#include "runtime/displaytext.h"
#include "ui/listtexts.h"
#include "ui/memberviewer.h"

namespace {

// A copy larger than this is not read into a viewer.
constexpr std::size_t kLargestViewed = std::size_t{64} << 20;
constexpr int promptLimit = 255;
// Ctrl-T, as the archive window takes it: the folder view.
constexpr std::uint16_t kbCtrlT = 0x0014;

// The viewer of one copy of a game folder's file, held whole in memory: it
// does not depend on the stack window, which may close before it.
class TCopyViewerWindow : public TWindow {
 public:
  TCopyViewerWindow(const TRect& bounds, std::string name, std::string bytes,
                    const TPaletteFinder& findPalette)
      : TWindow(bounds, "", wnNoNumber) {
    auto document = std::make_unique<TMemberDocument>(
        std::make_unique<TMemberBlocks>(std::move(bytes)), std::move(name), findPalette);
    TRect interior = GetExtent();
    interior.Grow(-1, -1);
    view_ = new TMemberView(interior, std::move(document));
    Insert(view_);
    // The name was moved into the document above, so the title has to be read back from there.
    Title = view_->Document().Name() + " (" + view_->Document().Description() + ")";
    SelectNext(false);
  }

  void HandleEvent(TEvent& event) override {
    // The base class goes first, so Esc closes the window only if nothing inside it has used the
    // key up.
    TWindow::HandleEvent(event);
    if (event.What == evKeyDown && event.KeyDown.KeyCode == kbEsc) {
      ClearEvent(event);
      Close();
    }
  }

 private:
  TMemberView* view_;
};

// The palette a picture without one of its own is shown in: the game's own
// (gamePaletteNames), as the engine finds it.
std::optional<TFoundPalette> GamePalette(const TGameStack& stack) {
  // Filled by failed reads but not shown: a name that is absent, cannot be read or yields no
  // palette just passes the turn to the next one.
  std::string error;
  for (const std::string_view name : gamePaletteNames) {
    const std::optional<TStackFile> file = stack.Find(name);
    if (!file) continue;
    const std::optional<std::string> bytes =
        stack.ReadAll(file->Copies.front(), kLargestViewed, error);
    if (!bytes) continue;
    const auto span =
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
    if (const auto palette = GameFilePalette(name, span))
      return TFoundPalette{*palette, stack.CopyText(file->Copies.front())};
  }
  return std::nullopt;
}

}  // namespace

TStackListBox::TStackListBox(const TRect& bounds, TScrollBar* vScrollBar, TStackRows& rows)
    : TListViewer(bounds, 1, nullptr, vScrollBar), rows_(rows) {
  SetRange(rows_.Count());
}

std::string TStackListBox::GetText(int item, int maxLen) {
  const std::string text = rows_.Text(item);
  return text.substr(0, FittingPrefix(text, maxLen));
}

bool TStackListBox::IsSelected(int item) { return rows_.IsMarked(item); }

// The mask keeps the background half of the attribute and replaces the foreground: 0x17 becomes
// 0x1E.
std::uint8_t TStackListBox::ItemColor(int item, std::uint8_t attr) {
  // Yellow on the list's own background: what nothing provides.
  return rows_.IsMissing(item) ? static_cast<std::uint8_t>((attr & 0xF0) | 0x0E) : attr;
}

void TStackListBox::FocusItem(int item) {
  TListViewer::FocusItem(item);
  // The status row follows the focus.
  if (Owner != nullptr) Owner->DrawView();
}

// A missing file's row also ends up in ViewFocused, which does nothing for it. ViewFocused goes by
// the focused row rather than item, so the two must agree, as they do for Enter.
void TStackListBox::SelectItem(int item) {
  if (rows_.IsFolder(item)) {
    rows_.OpenFolder(item);
    Reshow();
  } else if (auto* window = dynamic_cast<TStackWindow*>(Owner)) {
    window->ViewFocused();
  }
}

void TStackListBox::Reshow() {
  // The range comes before the focus, so that row 0 is focused against the new count and not the
  // old one.
  SetRange(rows_.Count());
  FocusItemNum(0);
  DrawView();
  if (Owner != nullptr) Owner->DrawView();
}

// The list's own keys are taken and cleared here before TListViewer sees them. What is left, or
// everything when the owner is not a TStackWindow, goes on to the base class.
void TStackListBox::HandleEvent(TEvent& event) {
  auto* window = dynamic_cast<TStackWindow*>(Owner);
  if (event.What == evKeyDown && window != nullptr) {
    const std::uint16_t key = event.KeyDown.KeyCode;
    const char c = event.KeyDown.CharCode();
    if (key == kbEnter) {
      ClearEvent(event);
      SelectItem(Focused);
      return;
    }
    // Backspace counts only in the folder view; in the flat list it falls through to the base
    // class.
    if (key == kbCtrlT || (key == kbBack && rows_.FolderView())) {
      ClearEvent(event);
      if (key == kbCtrlT)
        rows_.SetFolderView(!rows_.FolderView());
      else
        rows_.FolderUp();
      Reshow();
      return;
    }
    if (key == kbTab) {
      ClearEvent(event);
      window->NextFilter();
      return;
    }
    if (key == kbIns || c == ' ') {
      ClearEvent(event);
      // Folder and missing rows take no mark, but the focus still moves on, so holding the key
      // runs down the list and stops at the last row.
      rows_.ToggleMark(Focused);
      if (Focused + 1 < Range) FocusItemNum(Focused + 1);
      DrawView();
      // The title carries the number of marks, and on the last row no focus change would redraw
      // it.
      Owner->DrawView();
      return;
    }
    if (c == 'u' || c == 'U') {
      ClearEvent(event);
      window->UnpackShown();
      return;
    }
  }
  TListViewer::HandleEvent(event);
}

// rows_ keeps a reference to *game_, so game_ has to stay declared before it: it is then built
// first and destroyed last.
TStackWindow::TStackWindow(const TRect& bounds, std::unique_ptr<TGameFolder> game,
                           TReporter& reporter)
    : TWindow(bounds, "", wnNoNumber), game_(std::move(game)), rows_(*game_), reporter_(reporter) {
  TScrollBar* scrollBar = StandardScrollBar(sbVertical | sbHandleKeyboard);
  std::string heading = "Filename";
  // Padding to the name column's width, here 32 blanks after "Filename", puts "Source" above the
  // sources in the rows.
  heading.resize(TStackRows::NameWidth, ' ');
  auto* header = new TStaticText(TRect(1, 1, Size.X - 2, 2), heading + "Source");
  header->GrowMode = gfGrowHiX;
  Insert(header);
  TRect listBounds = GetExtent();
  listBounds.Grow(-1, -1);
  // Row 1 inside the frame belongs to the header, so the list starts on row 2.
  listBounds.A.Y = 2;
  ListBox = new TStackListBox(listBounds, scrollBar, rows_);
  ListBox->GrowMode = gfGrowHiX | gfGrowHiY;
  Insert(ListBox);
  SetState(sfShadow, false);
  SelectNext(false);
}

std::string TStackWindow::GetTitle(int maxSize) const {
  std::string title = "Game " + game_->Title();
  if (!rows_.FilterText().empty()) title += ", " + rows_.FilterText();
  // The missing list ignores folders, so no folder is named with it. Otherwise the parts add up,
  // as in "Game X, shadowed only, folder maps/, 3 marked".
  if (rows_.FolderView() && rows_.Filter() != TStackFilter::Missing)
    title += ", folder " + (rows_.Folder().empty() ? std::string("/") : rows_.Folder());
  if (rows_.MarkedCount() > 0) title += ", " + std::to_string(rows_.MarkedCount()) + " marked";
  return title.substr(0, FittingPrefix(title, maxSize));
}

std::string TStackWindow::GetStatus(int maxSize) const {
  // ListBox is null until the constructor has made it, and an empty list has no focused row to
  // describe.
  const std::string status =
      ListBox != nullptr && rows_.Count() > 0
          ? rows_.Status(ListBox->Focused)
          : (rows_.Filter() == TStackFilter::Missing ? "nothing is missing" : "no file");
  return status.substr(0, FittingPrefix(status, maxSize));
}

void TStackWindow::NextFilter() {
  rows_.NextFilter();
  ListBox->Reshow();
}

void TStackWindow::ViewFocused() {
  const TStackFile* file = rows_.File(ListBox->Focused);
  // File gives null for folder and missing rows, which have no copy to read.
  if (file == nullptr || TProgram::DeskTop == nullptr) return;
  const TGameStack& stack = game_->Stack();
  std::string error;
  std::optional<std::string> bytes = stack.ReadAll(file->Copies.front(), kLargestViewed, error);
  if (!bytes) {
    reporter_.Report(TReportKind::Failure,
                     FormatText(txErrorInFile, {error, stack.CopyText(file->Copies.front())}));
    return;
  }
  TRect bounds = TProgram::DeskTop->GetExtent();
  bounds.Grow(-3, -1);
  // Looked up now and captured by value below, so the viewer can ask for the palette after this
  // window and its game are gone.
  std::optional<TFoundPalette> palette = GamePalette(stack);
  TProgram::Application->InsertWindow(new TCopyViewerWindow(
      bounds, std::string(file->Name), std::move(*bytes), [palette] { return palette; }));
}

void TStackWindow::UnpackShown() {
  // The choice is fixed before the prompt, whose title shows its size; with nothing to unpack no
  // prompt appears.
  const std::vector<std::size_t> files = rows_.FilesToUnpack();
  if (files.empty()) return;
  std::string folder;
  if (InputBox(FormatMsg(ListText(ltStackUnpackTitle), {static_cast<int>(files.size())}),
               ListText(ltMarkedFolderLabel), folder, promptLimit) != cmOK)
    return;
  UnpackGameFiles(*game_, files, folder, reporter_);
}

TStackWindow* OpenStackWindow(std::unique_ptr<TGameFolder> game, TReporter& reporter) {
  // Without a desktop the game is released on return, since this function already owns it.
  if (TProgram::DeskTop == nullptr) return nullptr;
  auto* window = new TStackWindow(TProgram::DeskTop->GetExtent(), std::move(game), reporter);
  TProgram::Application->InsertWindow(window);
  return window;
}
