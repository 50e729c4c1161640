/*
 * Keeps a value within a range, draws it as a thumb between two arrows, and changes it from mouse,
 * wheel and keys. The setters and ScrollBy all end in SetParams, which clamps, stores, redraws
 * and, when the value itself moved, calls ScrollDraw to tell the owner. ThumbPos maps the value to
 * a cell for both drawing and hit testing, and DragThumb applies the reverse mapping when the
 * button is released. Orientation is worked out from the current size whenever it is needed, not
 * stored.
 */
#include "framework/scrollbar.h"

#include <algorithm>

#include "framework/group.h"

namespace {

// Indexes into the owner's palette: page area, arrows, thumb.
const TPalette kScrollBarPalette = "\x04\x05\x05";

// Characters: back arrow, forward arrow, page area, thumb, the whole bar when the range is empty.
struct TScrollChars {
  char32_t Back, Forward, Page, Thumb, Empty;
};
constexpr TScrollChars kVerticalChars{U'▲', U'▼', U'▒', U'■', U'▓'};
constexpr TScrollChars kHorizontalChars{U'◄', U'►', U'▒', U'■', U'▓'};

// How many arrow steps one wheel notch scrolls.
constexpr int kWheelLines = 3;

}  // namespace

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
  // Moving both edges of the thin axis keeps the bar's thickness while it follows the owner's
  // right or bottom side; on the long axis the far edge alone moves, so the bar stretches.
  GrowMode = Vertical() ? (gfGrowLoX | gfGrowHiX | gfGrowHiY) : (gfGrowLoY | gfGrowHiX | gfGrowHiY);
  EventMask |= evMouseWheel;
}

bool TScrollBar::Vertical() const { return Size.X == 1; }

const TPalette* TScrollBar::GetPalette() const { return &kScrollBarPalette; }

// The floor of 3 leaves room for two arrows and one thumb cell, and keeps the span in ThumbPos
// from going negative in a tiny view.
int TScrollBar::Length() const { return std::max(3, Vertical() ? Size.Y : Size.X); }

int TScrollBar::ThumbPos() const {
  // Taken in 64 bits because Max - Min can exceed an int, for example from a large negative Min to
  // a large positive Max.
  const long long range = static_cast<long long>(Max) - Min;
  if (range == 0) return 1;
  const long long span = Length() - 3;
  // Adding range / 2 rounds to the nearest cell, and the final 1 steps over the back arrow. With
  // Min 0, Max 100, Value 50 and 13 cells, span is 10 and (500 + 50) / 100 = 5, so the thumb is in
  // cell 6, the middle of cells 1 to 11.
  return static_cast<int>(((static_cast<long long>(Value) - Min) * span + range / 2) / range) + 1;
}

void TScrollBar::Draw() { DrawPos(ThumbPos()); }

// Takes the cell as a parameter so that DragThumb can show the thumb under the mouse while Value
// is still unchanged.
void TScrollBar::DrawPos(int pos) {
  const TScrollChars& chars = Vertical() ? kVerticalChars : kHorizontalChars;
  const auto pageAttr = static_cast<std::uint8_t>(GetColor(1));
  const auto arrowAttr = static_cast<std::uint8_t>(GetColor(2));
  const auto thumbAttr = static_cast<std::uint8_t>(GetColor(3));
  const int last = std::min(Length(), maxViewWidth) - 1;

  TDrawBuffer b(last + 1);
  b.MoveChar(0, chars.Back, arrowAttr, 1);
  if (Max == Min) {
    b.MoveChar(1, chars.Empty, pageAttr, last - 1);
  } else {
    b.MoveChar(1, chars.Page, pageAttr, last - 1);
    b.MoveChar(std::clamp(pos, 1, std::max(1, last - 1)), chars.Thumb, thumbAttr, 1);
  }
  b.MoveChar(last, chars.Forward, arrowAttr, 1);

  // The bar is composed as a row in either orientation; a vertical one is then copied out cell by
  // cell. The check against Size.Y matters because Length can be larger than the view.
  if (Vertical()) {
    TDrawBuffer cell(1);
    for (int y = 0; y <= last && y < Size.Y; ++y) {
      cell.Data[0] = b.Data[y];
      WriteBuf(0, y, 1, 1, cell);
    }
  } else {
    WriteLine(0, 0, std::min(Size.X, last + 1), 1, b);
  }
}

void TScrollBar::ScrollDraw() { Message(Owner, evBroadcast, cmScrollBarChanged, this); }

// A max below min is raised to min, so the clamp has valid bounds. The steps are stored even when
// nothing needs redrawing. A changed range redraws, but the owner hears of it only if the value
// moved too: going from 0..10 to 0..5 with Value 8 gives 5 and a broadcast, with Value 3 just a
// redraw.
void TScrollBar::SetParams(int value, int min, int max, int pgStep, int arStep) {
  if (max < min) max = min;
  value = std::clamp(value, min, max);
  const int oldValue = Value;
  PgStep = pgStep;
  ArStep = arStep;
  if (oldValue != value || Min != min || Max != max) {
    Value = value;
    Min = min;
    Max = max;
    DrawView();
    if (oldValue != value) ScrollDraw();
  }
}

void TScrollBar::SetRange(int min, int max) { SetParams(Value, min, max, PgStep, ArStep); }

void TScrollBar::SetStep(int pgStep, int arStep) { SetParams(Value, Min, Max, pgStep, arStep); }

