/*
 * Shows one archive member in a desktop window and lets keys, the wheel and commands act on it.
 * OpenMemberViewer creates the window, whose constructor gives the view a document with callbacks
 * into the archive window. The view handles events by the document's mode, changes the document or
 * the scroll position, and redraws. Opening a part makes another viewer, while PNG and EXTRACT go
 * to the archive window as commands. The callbacks and archiveWindow_ are references, so viewers
 * have to be closed before their archive window goes.
 */
#include "ui/memberviewer.h"

#include <algorithm>
#include <vector>

#include "command/pakcommands.h"
#include "command/session.h"
#include "framework/desktop.h"
#include "framework/frame.h"
#include "framework/msgbox.h"
#include "framework/program.h"
#include "media/halfblock.h"
#include "media/quakeimage.h"
#include "media/waveform.h"
#include "ops/memberpicture.h"
#include "ops/messages.h"
#include "runtime/displaytext.h"
#include "runtime/rgb.h"
#include "ui/listtexts.h"
#include "ui/pakwindow.h"

namespace {

constexpr char32_t kUpperHalfBlock = U'▀';
constexpr int kWheelLines = 3;
// What the folder box takes.
constexpr int maxFolderLength = 255;
// The window's colours for text: the blue window's normal and selected
// scroller text.
constexpr std::uint8_t kTextColor = 6;
constexpr std::uint8_t kSelectedColor = 7;
// The waveform's channels: green and cyan on black.
constexpr std::uint8_t kChannelAttrs[] = {0x0A, 0x0B};

// A cell's colour attribute for a half-block cell: the upper pixel as the
// foreground, the lower as the background, each the nearest screen colour.
std::uint8_t HalfBlockAttr(const THalfBlockCell& cell, std::uint8_t background) {
  const auto fg = static_cast<std::uint8_t>(NearestPcColor(cell.Upper));
  const auto bg =
      cell.HasLower ? static_cast<std::uint8_t>(NearestPcColor(cell.Lower)) : background;
  // The lower pixel's colour goes in the high four bits, the upper's in the low four: 14 above 1
  // gives 0x1E.
  return static_cast<std::uint8_t>(bg << 4 | fg);
}

// Tries the names in order and returns the first palette that decodes, with the name it came from.
// Missing, empty and oversized members are passed over before a byte is read, which also keeps a
// negative length out of the cast to size_t.
std::optional<TFoundPalette> PaletteOf(TPakWindow& window) {
  for (const std::string_view name : gamePaletteNames) {
    const TPakEntry* entry = window.Archive().Index().Find(DosToPakName(name));
    if (entry == nullptr || entry->Length <= 0 || entry->Length > TMemberDocument::MaxPictureBytes)
      continue;
    TMemberBlocks blocks(window.Archive().File(), *entry);
    const std::vector<std::uint8_t> bytes = blocks.Read(0, static_cast<std::size_t>(entry->Length));
    if (const auto palette = GameFilePalette(name, bytes))
      return TFoundPalette{*palette, std::string(name)};
  }
  return std::nullopt;
}

}  // namespace

std::optional<TFoundPalette> FindArchivePalette(TPakWindow& first) {
  if (auto found = PaletteOf(first)) return found;
  std::optional<TFoundPalette> found;
  if (TProgram::DeskTop == nullptr) return found;
  // The walk goes on after a hit, so testing found keeps the first palette and saves reading
  // further archives.
  TProgram::DeskTop->ForEach([&](TView* view) {
    auto* window = dynamic_cast<TPakWindow*>(view);
    if (!found && window != nullptr && window != &first) found = PaletteOf(*window);
  });
  return found;
}

TMemberView::TMemberView(const TRect& bounds, std::unique_ptr<TMemberDocument> document)
    : TView(bounds), document_(std::move(document)) {
  Options |= ofSelectable;
  EventMask |= evMouseWheel;
  GrowMode = gfGrowHiX | gfGrowHiY;
}

void TMemberView::ChangeBounds(const TRect& bounds) {
  TView::ChangeBounds(bounds);
  // A taller view lowers the last possible top line, so the position is clamped again once the
  // base has set Size: 100 lines scrolled to 80 in 20 rows go back to 70 when the view grows to
  // 30.
  ScrollTo(TopLine, LeftColumn);
  DrawView();
}

