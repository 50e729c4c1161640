#include "framework/history.h"

#include <algorithm>
#include <deque>
#include <map>

#include "framework/filedialog.h"
#include "framework/inputline.h"
#include "framework/palette.h"
#include "framework/scrollbar.h"
#include "runtime/displaytext.h"

namespace {

std::map<std::uint8_t, std::deque<std::string>>& HistoryLists() {
  static std::map<std::uint8_t, std::deque<std::string>> lists;
  return lists;
}

// Rows of entries a dropped-down list shows at most.
constexpr int dropDownRows = 8;

// Colours, as indexes into the dialog palette: the icon (arrow, sides), the
// drop-down window (frame passive, frame active, frame icon, scroll bar page,
// scroll bar icons, list normal, list focused) and the list in it.
const TPalette historyPalette = "\x16\x17";
const TPalette historyWindowPalette = "\x13\x13\x15\x18\x19\x13\x14";
const TPalette historyViewerPalette = "\x06\x06\x07\x06\x06";

}  // namespace

void HistoryAdd(std::uint8_t id, std::string_view entry) {
  if (entry.empty()) return;
  std::deque<std::string>& list = HistoryLists()[id];
  std::erase(list, entry);
  list.emplace_front(entry);
  if (list.size() > static_cast<std::size_t>(maxHistoryEntries)) list.pop_back();
}

int HistoryCount(std::uint8_t id) {
  const auto found = HistoryLists().find(id);
  return found == HistoryLists().end() ? 0 : static_cast<int>(found->second.size());
}

std::string HistoryStr(std::uint8_t id, int index) {
  const auto found = HistoryLists().find(id);
  if (found == HistoryLists().end() || index < 0 ||
      index >= static_cast<int>(found->second.size())) {
    return {};
  }
  return found->second[static_cast<std::size_t>(index)];
}

void ClearHistory() { HistoryLists().clear(); }

THistoryViewer::THistoryViewer(const TRect& bounds, TScrollBar* vScrollBar, std::uint8_t historyId)
    : TListViewer(bounds, 1, nullptr, vScrollBar), HistoryId(historyId) {
  SetRange(HistoryCount(historyId));
}

const TPalette* THistoryViewer::GetPalette() const { return &historyViewerPalette; }

std::string THistoryViewer::GetText(int item, int maxLen) {
  const std::string text = HistoryStr(HistoryId, item);
  return text.substr(0, FittingPrefix(text, maxLen));
}

void THistoryViewer::HandleEvent(TEvent& event) {
  if ((event.What == evMouseDown && event.Mouse.Double && MouseInView(event.Mouse.Where)) ||
      (event.What == evKeyDown && event.KeyDown.KeyCode == kbEnter)) {
    TListViewer::HandleEvent(event);  // a double click focuses the item under the mouse first
    EndModal(cmOK);
    ClearEvent(event);
    return;
  }
  if (event.What == evKeyDown && event.KeyDown.KeyCode == kbEsc) {
    EndModal(cmCancel);
    ClearEvent(event);
    return;
  }
  TListViewer::HandleEvent(event);
}

THistoryWindow::THistoryWindow(const TRect& bounds, std::uint8_t historyId)
    : TWindow(bounds, "", wnNoNumber) {
  Flags = 0;  // Esc, Enter or a click outside close it
  State &= static_cast<std::uint16_t>(~sfShadow);
  TRect inner = GetExtent();
  inner.Grow(-1, -1);
  // A scroll bar only when the entries do not all fit.
  TScrollBar* scrollBar = HistoryCount(historyId) > inner.Height()
                              ? StandardScrollBar(sbVertical | sbHandleKeyboard)
                              : nullptr;
  Viewer = new THistoryViewer(inner, scrollBar, historyId);
  Insert(Viewer);
}

const TPalette* THistoryWindow::GetPalette() const { return &historyWindowPalette; }

void THistoryWindow::HandleEvent(TEvent& event) {
  if (event.What == evMouseDown && !MouseInView(event.Mouse.Where)) {
    EndModal(cmCancel);
    ClearEvent(event);
    return;
  }
  TWindow::HandleEvent(event);
}

std::string THistoryWindow::Selection() const {
  if (Viewer->Range == 0) return {};
  return HistoryStr(Viewer->HistoryId, Viewer->Focused);
}

THistory::THistory(const TRect& bounds, TInputLine* link, std::uint8_t historyId)
    : TView(bounds), Link(link), HistoryId(historyId) {
  Options |= ofPostProcess;
}

namespace {

// The history button's palette: the half blocks, then the arrow between them.
constexpr std::uint8_t historySides = 1;
constexpr std::uint8_t historyArrow = 2;

}  // namespace

void THistory::Draw() {
  TDrawBuffer buffer;
  // The arrow between two half blocks: "▐↓▌".
  buffer.MoveCStr(0, "▐~↓~▌", GetColor(ColorPair(historySides, historyArrow)));
  WriteLine(0, 0, Size.X, Size.Y, buffer);
}

const TPalette* THistory::GetPalette() const { return &historyPalette; }

void THistory::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  const bool clicked = event.What == evMouseDown && MouseInView(event.Mouse.Where);
  const bool downKey =
      event.What == evKeyDown && event.KeyDown.KeyCode == kbDown && Link->GetState(sfFocused);
  if (clicked || downKey) {
    ClearEvent(event);
    DropDown();
  }
}

void THistory::DropDown() {
  if (Owner == nullptr) return;
  Link->Select();
  // Under the input line, from its left edge to the icon's right, as tall as the
  // entries need, kept inside the owner.
  const TRect link = Link->GetBounds();
  const int rows = std::clamp(HistoryCount(HistoryId), 1, dropDownRows);
  TRect bounds(link.A.X - 1, link.B.Y, Origin.X + Size.X + 1, link.B.Y + rows + 2);
  bounds.Intersect(Owner->GetExtent());
  if (bounds.Width() < 3 || bounds.Height() < 3) return;

  auto* window = new THistoryWindow(bounds, HistoryId);
  const std::uint16_t result = Owner->ExecView(window);
  const std::string chosen = window->Selection();
  delete window;
  if (result == cmOK && !chosen.empty()) {
    Link->Data = chosen.substr(0, static_cast<std::size_t>(Link->MaxLen));
    Link->SelectAll(true);
    Link->DrawView();
  }
}
