/*
 * Draws a window's border and turns mouse presses on it into close and zoom commands or a drag.
 * Draw composes the top, middle and bottom rows in one buffer, later pieces overwriting earlier
 * ones. Flags, title, number, status and size limits come from the owning TWindow at the time of
 * use; under another owner the frame is a plain box. Drawing and hit testing must agree on the
 * icon columns, so change them together.
 */
#include "framework/frame.h"

#include <algorithm>
#include <string>

#include "framework/group.h"
#include "framework/palette.h"
#include "framework/window.h"
#include "runtime/displaytext.h"

namespace {

// Colour indexes into the owning window's palette: passive frame, passive title,
// active frame, active title, icons.
const TPalette kFramePalette = "\x01\x01\x02\x02\x03";

// Corner and line characters (code page 437) of one frame style.
struct TFrameChars {
  char32_t TopLeft, Horizontal, TopRight, Vertical, BottomLeft, BottomRight;
};
constexpr TFrameChars kSingleFrame{U'┌', U'─', U'┐', U'│', U'└', U'┘'};
constexpr TFrameChars kDoubleFrame{U'╔', U'═', U'╗', U'║', U'╚', U'╝'};

// The tildes switch between the two colours passed to MoveCStr and take up no column, so the icon
// is three columns wide.
constexpr std::string_view kCloseIcon = "[~■~]";
constexpr std::string_view kZoomIcon = "[~↑~]";
constexpr std::string_view kUnZoomIcon = "[~↕~]";
constexpr std::string_view kGrowIcon = "~─┘~";

// Close icon columns; the zoom icon takes the same width from the right edge.
constexpr int kCloseIconLeft = 2;
constexpr int kCloseIconRight = 4;
// At width 80 the zoom icon covers columns 75 to 77, the range HandleEvent tests.
constexpr int kZoomIconFromRight = 5;

void FrameLine(TDrawBuffer& b, int width, char32_t left, char32_t fill, char32_t right,
               std::uint8_t attr) {
  b.MoveChar(0, fill, attr, width);
  b.PutChar(0, left);
  b.PutChar(width - 1, right);
}

}  // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
  GrowMode = gfGrowHiX | gfGrowHiY;
  EventMask |= evBroadcast | evMouseUp;
}

const TPalette* TFrame::GetPalette() const { return &kFramePalette; }

void TFrame::Draw() {
  auto* window = dynamic_cast<TWindow*>(Owner);
  const std::uint8_t flags = window ? window->Flags : 0;
  const std::uint16_t state = Owner ? Owner->State : State;
  // A window being dragged counts as inactive here, so it gets the single border and no icons.
  const bool active = (state & sfActive) && !(state & sfDragging);

  std::uint16_t cFrame = 0;
  std::uint16_t cTitle = 0;
  if (state & sfDragging) {
    cFrame = GetColor(ColorPair(frameIcons, frameIcons));
    cTitle = GetColor(frameIcons);
  } else if (!active) {
    cFrame = GetColor(ColorPair(framePassive, framePassive));
    cTitle = GetColor(framePassiveTitle);
  } else {
    cFrame = GetColor(ColorPair(frameActive, frameIcons));
    cTitle = GetColor(frameActiveTitle);
  }
  // The low byte colours the lines; MoveCStr gets the whole pair, whose other half colours the
  // icons.
  const auto frameAttr = static_cast<std::uint8_t>(cFrame & 0xFF);
  const auto titleAttr = static_cast<std::uint8_t>(cTitle & 0xFF);
  const TFrameChars& chars = active ? kDoubleFrame : kSingleFrame;
  const int width = std::min(Size.X, maxViewWidth);
  // FrameLine writes to column width - 1, so an empty frame must stop here.
  if (width <= 0 || Size.Y <= 0) return;

  TDrawBuffer b(width);
  FrameLine(b, width, chars.TopLeft, chars.Horizontal, chars.TopRight, frameAttr);
  if (window) {
    int room = width - 10;
    if (flags & (wfClose | wfZoom)) room -= 6;
    const std::string title = window->GetTitle(std::max(room, 0));
    if (!title.empty()) {
      const std::string_view shown =
          std::string_view(title).substr(0, FittingPrefix(title, width - 10));
      const int len = TextWidth(shown);
      // Centred with a blank on either side: at width 40, a 10-column title starts at 15, with
      // blanks at 14 and 25.
      const int at = (width - len) / 2;
      b.PutChar(at - 1, ' ');
      b.MoveStr(at, shown, titleAttr);
      b.PutChar(at + len, ' ');
    }
    // Only 1 to 9 fit the single digit. At width 80 it stands in column 77, or in 73 when the zoom
    // icon needs 75 to 77.
    if (window->Number > wnNoNumber && window->Number < 10) {
      int at = width - 3;
      if (flags & wfZoom) at -= 4;
      b.PutChar(at, static_cast<char>('0' + window->Number));
    }
    if (active) {
      if (flags & wfClose) b.MoveCStr(kCloseIconLeft, kCloseIcon, cFrame);
      if (flags & wfZoom) {
        TPoint minSize, maxSize;
        window->SizeLimits(minSize, maxSize);
        b.MoveCStr(width - kZoomIconFromRight, window->Size == maxSize ? kUnZoomIcon : kZoomIcon,
                   cFrame);
      }
    }
  }
  // Has to be written before the buffer is reused for the sides.
  WriteLine(0, 0, width, 1, b);

  FrameLine(b, width, chars.Vertical, ' ', chars.Vertical, frameAttr);
  // The same row serves every line between top and bottom: 8 of them at height 10.
  if (Size.Y > 2) WriteLine(0, 1, width, Size.Y - 2, b);

  // In a one-row frame the bottom border would overwrite the title row.
  if (Size.Y > 1) {
    FrameLine(b, width, chars.BottomLeft, chars.Horizontal, chars.BottomRight, frameAttr);
    if (window) {
      // From the third column, with a blank either side, short of the corner.
      constexpr int statusColumn = 3;
      const int room = width - statusColumn - 4;
      const std::string status = room > 0 ? window->GetStatus(room) : std::string();
      if (!status.empty()) {
        const std::string_view shown =
            std::string_view(status).substr(0, FittingPrefix(status, room));
        b.PutChar(statusColumn - 1, ' ');
        b.MoveStr(statusColumn, shown, frameAttr);
        b.PutChar(statusColumn + TextWidth(shown), ' ');
      }
    }
    // Drawn last because it replaces the bottom right corner.
    if (active && (flags & wfGrow)) b.MoveCStr(width - 2, kGrowIcon, cFrame);
    WriteLine(0, Size.Y - 1, width, 1, b);
  }
}