void TMemberView::Draw() {
  if (document_->Mode() == TViewMode::picture) {
    DrawPicture();
    return;
  }
  if (document_->Mode() == TViewMode::waveform) {
    DrawWaveform();
    return;
  }
  const bool contents = document_->Mode() == TViewMode::contents;
  const int cursorLine = contents ? document_->LineOfPart(Selected) : -1;
  TDrawBuffer b;
  for (int y = 0; y < Size.Y; ++y) {
    const std::uint8_t color = MapColor(TopLine + y == cursorLine ? kSelectedColor : kTextColor);
    // Blanks the full width first, as a short line would leave the rest of the previous row in the
    // reused buffer.
    b.MoveChar(0, ' ', color, Size.X);
    const std::string line = document_->Line(TopLine + y);
    // The line from its LeftColumn-th cell on.
    const std::size_t skipped = FittingPrefix(line, LeftColumn);
    b.MoveStr(0, std::string_view(line).substr(skipped), color, Size.X);
    WriteLine(0, y, Size.X, 1, b);
  }
}

// Call only in picture mode, as GetPicture is dereferenced unchecked. The layout is computed at
// each draw for the current Size and centred: 40 columns in a view of 78 start at 19.
void TMemberView::DrawPicture() {
  const TPicture& picture = *document_->GetPicture();
  const THalfBlockLayout layout =
      LayoutHalfBlocks(picture, document_->PicturePalette(), Size.X, Size.Y);
  const std::uint8_t background = 0;  // black around the picture
  const int left = (Size.X - layout.Columns) / 2;
  const int top = (Size.Y - layout.Rows) / 2;
  TDrawBuffer b;
  for (int y = 0; y < Size.Y; ++y) {
    // Cells are set whole: black on black is attribute 0, which the buffer's
    // fill operations take as "keep the colour".
    for (int x = 0; x < Size.X; ++x) {
      // The buffer serves each row in turn; without this reset a cell with no lower pixel would
      // keep the direct background of the row before.
      b.Data[x] = TScreenCell{};
      b.Data[x].Attr = background;
    }
    const int row = y - top;
    if (row >= 0 && row < layout.Rows) {
      for (int column = 0; column < layout.Columns; ++column) {
        const THalfBlockCell& pixels = layout.At(column, row);
        TScreenCell& cell = b.Data[left + column];
        cell.Char = kUpperHalfBlock;
        // The attribute holds the nearest screen colours; the direct colours,
        // which the terminal shows as it can, take their place.
        cell.Attr = HalfBlockAttr(pixels, background);
        cell.Fg = TRgb{pixels.Upper.R, pixels.Upper.G, pixels.Upper.B};
        if (pixels.HasLower) cell.Bg = TRgb{pixels.Lower.R, pixels.Lower.G, pixels.Lower.B};
      }
    }
    WriteLine(0, y, Size.X, 1, b);
  }
}

void TMemberView::DrawWaveform() {
  const std::vector<std::string>& lines = document_->WaveformLines();
  const std::uint8_t color = MapColor(kTextColor);
  const TWaveform& waveform = document_->Waveform(Size.X);
  // The lines first, then the channels one below the other, a row between.
  const int plotTop = static_cast<int>(lines.size()) + 1;
  // At least 1, to keep the division below from dividing by zero. With 21 rows, 3 lines and 2
  // channels, plotTop is 4 and band is (21 - 4 - 1) / 2 = 8. In a very short view band stays 1 and
  // the plots may run off the bottom.
  const int channels = std::max<int>(1, static_cast<int>(waveform.Channels.size()));
  const int band = std::max(1, (Size.Y - plotTop - (channels - 1)) / channels);
  std::vector<std::vector<std::string>> plots;
  for (const std::vector<TWavPeak>& peaks : waveform.Channels)
    plots.push_back(WaveformRows(peaks, band));
  TDrawBuffer b;
  for (int y = 0; y < Size.Y; ++y) {
    b.MoveChar(0, ' ', color, Size.X);
    if (y < static_cast<int>(lines.size())) {
      b.MoveStr(0, lines[static_cast<std::size_t>(y)], color, Size.X);
    } else if (y >= plotTop) {
      // Each channel takes band rows and a blank one after it. With plotTop 4 and band 8, y 12 is
      // row 8 of channel 0, the gap, and y 13 is row 0 of channel 1. Rows past the last plot stay
      // blank.
      const int channel = (y - plotTop) / (band + 1);
      const int row = (y - plotTop) % (band + 1);
      if (channel < static_cast<int>(plots.size()) && row < band) {
        b.MoveChar(0, ' ', kChannelAttrs[channel % 2], Size.X);
        b.MoveStr(0, plots[static_cast<std::size_t>(channel)][static_cast<std::size_t>(row)],
                  kChannelAttrs[channel % 2], Size.X);
      }
    }
    WriteLine(0, y, Size.X, 1, b);
  }
}