void TScrollBar::SetValue(int value) { SetParams(value, Min, Max, PgStep, ArStep); }

// The order of the tests matters, since each relies on the earlier ones having failed. With 10
// cells and the thumb in cell 4, cell 0 is the back arrow, 1 to 3 page back, 5 to 8 page forward
// and 9 is the forward arrow.
TScrollBar::TPart TScrollBar::PartAt(TPoint mouse) const {
  if (!GetExtent().Contains(mouse)) return TPart::None;
  const int mark = Vertical() ? mouse.Y : mouse.X;
  const int thumb = ThumbPos();
  if (mark == thumb) return TPart::Thumb;
  if (mark < 1) return TPart::BackArrow;
  if (mark < thumb) return TPart::PageBack;
  if (mark < Length() - 1) return TPart::PageForward;
  return TPart::ForwardArrow;
}

// The sum is clamped in 64 bits before it is narrowed, so a large step near the end of the int
// range stops at Min or Max instead of wrapping.
void TScrollBar::ScrollBy(long long delta) {
  SetValue(static_cast<int>(std::clamp<long long>(Value + delta, Min, Max)));
}

int TScrollBar::StepOf(TPart part) const {
  switch (part) {
    case TPart::BackArrow: return -ArStep;
    case TPart::ForwardArrow: return ArStep;
    case TPart::PageBack: return -PgStep;
    case TPart::PageForward: return PgStep;
    default: return 0;
  }
}

void TScrollBar::DragThumb(TEvent& event) {
  // The thumb follows the mouse while it stays near the bar; the value is set on release.
  TRect near = GetExtent();
  near.Grow(1, 1);
  const int last = Length() - 1;
  int pos = ThumbPos();
  bool tracking = true;
  const auto follow = [&] {
    const TPoint mouse = MakeLocal(event.Mouse.Where);
    tracking = near.Contains(mouse);
    // Off the bar the thumb jumps back to the cell of the unchanged Value, which shows that
    // releasing there cancels the drag.
    const int wanted = tracking
                           ? std::clamp(Vertical() ? mouse.Y : mouse.X, 1, std::max(1, last - 1))
                           : ThumbPos();
    if (wanted != pos) {
      pos = wanted;
      DrawPos(pos);
    }
  };
  do {
    follow();
  } while (MouseEvent(event, evMouseMove));
  // The loop ends without following the event that ended it, so the release position is taken up
  // here.
  if (event.What == evMouseUp) follow();
  // With last at 2 the thumb has a single cell and span would be 0, so there is nothing to divide
  // by and the bar is merely redrawn.
  if (tracking && last > 2) {
    const long long span = last - 2;
    const long long range = static_cast<long long>(Max) - Min;
    // The inverse of ThumbPos, rounded the same way: with 13 cells, range 100 and pos 6, (5 * 100
    // + 5) / 10 gives 50 above Min.
    SetValue(static_cast<int>(((pos - 1) * range + span / 2) / span + Min));
  } else {
    DrawView();
  }
}

void TScrollBar::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  switch (event.What) {
    case evMouseDown: {
      Message(Owner, evBroadcast, cmScrollBarClicked, this);
      const TPart part = PartAt(MakeLocal(event.Mouse.Where));
      if (part == TPart::Thumb) {
        DragThumb(event);
      } else if (part != TPart::None) {
        do {
          // Steps are made only while the pointer is over the part first pressed. Paging therefore
          // stops once the thumb arrives under the mouse.
          if (PartAt(MakeLocal(event.Mouse.Where)) == part) ScrollBy(StepOf(part));
        } while (MouseEvent(event, evMouseAuto));
      }
      ClearEvent(event);
      break;
    }
    case evMouseWheel:
      Message(Owner, evBroadcast, cmScrollBarClicked, this);
      ScrollBy(static_cast<long long>(event.Mouse.Wheel) * kWheelLines * ArStep);
      ClearEvent(event);
      break;
    case evKeyDown: {
      // A hidden bar leaves the key in the event for other views.
      if (!(State & sfVisible)) break;
      // How far the key moves from the value; Min and Max are reached from anywhere.
      const long long toMin = static_cast<long long>(Min) - Value;
      const long long toMax = static_cast<long long>(Max) - Value;
      long long delta = 0;
      const std::uint16_t key = event.KeyDown.KeyCode;
      // Keys of the other orientation return with the event uncleared, so a vertical and a
      // horizontal bar can share one owner without taking each other's keys.
      if (Vertical()) {
        switch (key) {
          case kbUp: delta = -ArStep; break;
          case kbDown: delta = ArStep; break;
          case kbPgUp: delta = -PgStep; break;
          case kbPgDn: delta = PgStep; break;
          case kbCtrlPgUp: delta = toMin; break;
          case kbCtrlPgDn: delta = toMax; break;
          default: return;
        }
      } else {
        switch (key) {
          case kbLeft: delta = -ArStep; break;
          case kbRight: delta = ArStep; break;
          case kbCtrlLeft: delta = -PgStep; break;
          case kbCtrlRight: delta = PgStep; break;
          case kbHome: delta = toMin; break;
          case kbEnd: delta = toMax; break;
          default: return;
        }
      }
      Message(Owner, evBroadcast, cmScrollBarClicked, this);
      ScrollBy(delta);
      ClearEvent(event);
      break;
    }
    default: break;
  }
}
