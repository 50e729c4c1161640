/*
 * Draws a push button and turns mouse, keyboard and broadcast events into a press. Painting goes
 * through DrawState: Draw asks for the raised form, and the mouse loop in HandleEvent switches
 * between raised and pressed. Clicks, keys and the cmDefault broadcast all end in Press, which
 * sends the button's command. Focus changes arrive through SetState, which calls MakeDefault; its
 * broadcast through Owner makes the bfDefault button give up or retake AmDefault, so Enter follows
 * the focus.
 */
#include "framework/button.h"

#include <algorithm>
#include <cctype>

#include "framework/group.h"
#include "framework/hotkey.h"

namespace {

// Indexes into the dialog palette: normal, default, selected and disabled text,
// normal, default and selected hot key, shadow.
const TPalette kButtonPalette = "\x0A\x0B\x0C\x0D\x0E\x0E\x0E\x0F";

// Colour pairs (text in the low byte, hot key in the high byte) by button state.
constexpr std::uint16_t kNormalColors = 0x0501;
constexpr std::uint16_t kDefaultColors = 0x0602;
constexpr std::uint16_t kSelectedColors = 0x0703;
// Text and hot key share entry 4, so a disabled button's hot key does not stand out.
constexpr std::uint16_t kDisabledColors = 0x0404;
constexpr std::uint8_t kShadowColor = 8;

// The shadow along the right edge (first row, further rows) and under the button.
constexpr char32_t kShadowTop = U'▄';
constexpr char32_t kShadowSide = U'█';
constexpr char32_t kShadowBottom = U'▀';

}  // namespace

TButton::TButton(const TRect& bounds, std::string_view title, std::uint16_t command,
                 std::uint8_t flags)
    : TView(bounds),
      Title(title),
      Command(command),
      Flags(flags),
      AmDefault((flags & bfDefault) != 0) {
  // HandleEvent relies on seeing keys outside the focused view's own turn: Alt with the hot key
  // counts in any phase, the bare letter only in the post-process phase.
  Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
  EventMask |= evBroadcast;
  // Sets the flag directly, without the redraw that SetState could cause; later changes arrive
  // with cmCommandSetChanged.
  if (!CommandEnabled(command)) State |= sfDisabled;
}

const TPalette* TButton::GetPalette() const { return &kButtonPalette; }

void TButton::Draw() { DrawState(false); }

void TButton::DrawState(bool down) {
  std::uint16_t colors = GetColor(kNormalColors);
  // The order of the tests is the precedence: disabled beats everything, an inactive button keeps
  // the normal colours, and selected beats default.
  if (State & sfDisabled) {
    colors = GetColor(kDisabledColors);
  } else if (State & sfActive) {
    if (State & sfSelected) {
      colors = GetColor(kSelectedColors);
    } else if (AmDefault) {
      colors = GetColor(kDefaultColors);
    }
  }
  const auto bodyAttr = static_cast<std::uint8_t>(colors & 0xFF);
  const auto shadowAttr = static_cast<std::uint8_t>(GetColor(kShadowColor) & 0xFF);
  const int width = std::min(Size.X, maxViewWidth);
  const int right = width - 1;
  // The face is Size.Y - 1 rows high and the title sits in its middle: row 0 for a height of 2 or
  // 3, row 1 for 4.
  const int titleRow = Size.Y / 2 - 1;

  TDrawBuffer b;
  for (int y = 0; y <= Size.Y - 2; ++y) {
    b.MoveChar(0, ' ', bodyAttr, width);
    // Column 0 never belongs to the face. Pressed, column 1 joins it and the face takes over the
    // right column, which moves it one cell to the right.
    b.PutAttribute(0, shadowAttr);
    int indent = 1;
    if (down) {
      b.PutAttribute(1, shadowAttr);
      indent = 2;
    } else {
      b.PutAttribute(right, shadowAttr);
      b.PutChar(right, y == 0 ? kShadowTop : kShadowSide);
    }
    if (y == titleRow && !Title.empty()) {
      int at = 1;
      // Centres by the width without '~' marks. With width 11 and "O~K~", right is 10 and at is
      // (10 - 2 - 1) / 2 = 3, so the raised title starts in column 4. A title that is too long
      // starts at 1.
      if (!(Flags & bfLeftJust)) at = std::max(1, (right - CStrLen(Title) - 1) / 2);
      b.MoveCStr(indent + at, Title, colors);
    }
    WriteLine(0, y, width, 1, b);
  }
  // The bottom shadow starts at column 2, one cell to the right of the raised face, and runs to
  // the right edge.
  b.MoveChar(0, ' ', shadowAttr, 2);
  b.MoveChar(2, down ? ' ' : kShadowBottom, shadowAttr, right - 1);
  WriteLine(0, Size.Y - 1, width, 1, b);
}