void TFrame::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  auto* window = dynamic_cast<TWindow*>(Owner);
  // Checked after the base call, which may already have consumed the event.
  if (event.What != evMouseDown || !window) return;

  const std::uint8_t flags = window->Flags;
  const bool active = window->GetState(sfActive);
  TPoint mouse = MakeLocal(event.Mouse.Where);
  const auto onCloseIcon = [&](TPoint p) {
    return p.Y == 0 && p.X >= kCloseIconLeft && p.X <= kCloseIconRight;
  };

  if (mouse.Y == 0) {
    // Icons respond only while the window is active, as Draw shows them only then; otherwise a
    // press there can start a move.
    if ((flags & wfClose) && active && onCloseIcon(mouse)) {
      // The window closes only when the button is released over the icon.
      while (MouseEvent(event, evMouseMove)) {
      }
      // The event now holds whatever ended the loop, so the position is converted afresh.
      if (event.What == evMouseUp && onCloseIcon(MakeLocal(event.Mouse.Where))) {
        // Queued rather than carried out here, so the window is not closed while its frame is
        // still handling the event.
        PutEvent(TEvent::Command(cmClose, window));
      }
      ClearEvent(event);
    } else if ((flags & wfZoom) && active &&
               ((mouse.X >= Size.X - kZoomIconFromRight && mouse.X <= Size.X - 3) ||
                event.Mouse.Double)) {
      // A double click anywhere else on the top row zooms too.
      PutEvent(TEvent::Command(cmZoom, window));
      ClearEvent(event);
    } else if (flags & wfMove) {
      DragWindow(event, dmDragMove);
    }
  } else if (active && (flags & wfGrow) && mouse.X >= Size.X - 2 && mouse.Y >= Size.Y - 1) {
    // The grow icon's two columns on the bottom row start this: X from 38 and Y from 9 in a 40 by
    // 10 frame.
    DragWindow(event, dmDragGrow);
  }
}

void TFrame::DragWindow(TEvent& event, std::uint8_t mode) {
  auto* window = Owner;
  // The drag is confined to the extent of the window's owner, so there must be one.
  if (!window || !window->Owner) return;
  TPoint minSize, maxSize;
  window->SizeLimits(minSize, maxSize);
  window->DragView(event, static_cast<std::uint8_t>(window->DragMode | mode),
                   window->Owner->GetExtent(), minSize, maxSize);
  ClearEvent(event);
}

void TFrame::SetState(std::uint16_t state, bool enable) {
  TView::SetState(state, enable);
  // These bits select border and colours. Draw reads them from the owner, whose state must already
  // be updated.
  if (state & (sfActive | sfDragging)) DrawView();
}