void TMemberView::SelectPart(int part) {
  const int parts = static_cast<int>(document_->Parts().Items.size());
  Selected = std::clamp(part, 0, std::max(0, parts - 1));
  const int line = document_->LineOfPart(Selected);
  if (line < TopLine) ScrollTo(line, LeftColumn);
  if (line >= TopLine + Size.Y) ScrollTo(line - Size.Y + 1, LeftColumn);
  // The summary's lines stay in sight while the first parts are.
  if (line < Size.Y) TopLine = 0;
}

// To be called after the document has changed its mode or page. The position is reset before
// SelectPart, which then scrolls from the top just as far as the cursor needs.
void TMemberView::Shown() {
  TopLine = LeftColumn = 0;
  if (document_->Mode() == TViewMode::contents) SelectPart(Selected);
  if (auto* window = dynamic_cast<TMemberViewerWindow*>(Owner)) window->UpdateTitle();
  DrawView();
}

// True means the key was used; on false HandleEvent tries it as a scroll key. A page is one row
// less than the view, so that a line of context remains, but at least 1.
bool TMemberView::HandleContentsKey(std::uint16_t key) {
  const int page = std::max(1, Size.Y - 1);
  switch (key) {
    case kbUp: SelectPart(Selected - 1); break;
    case kbDown: SelectPart(Selected + 1); break;
    case kbPgUp: SelectPart(Selected - page); break;
    case kbPgDn: SelectPart(Selected + page); break;
    case kbHome:
    case kbCtrlPgUp: SelectPart(0); break;
    case kbEnd:
    case kbCtrlPgDn: SelectPart(static_cast<int>(document_->Parts().Items.size())); break;
    case kbEnter:
      if (auto* window = dynamic_cast<TMemberViewerWindow*>(Owner)) window->OpenPart(Selected);
      return true;
    case kbIns:
      document_->ToggleMark(Selected);
      // Moving on lets repeated presses mark a run of parts.
      SelectPart(Selected + 1);
      break;
    default: return false;
  }
  DrawView();
  return true;
}

bool TMemberView::HandlePictureKey(TEvent& event) {
  const char c = static_cast<char>(event.KeyDown.CharCode());
  if (c == 'p' || c == 'P') {
    if (auto* window = dynamic_cast<TMemberViewerWindow*>(Owner)) window->WritePicture();
    return true;
  }
  if ((c == 'l' || c == 'L') && document_->CanListParts()) {
    // PartShown is read before ListParts changes what is shown; a negative value puts the cursor
    // on part 0. Shown then scrolls to Selected.
    Selected = std::max(0, document_->PartShown());
    document_->ListParts();
    Shown();
    return true;
  }
  // Without pages to step through, the key goes back to HandleEvent for scrolling. H gets there
  // the same way, through the default below.
  if (document_->PageCount() == 0 || document_->Page() < 0) return false;
  int page = document_->Page();
  switch (event.KeyDown.KeyCode) {
    case kbPgUp: --page; break;
    case kbPgDn: ++page; break;
    case kbHome:
    case kbCtrlPgUp: page = 0; break;
    case kbEnd:
    case kbCtrlPgDn: page = document_->PageCount() - 1; break;
    default: return false;
  }
  document_->ShowPage(page);
  Shown();
  return true;
}

// Callers may pass values out of range, as End passes LineCount(). With 100 lines and 20 rows the
// last top line is 80; the max keeps it at 0 when the text is shorter than the view, since clamp
// needs its bounds in order. Callers redraw.
void TMemberView::ScrollTo(int line, int column) {
  const int lastTop = std::max(0, document_->LineCount() - Size.Y);
  TopLine = std::clamp(line, 0, lastTop);
  LeftColumn = std::clamp(column, 0, 4 * static_cast<int>(TMemberDocument::MaxLineBytes));
}

void TMemberView::ToggleHex() {
  document_->ToggleHex();
  TopLine = LeftColumn = 0;
  if (auto* window = dynamic_cast<TMemberViewerWindow*>(Owner)) window->UpdateTitle();
  DrawView();
}