void TButton::HandleEvent(TEvent& event) {
  // The shadow does not react to the mouse.
  TRect clickRect = GetExtent();
  ++clickRect.A.X;
  --clickRect.B.X;
  --clickRect.B.Y;
  // Must come before the base handler, which would otherwise still see a press on the shadow.
  if (event.What == evMouseDown && !clickRect.Contains(MakeLocal(event.Mouse.Where))) {
    ClearEvent(event);
  }
  if (Flags & bfGrabFocus) TView::HandleEvent(event);

  switch (event.What) {
    case evMouseDown: {
      if (!(State & sfDisabled)) {
        // Pressed while the button is held over it; pressed for good when released there.
        ++clickRect.B.X;
        // Starting from false makes the first pass draw the pressed form, since the press itself
        // was inside. After that it is redrawn only when the mouse crosses the edge.
        bool down = false;
        do {
          const bool inside = clickRect.Contains(MakeLocal(event.Mouse.Where));
          if (inside != down) {
            down = inside;
            DrawState(down);
          }
        } while (MouseEvent(event, evMouseMove));
        const bool released = event.What == evMouseUp;
        if (down) DrawState(false);
        // The position is tested again because the event that ended the loop has not been through
        // the test inside it.
        if (down && released && clickRect.Contains(MakeLocal(event.Mouse.Where))) Press();
      }
      // A disabled button consumes the click too.
      ClearEvent(event);
      break;
    }
    case evKeyDown: {
      const char hot = HotKey(Title);
      const std::uint16_t key = event.KeyDown.KeyCode;
      // The cast to unsigned char is needed because toupper is undefined for negative values other
      // than EOF.
      const char typed =
          static_cast<char>(std::toupper(static_cast<unsigned char>(event.KeyDown.CharCode())));
      // Without the test for 0, a title with no hot key would match characters beyond ASCII: their
      // key code is kbNoKey, and GetAltCode(0) is 0 as well.
      const bool byHotKey =
          hot != 0 && (key == GetAltCode(hot) ||
                       (Owner && Owner->Phase == TPhase::PostProcess && typed == hot));
      const bool bySpace = (State & sfFocused) && event.KeyDown.CharCode() == ' ';
      if ((byHotKey || bySpace) && !(State & sfDisabled)) {
        Press();
        ClearEvent(event);
      }
      break;
    }
    case evBroadcast:
      switch (event.Message.Command) {
        case cmDefault:
          // AmDefault, not bfDefault, decides here, so a focused normal button answers Enter in
          // place of the default one.
          if (AmDefault && !(State & sfDisabled)) {
            Press();
            ClearEvent(event);
          }
          break;
        case cmGrabDefault:
        case cmReleaseDefault:
          // Only the button created with bfDefault reacts; the sender, a normal button, sets its
          // own AmDefault in MakeDefault.
          if (Flags & bfDefault) {
            AmDefault = event.Message.Command == cmReleaseDefault;
            DrawView();
          }
          break;
        case cmCommandSetChanged: {
          const bool disabled = !CommandEnabled(Command);
          if (disabled != GetState(sfDisabled)) {
            SetState(sfDisabled, disabled);
            DrawView();
          }
          break;
        }
        default: break;
      }
      break;
    default: break;
  }
}

void TButton::SetState(std::uint16_t state, bool enable) {
  // The base class goes first so that the redraw below sees the new State.
  TView::SetState(state, enable);
  if (state & (sfSelected | sfActive)) DrawView();
  if (state & sfFocused) MakeDefault(enable);
}

void TButton::MakeDefault(bool enable) {
  // A bfDefault button needs no grab, and it stays the default when it loses the focus.
  if (Flags & bfDefault) return;
  // A focused normal button takes over Enter from the default button while it has the focus.
  Message(Owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
  AmDefault = enable;
  DrawView();
}

// Either way the button passes itself along, so a receiver can tell which button was pressed.
void TButton::Press() {
  if (Flags & bfBroadcast) {
    Message(Owner, evBroadcast, Command, this);
  } else {
    PutEvent(TEvent::Command(Command, this));
  }
}
