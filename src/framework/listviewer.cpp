/*
 * Keeps a scrollable list with one focused item, laid out column by column, and a list box that
 * takes its texts from a collection it owns. Keys, mouse and wheel move the focus through
 * FocusItemNum, which clamps the index and hands it to FocusItem; that scrolls TopItem and copies
 * the index into the vertical scroll bar. A change made on the bar comes back as a broadcast and
 * takes the same path. Drawing, clamping and the bar's limits all rest on Range, so SetRange has
 * to follow a change in the number of items.
 */
#include "framework/listviewer.h"

#include <algorithm>

#include "framework/group.h"
#include "framework/scrollbar.h"
#include "runtime/displaytext.h"

namespace {

// Indexes into the dialog palette: active, inactive, focused and selected item, divider.
const TPalette kListViewerPalette = "\x1A\x1A\x1B\x1C\x1D";

constexpr char32_t kColumnDivider = U'│';

// How many items one wheel notch moves the focus.
constexpr int kWheelItems = 3;

}  // namespace

TListViewer::TListViewer(const TRect& bounds, int numCols, TScrollBar* hScrollBar,
                         TScrollBar* vScrollBar)
    : TView(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar), NumCols(std::max(numCols, 1)) {
  Options |= ofFirstClick | ofSelectable;
  EventMask |= evBroadcast | evMouseWheel;
  UpdateSteps();
}

const TPalette* TListViewer::GetPalette() const { return &kListViewerPalette; }

// With one column a page is a row less than the view, so one old row stays in sight: 10 rows give
// steps of 9 and 1. With several columns a page is everything shown and an arrow step is a whole
// column: 10 rows by 3 columns give 30 and 10.
void TListViewer::UpdateSteps() {
  const int rows = std::max(Size.Y, 1);
  if (VScrollBar) {
    if (NumCols == 1) {
      VScrollBar->SetStep(std::max(rows - 1, 1), 1);
    } else {
      VScrollBar->SetStep(rows * NumCols, rows);
    }
  }
  if (HScrollBar) HScrollBar->SetStep(std::max(Size.X / NumCols, 1), 1);
}

void TListViewer::ChangeBounds(const TRect& bounds) {
  TView::ChangeBounds(bounds);
  UpdateSteps();
  // Focusing the same item again scrolls it back into view when the new size would leave it
  // outside.
  FocusItemNum(Focused);
}

int TListViewer::ItemsShown() const { return std::max(Size.Y, 1) * NumCols; }

bool TListViewer::Active() const {
  return (State & (sfSelected | sfActive)) == (sfSelected | sfActive);
}

void TListViewer::Draw() {
  const bool active = Active();
  const auto normalAttr = static_cast<std::uint8_t>(GetColor(active ? 1 : 2));
  const auto focusedAttr = static_cast<std::uint8_t>(GetColor(3));
  const auto selectedAttr = static_cast<std::uint8_t>(GetColor(4));
  const auto dividerAttr = static_cast<std::uint8_t>(GetColor(5));
  const int indent = HScrollBar ? std::max(HScrollBar->Value, 0) : 0;
  const int width = std::min(Size.X, maxViewWidth);
  // The extra cell is the divider. 30 cells in 3 columns give 11, so columns start at 0, 11 and 22
  // with dividers at 10, 21 and 32; the last falls outside the view and is not drawn.
  const int colWidth = width / NumCols + 1;

  TDrawBuffer b(width);
  for (int y = 0; y < Size.Y; ++y) {
    for (int col = 0; col < NumCols; ++col) {
      // Items run down a column, then on into the next: with 5 rows and TopItem 10, row 2 of
      // column 1 shows 5 + 2 + 10 = 17. ItemAt reverses this, so the two must change together.
      const int item = col * Size.Y + y + TopItem;
      const int at = col * colWidth;
      std::uint8_t attr = normalAttr;
      // In an inactive list the focused item falls through to IsSelected and keeps the selected
      // colour. The Range test keeps an empty list from showing a focus on item 0.
      if (active && item == Focused && Range > 0) {
        attr = focusedAttr;
        SetCursor(at + 1, y);
      } else if (item < Range && IsSelected(item)) {
        attr = selectedAttr;
      } else if (item < Range) {
        attr = ItemColor(item, attr);
      }
      b.MoveChar(at, ' ', attr, std::min(colWidth, width - at));
      if (item < Range) {
        // The first indent cells are cut off again below, so that many more are asked for.
        const std::string text = GetText(item, colWidth + indent);
        const int room = std::max(0, std::min(colWidth - 1, width - at - 1));
        b.MoveStr(at + 1, std::string_view(text).substr(ColumnOffset(text, indent)), attr, room);
      }
      if (at + colWidth - 1 < width) b.MoveChar(at + colWidth - 1, kColumnDivider, dividerAttr, 1);
    }
    WriteLine(0, y, width, 1, b);
  }
}

std::string TListViewer::GetText(int, int) { return {}; }

bool TListViewer::IsSelected(int item) { return item == Focused; }

// The broadcast carries the list, not the index; a receiver finds the item in Focused.
void TListViewer::SelectItem(int) { Message(Owner, evBroadcast, cmListItemSelected, this); }

// Does not check item against Range; FocusItemNum does that.
void TListViewer::FocusItem(int item) {
  Focused = item;
  const int rows = std::max(Size.Y, 1);
  if (item < TopItem) {
    TopItem = NumCols == 1 ? item : item - item % rows;
  } else if (item >= TopItem + ItemsShown()) {
    // With several columns TopItem stays at the head of a column: for 5 rows, 3 columns and item
    // 17 it becomes 17 - 2 - 10 = 5, which puts the item in the last column.
    TopItem = NumCols == 1 ? item - rows + 1 : item - item % rows - rows * (NumCols - 1);
  }
  TopItem = std::max(TopItem, 0);
  if (VScrollBar) VScrollBar->SetValue(item);
  DrawView();
}