// The base class goes first and may use up the event. Keys the view has no use for are left
// uncleared, so Esc gets through to the window.
void TMemberView::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.What == evCommand && event.Message.Command == cmHexDump) {
    ToggleHex();
    ClearEvent(event);
    return;
  }
  if (event.What == evMouseWheel) {
    // In a list of parts the wheel moves the lines but not Selected; the next cursor key brings
    // the cursor back into sight.
    ScrollTo(TopLine + event.Mouse.Wheel * kWheelLines, LeftColumn);
    DrawView();
    ClearEvent(event);
    return;
  }
  if (event.What != evKeyDown) return;
  if (document_->Mode() == TViewMode::contents) {
    const char c = static_cast<char>(event.KeyDown.CharCode());
    const std::uint16_t key = c == ' ' ? kbIns : event.KeyDown.KeyCode;
    if (c == 'x' || c == 'X') {
      if (auto* window = dynamic_cast<TMemberViewerWindow*>(Owner)) window->ExtractParts(Selected);
      ClearEvent(event);
      return;
    }
    if (HandleContentsKey(key)) {
      ClearEvent(event);
      return;
    }
  }
  if (document_->Mode() == TViewMode::picture && HandlePictureKey(event)) {
    ClearEvent(event);
    return;
  }
  int line = TopLine, column = LeftColumn;
  const int page = std::max(1, Size.Y - 1);
  switch (event.KeyDown.KeyCode) {
    case kbUp: --line; break;
    case kbDown: ++line; break;
    case kbPgUp: line -= page; break;
    case kbPgDn: line += page; break;
    case kbHome: column = 0; break;
    case kbCtrlPgUp:
    case kbCtrlHome: line = 0; break;
    case kbCtrlPgDn:
    case kbCtrlEnd:
    case kbEnd: line = document_->LineCount(); break;
    case kbLeft: column -= 8; break;
    case kbRight: column += 8; break;
    default:
      if (event.KeyDown.CharCode() == 'h' || event.KeyDown.CharCode() == 'H') {
        ToggleHex();
        ClearEvent(event);
      }
      return;
  }
  ScrollTo(line, column);
  DrawView();
  ClearEvent(event);
}

// The entry is copied into entry_, as the index it comes from may change while the viewer is open.
// The lambdas keep a reference to archiveWindow and look things up when called, not now.
TMemberViewerWindow::TMemberViewerWindow(const TRect& bounds, TPakWindow& archiveWindow,
                                         const TPakEntry& entry, int part)
    : TWindow(bounds, "", wnNoNumber), archiveWindow_(archiveWindow), entry_(entry) {
  auto blocks = std::make_unique<TMemberBlocks>(archiveWindow.Archive().File(), entry);
  // The members a container names, looked up in the archive as it is now.
  TMemberReader others{
      [&archiveWindow](const std::string& name) {
        return archiveWindow.Archive().Index().Find(DosToPakName(name)) != nullptr;
      },
      [&archiveWindow](const std::string& name) -> std::optional<std::vector<std::uint8_t>> {
        TPakFile& file = archiveWindow.Archive().File();
        const TPakEntry* found = file.Index().Find(DosToPakName(name));
        if (found == nullptr) return std::nullopt;
        return ReadWholeMember(file, *found);
      }};
  auto document = std::make_unique<TMemberDocument>(
      std::move(blocks), PakToDosName(entry.Name),
      [&archiveWindow] { return FindArchivePalette(archiveWindow); }, std::move(others), part);
  TRect interior = GetExtent();
  interior.Grow(-1, -1);
  view_ = new TMemberView(interior, std::move(document));
  // The window takes the view over, and view_ just points to it. UpdateTitle reads the document
  // through view_, so it cannot come earlier.
  Insert(view_);
  UpdateTitle();
  SelectNext(false);
}

void TMemberViewerWindow::HandleEvent(TEvent& event) {
  TWindow::HandleEvent(event);
  if (event.What == evKeyDown && event.KeyDown.KeyCode == kbEsc) {
    // Close may destroy this window, so the event is cleared first and nothing follows the call.
    ClearEvent(event);
    Close();
  }
}

// Once this destructor has run, SetState calls no longer reach the override below, so a viewer
// destroyed while selected must disable the command here.
TMemberViewerWindow::~TMemberViewerWindow() {
  // The window in front next enables it again if it is a viewer.
  if (GetState(sfSelected)) DisableCommand(cmHexDump);
}

void TMemberViewerWindow::SetState(std::uint16_t state, bool enable) {
  TWindow::SetState(state, enable);
  if ((state & sfSelected) != 0) {
    if (enable)
      EnableCommand(cmHexDump);
    else
      DisableCommand(cmHexDump);
  }
}

void TMemberViewerWindow::UpdateTitle() {
  Title = view_->Document().Name() + " (" + view_->Document().Description() + ")";
  if (Title.size() > static_cast<std::size_t>(maxTitleLength)) Title.resize(maxTitleLength);
  if (Frame) Frame->DrawView();
}

