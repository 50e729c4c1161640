#include "framework/window.h"

#include <algorithm>

#include "framework/frame.h"
#include "framework/scrollbar.h"
#include "framework/screen.h"

namespace {

// Window palettes: frame passive, frame active, frame icons, scroll bar page,
// scroll bar arrows, scroller normal, scroller selected, reserved; as indexes
// into the application palette.
const TPalette kBlueWindowPalette = "\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F";
const TPalette kCyanWindowPalette = "\x10\x11\x12\x13\x14\x15\x16\x17";
const TPalette kGrayWindowPalette = "\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F";

// How far Ctrl-arrows move a window in one step.
constexpr int kBigStep = 8;

}  // namespace

TWindow::TWindow(const TRect& bounds, std::string_view title, short number)
    : TGroup(bounds), ZoomRect(bounds), Number(number),
      Title(title.substr(0, std::min<std::size_t>(title.size(), maxTitleLength))) {
  State |= sfShadow;
  Options |= ofSelectable | ofTopSelect;
  GrowMode = gfGrowAll | gfGrowRel;
  Frame = new TFrame(GetExtent());
  Insert(Frame);
}

void TWindow::Close() {
  if (Valid(cmClose)) delete this;
}

std::string TWindow::GetTitle(int maxSize) const {
  if (maxSize < 0) return {};
  return Title.substr(0, static_cast<std::size_t>(maxSize));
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
    const bool forMe = event.Message.InfoPtr == nullptr || event.Message.InfoPtr == this;
    switch (event.Message.Command) {
      case cmResize:
        if ((Flags & (wfMove | wfGrow)) && forMe) {
          ClearEvent(event);
          DragByKeyboard();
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
      default:
        break;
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
             Number != wnNoNumber && event.Message.InfoLong == Number &&
             (Options & ofSelectable)) {
    Select();
    ClearEvent(event);
  }
}

void TWindow::SetState(std::uint16_t state, bool enable) {
  TGroup::SetState(state, enable);
  if (state & sfSelected) {
    SetState(sfActive, enable);
    if (enable) {
      EnableCommands(WindowCommands());
    } else {
      DisableCommands(WindowCommands());
    }
  }
  if ((state & (sfActive | sfDragging)) && Frame) Frame->DrawView();
}

void TWindow::SizeLimits(TPoint& min, TPoint& max) {
  TGroup::SizeLimits(min, max);
  min = minWinSize;
}

TScrollBar* TWindow::StandardScrollBar(std::uint16_t options) {
  const TRect r = GetExtent();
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
  if (Size != maxSize) {
    ZoomRect = GetBounds();
    Locate(TRect(0, 0, maxSize.X, maxSize.Y));
  } else {
    Locate(ZoomRect);
  }
}

void TWindow::DragByKeyboard() {
  if (!Owner) return;
  const TRect saved = GetBounds();
  const TRect limits = Owner->GetExtent();
  TPoint minSize, maxSize;
  SizeLimits(minSize, maxSize);

  // Keeps at least one column of the window inside the owner, and its top row
  // below the owner's top edge so that the frame can always be reached.
  const auto place = [&](TPoint origin, TPoint size) {
    size.X = std::clamp(size.X, minSize.X, std::max(minSize.X, maxSize.X));
    size.Y = std::clamp(size.Y, minSize.Y, std::max(minSize.Y, maxSize.Y));
    origin.X = std::min(std::max(origin.X, limits.A.X - size.X + 1), limits.B.X - 1);
    origin.Y = std::min(std::max(origin.Y, limits.A.Y - size.Y + 1), limits.B.Y - 1);
    if (DragMode & dmLimitLoX) origin.X = std::max(origin.X, limits.A.X);
    if (DragMode & dmLimitLoY) origin.Y = std::max(origin.Y, limits.A.Y);
    if (DragMode & dmLimitHiX) origin.X = std::min(origin.X, limits.B.X - size.X);
    if (DragMode & dmLimitHiY) origin.Y = std::min(origin.Y, limits.B.Y - size.Y);
    Locate(TRect(origin, origin + size));
  };

  SetState(sfDragging, true);
  for (;;) {
    TEvent event;
    GetEvent(event);
    if (event.What == evNothing) {
      TScreenDriver* driver = TScreen::Driver();
      if (driver && driver->Headless()) {
        // No more input will come: leave the window where it was, as Esc does.
        driver->NoteRanDry();
        Locate(saved);
        break;
      }
      continue;
    }
    if (event.What != evKeyDown) continue;
    const std::uint16_t key = event.KeyDown.KeyCode;
    if (key == kbEnter) break;
    if (key == kbEsc) {
      Locate(saved);
      break;
    }
    TPoint delta;
    switch (key) {
      case kbLeft: delta = {-1, 0}; break;
      case kbRight: delta = {1, 0}; break;
      case kbUp: delta = {0, -1}; break;
      case kbDown: delta = {0, 1}; break;
      case kbCtrlLeft: delta = {-kBigStep, 0}; break;
      case kbCtrlRight: delta = {kBigStep, 0}; break;
      default: continue;
    }
    const bool grow = (event.KeyDown.ShiftState & kbShift) != 0;
    if (grow && (Flags & wfGrow)) {
      place(Origin, Size + delta);
    } else if (!grow && (Flags & wfMove)) {
      place(Origin + delta, Size);
    }
  }
  SetState(sfDragging, false);
}