void TListViewer::FocusItemNum(int item) {
  // An empty list would give std::clamp an upper bound of -1, below its lower one, which is
  // undefined.
  if (Range <= 0) return;
  FocusItem(std::clamp(item, 0, Range - 1));
}

void TListViewer::SetRange(int range) {
  Range = std::max(range, 0);
  // A focus that no longer fits returns to the first item, not the last: going from 10 items to 4
  // with item 7 focused gives 0, and TopItem follows.
  if (Focused >= Range) Focused = 0;
  TopItem = std::clamp(TopItem, 0, std::max(0, Range - 1));
  if (TopItem > Focused) TopItem = Focused;
  if (VScrollBar) {
    VScrollBar->SetParams(Focused, 0, std::max(Range - 1, 0), VScrollBar->PgStep,
                          VScrollBar->ArStep);
  }
  DrawView();
}

int TListViewer::ItemAt(TPoint mouse) const {
  const int colWidth = std::max(Size.X / NumCols + 1, 1);
  return mouse.Y + Size.Y * (mouse.X / colWidth) + TopItem;
}

void TListViewer::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.What == evMouseDown) {
    // The focus follows the mouse while the button is held; above or below the
    // list it moves one item at a time.
    const bool isDouble = event.Mouse.Double;  // the events that follow are moves and the release
    int newItem = Focused;
    do {
      const TPoint mouse = MakeLocal(event.Mouse.Where);
      if (MouseInView(event.Mouse.Where)) {
        newItem = ItemAt(mouse);
      } else if (NumCols == 1 && event.What == evMouseAuto) {
        if (mouse.Y < 0) newItem = Focused - 1;
        if (mouse.Y >= Size.Y) newItem = Focused + 1;
      }
      if (newItem != Focused) FocusItemNum(newItem);
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
    FocusItemNum(newItem);
    // newItem is not clamped, so a double click on the blank rows below the last item focuses that
    // item but selects nothing.
    if (isDouble && newItem < Range) SelectItem(newItem);
    ClearEvent(event);
  } else if (event.What == evMouseWheel) {
    FocusItemNum(Focused + event.Mouse.Wheel * kWheelItems);
    ClearEvent(event);
  } else if (event.What == evKeyDown) {
    int newItem = Focused;
    if (event.KeyDown.CharCode() == ' ' && Focused < Range) {
      SelectItem(Focused);
    } else {
      const int rows = std::max(Size.Y, 1);
      switch (event.KeyDown.KeyCode) {
        case kbUp: newItem = Focused - 1; break;
        case kbDown: newItem = Focused + 1; break;
        case kbRight:
          // Returning without ClearEvent leaves the key to other views; the default case does the
          // same.
          if (NumCols == 1) return;
          newItem = Focused + rows;
          break;
        case kbLeft:
          if (NumCols == 1) return;
          newItem = Focused - rows;
          break;
        case kbPgDn: newItem = Focused + ItemsShown(); break;
        case kbPgUp: newItem = Focused - ItemsShown(); break;
        case kbHome:
        case kbCtrlPgUp: newItem = 0; break;
        case kbEnd:
        case kbCtrlPgDn: newItem = Range - 1; break;
        default: return;
      }
    }
    FocusItemNum(newItem);
    ClearEvent(event);
  } else if (event.What == evBroadcast && (Options & ofSelectable)) {
    // Other broadcasts may carry some other object here, so source is only compared with the
    // list's own bars, not dereferenced.
    const auto* source = static_cast<TScrollBar*>(event.Message.InfoPtr);
    if (event.Message.Command == cmScrollBarClicked && source &&
        (source == HScrollBar || source == VScrollBar)) {
      Select();
    } else if (event.Message.Command == cmScrollBarChanged && source) {
      // FocusItem sets Focused before the bar's value, so the bar's answer to that call finds both
      // equal and goes no further.
      if (source == VScrollBar && VScrollBar->Value != Focused) {
        FocusItemNum(VScrollBar->Value);
      } else if (source == HScrollBar) {
        DrawView();
      }
    }
  }
}

void TListViewer::SetState(std::uint16_t state, bool enable) {
  TView::SetState(state, enable);
  if (state & (sfSelected | sfActive | sfVisible)) {
    // The scroll bars show only while the list is active, as in classic windows.
    const bool shown = GetState(sfActive) && GetState(sfVisible);
    for (TScrollBar* bar : {HScrollBar, VScrollBar}) {
      if (!bar) continue;
      if (shown) {
        bar->Show();
      } else {
        bar->Hide();
      }
    }
    DrawView();
  }
}

TListBox::TListBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar)
    : TListViewer(bounds, numCols, nullptr, vScrollBar) {
  SetRange(0);
}

std::string TListBox::GetText(int item, int maxLen) {
  if (!list_ || item < 0 || item >= list_->Count() || maxLen <= 0) return {};
  const std::string& text = list_->At(item);
  return text.substr(0, FittingPrefix(text, maxLen));
}

void TListBox::NewList(std::unique_ptr<TStringCollection> list) {
  list_ = std::move(list);
  // SetRange keeps a focus that still fits the new count, so the old position is dropped first. A
  // null list leaves the box empty.
  Focused = 0;
  TopItem = 0;
  SetRange(list_ ? list_->Count() : 0);
  if (Range > 0) FocusItem(0);
}
