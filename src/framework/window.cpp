/*
 * Builds a framed, selectable group that can be moved, resized, zoomed and closed, as far as its
 * Flags allow. Commands reach HandleEvent after the views inside have had their turn, and lead to
 * DragView, Zoom or Close. SetState keeps the shared command set in step with the selected window,
 * using the same Flags that HandleEvent checks again before acting. Close destroys the object, so
 * nothing may touch the window after it succeeds.
 */
#include "framework/window.h"

#include <algorithm>

#include "framework/frame.h"
#include "framework/scrollbar.h"
#include "runtime/displaytext.h"

namespace {

// Window palettes: frame passive, frame active, frame icons, scroll bar page,
// scroll bar arrows, scroller normal, scroller selected, reserved; as indexes
// into the application palette.
const TPalette kBlueWindowPalette = "\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F";
// Here index 1 leads to application entry 16 and index 8 to entry 23; the blue palette covers
// entries 8 to 15 and the gray one 24 to 31.
const TPalette kCyanWindowPalette = "\x10\x11\x12\x13\x14\x15\x16\x17";
const TPalette kGrayWindowPalette = "\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F";

// HandleEvent ORs these flags straight into the drag mode, so different values would make DragView
// move or grow wrongly.
static_assert(wfMove == dmDragMove && wfGrow == dmDragGrow, "window flags double as drag modes");

}  // namespace

// ZoomRect starts as the window's own bounds, so Zoom has a place to return to even if the window
// is created at full size. The frame is sized from the extent, which TGroup has set by then.
TWindow::TWindow(const TRect& bounds, std::string_view title, short number)
    : TGroup(bounds),
      ZoomRect(bounds),
      Number(number),
      Title(title.substr(0, WholeCharsWithin(title, static_cast<std::size_t>(maxTitleLength)))) {
  State |= sfShadow;
  Options |= ofSelectable | ofTopSelect;
  GrowMode = gfGrowAll | gfGrowRel;
  Frame = new TFrame(GetExtent());
  Insert(Frame);
}

void TWindow::Close() {
  // Valid may refuse, and the window then stays. Otherwise the object must have come from new, and
  // callers have to return at once.
  if (Valid(cmClose)) delete this;
}

std::string TWindow::GetStatus(int /*maxSize*/) const { return {}; }

std::string TWindow::GetTitle(int maxSize) const {
  if (maxSize < 0) return {};
  return Title.substr(0, FittingPrefix(Title, maxSize));
}

const TPalette* TWindow::GetPalette() const {
  switch (Palette) {
    case wpCyanWindow: return &kCyanWindowPalette;
    case wpGrayWindow: return &kGrayWindowPalette;
    default: return &kBlueWindowPalette;
  }
}

TCommandSet TWindow::WindowCommands() const {
  TCommandSet commands{cmNext, cmPrev};
  if (Flags & (wfGrow | wfMove)) commands.EnableCmd(cmResize);
  if (Flags & wfClose) commands.EnableCmd(cmClose);
  if (Flags & wfZoom) commands.EnableCmd(cmZoom);
  return commands;
}

void TWindow::HandleEvent(TEvent& event) {
  TGroup::HandleEvent(event);
  if (event.What == evCommand) {
    // A command without an InfoPtr is meant for whichever window receives it; one that names a
    // window is acted on by that window alone.
    const bool forMe = event.Message.InfoPtr == nullptr || event.Message.InfoPtr == this;
    switch (event.Message.Command) {
      case cmResize:
        if ((Flags & (wfMove | wfGrow)) && forMe && Owner) {
          // Arrows move, Shift-arrows resize, Enter keeps the new place, Esc restores.
          TPoint minSize, maxSize;
          SizeLimits(minSize, maxSize);
          const auto mode = static_cast<std::uint8_t>(DragMode | (Flags & (wfMove | wfGrow)));
          // The event is a command, not a mouse press, so DragView takes its keyboard branch. It
          // returns with the final Enter or Esc in event, which the next line clears so that no
          // one else acts on that key.
          DragView(event, mode, Owner->GetExtent(), minSize, maxSize);
          ClearEvent(event);
        }
        break;
      case cmClose:
        if ((Flags & wfClose) && forMe) {
          ClearEvent(event);
          if (State & sfModal) {
            // A modal window is ended, not destroyed: its caller owns it.
            PutEvent(TEvent::Command(cmCancel));
          } else {
            Close();
            return;
          }
        }
        break;
      case cmZoom:
        if ((Flags & wfZoom) && forMe) {
          ClearEvent(event);
          Zoom();
        }
        break;
      default: break;
    }
  } else if (event.What == evKeyDown) {
    if (event.KeyDown.KeyCode == kbTab) {
      FocusNext(false);
      ClearEvent(event);
    } else if (event.KeyDown.KeyCode == kbShiftTab) {
      FocusNext(true);
      ClearEvent(event);
    }
  } else if (event.What == evBroadcast && event.Message.Command == cmSelectWindowNum &&
             Number != wnNoNumber && event.Message.InfoLong == Number && (Options & ofSelectable)) {
    Select();
    ClearEvent(event);
  }
}

void TWindow::SetState(std::uint16_t state, bool enable) {
  TGroup::SetState(state, enable);
  if (state & sfSelected) {
    // The nested call comes back through this method with sfActive, which redraws the frame at the
    // end.
    SetState(sfActive, enable);
    // The window commands always follow the selected window's flags: leaving
    // disables them all, so none stays enabled for a window that lacks it.
    DisableCommands(TCommandSet{cmNext, cmPrev, cmResize, cmClose, cmZoom});
    if (enable) EnableCommands(WindowCommands());
  }
  if ((state & (sfActive | sfDragging)) && Frame) Frame->DrawView();
}

void TWindow::SizeLimits(TPoint& min, TPoint& max) {
  TGroup::SizeLimits(min, max);
  // Only the minimum is replaced. In an owner smaller than minWinSize, Locate lets the minimum
  // win.
  min = minWinSize;
}

TScrollBar* TWindow::StandardScrollBar(std::uint16_t options) {
  const TRect r = GetExtent();
  // The bars lie over the frame and leave its corners free. In a 40 by 10 window the vertical bar
  // takes column 39, rows 1 to 8, and the horizontal one row 9, columns 2 to 37.
  const TRect bounds = (options & sbVertical) ? TRect(r.B.X - 1, r.A.Y + 1, r.B.X, r.B.Y - 1)
                                              : TRect(r.A.X + 2, r.B.Y - 1, r.B.X - 2, r.B.Y);
  auto* bar = new TScrollBar(bounds);
  Insert(bar);
  if (options & sbHandleKeyboard) bar->Options |= ofPostProcess;
  return bar;
}

void TWindow::Zoom() {
  TPoint minSize, maxSize;
  SizeLimits(minSize, maxSize);
  // The size alone decides the direction. ZoomRect is saved only on the way up, so zooming back
  // returns to the last smaller bounds.
  if (Size != maxSize) {
    ZoomRect = GetBounds();
    Locate(TRect(0, 0, maxSize.X, maxSize.Y));
  } else {
    Locate(ZoomRect);
  }
}