bool TMemberViewerWindow::OpenPart(int part) {
  const TMemberDocument& document = view_->Document();
  if (part < 0 || part >= static_cast<int>(document.Parts().Items.size())) return false;
  const TContentItem& item = document.Parts().Items[static_cast<std::size_t>(part)];
  // A reference names another member, which is looked up in the archive as it is now and opened
  // whole. Other parts open as the same entry with the part's number, and only if they show as
  // pictures.
  if (item.Coding == TItemCoding::Reference) {
    const TPakEntry* named = archiveWindow_.Archive().Index().Find(DosToPakName(item.Name));
    if (named == nullptr) return false;
    return OpenMemberViewer(archiveWindow_, *named) != nullptr;
  }
  if (!document.ShowsAsPicture(part)) return false;
  return OpenMemberViewer(archiveWindow_, entry_, part) != nullptr;
}

void TMemberViewerWindow::WritePicture() {
  const std::string path = view_->Document().PicturePath();
  if (!path.empty()) archiveWindow_.RunCommand(CommandText("PNG", path, {}));
}

void TMemberViewerWindow::ExtractParts(int cursorPart) {
  TMemberDocument& document = view_->Document();
  std::vector<int> parts(document.MarkedParts().begin(), document.MarkedParts().end());
  if (parts.empty() && cursorPart >= 0) parts.push_back(cursorPart);
  std::vector<std::string> names;
  for (const int part : parts) {
    const TContentItem& item = document.Parts().Items[static_cast<std::size_t>(part)];
    // A reference is a member of its own, not bytes of this container, so it is left out. If
    // nothing else was chosen, no folder is asked for.
    if (item.Coding != TItemCoding::Reference) names.push_back(item.Name);
  }
  if (names.empty()) return;
  std::string folder;
  if (InputBox(FormatMsg(ListText(ltExtractPartsTitle), {static_cast<int>(names.size())}),
               ListText(ltMarkedFolderLabel), folder, maxFolderLength) != cmOK)
    return;
  for (const int part : parts) document.ToggleMark(part);
  view_->DrawView();
  for (const std::string& name : names) {
    // The part's name as a pattern that matches it alone.
    std::string pattern;
    for (const char c : name) {
      // Characters with a meaning in patterns get a backslash: a[1] becomes a\[1\].
      if (std::string_view("*?\\{},[]").find(c) != std::string_view::npos) pattern += '\\';
      pattern += c;
    }
    archiveWindow_.RunCommand(
        CommandText("EXTRACT", document.Name() + "/" + pattern, folder.empty() ? "./" : folder));
  }
}

TMemberViewerWindow* OpenMemberViewer(TPakWindow& archiveWindow, const TPakEntry& entry, int part) {
  if (TProgram::DeskTop == nullptr) return nullptr;
  TRect bounds = TProgram::DeskTop->GetExtent();
  // Leaves 3 columns on each side and a row above and below: a desktop of 80 by 23 gives a window
  // of 74 by 21.
  bounds.Grow(-3, -1);
  auto* window = new TMemberViewerWindow(bounds, archiveWindow, entry, part);
  TProgram::Application->InsertWindow(window);
  return window;
}

void CloseStaleMemberViewers(const TPakWindow& archiveWindow, const TPakIndex& index) {
  if (TProgram::DeskTop == nullptr) return;
  std::vector<TMemberViewerWindow*> stale;
  TProgram::DeskTop->ForEach([&](TView* view) {
    auto* viewer = dynamic_cast<TMemberViewerWindow*>(view);
    if (viewer == nullptr || &viewer->ArchiveWindow() != &archiveWindow) return;
    const TPakEntry& shown = viewer->Entry();
    bool held = false;
    for (int place = 0; place < index.Count() && !held; ++place) {
      const TPakEntry& e = index.At(place);
      // All three must agree: an entry of the same name at another position is not what the viewer
      // reads.
      held = e.Position == shown.Position && e.Length == shown.Length && e.Name == shown.Name;
    }
    if (!held) stale.push_back(viewer);
  });
  // Deleted after the walk, since deleting a viewer takes it out of the list that ForEach goes
  // through.
  for (TMemberViewerWindow* viewer : stale) delete viewer;
}

// Has to run while the archive window still exists, as the viewers refer to it. Here too the
// viewers are gathered first and deleted after the walk.
void CloseMemberViewers(const TPakWindow& archiveWindow) {
  if (TProgram::DeskTop == nullptr) return;
  std::vector<TMemberViewerWindow*> viewers;
  TProgram::DeskTop->ForEach([&](TView* view) {
    auto* viewer = dynamic_cast<TMemberViewerWindow*>(view);
    if (viewer != nullptr && &viewer->ArchiveWindow() == &archiveWindow) viewers.push_back(viewer);
  });
  for (TMemberViewerWindow* viewer : viewers) delete viewer;
}
