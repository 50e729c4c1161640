/*
 * Maps curses key codes, characters and mouse reports onto the framework's events. A key read goes
 * one of two ways, by whether curses gave a code or a character, and yields at most one event.
 * Mouse reports pass through a state the caller owns: a press records its place, time and buttons,
 * which later decide double clicks, drags and timed repeats. Reports must therefore be decoded
 * oldest first, with times from one clock.
 */
#include "terminal/keydecoder.h"

// curses last: its macros would clash with names above.
#include <curses.h>

const TExtendedKeyName kExtendedKeyNames[] = {
    {"kLFT5", {kbCtrlLeft, kbCtrlShift}},
    {"kRIT5", {kbCtrlRight, kbCtrlShift}},
    {"kHOM5", {kbCtrlHome, kbCtrlShift}},
    {"kEND5", {kbCtrlEnd, kbCtrlShift}},
    {"kPRV5", {kbCtrlPgUp, kbCtrlShift}},
    {"kNXT5", {kbCtrlPgDn, kbCtrlShift}},
    {"kDC5", {kbCtrlDel, kbCtrlShift}},
    {"kIC5", {kbCtrlIns, kbCtrlShift}},
    {"kUP2", {kbUp, kbShift}},
    {"kDN2", {kbDown, kbShift}},
    {"kLFT2", {kbLeft, kbShift}},
    {"kRIT2", {kbRight, kbShift}},
    {"kHOM2", {kbHome, kbShift}},
    {"kEND2", {kbEnd, kbShift}},
};
// The header declares the array without a size, so the count is taken here, where its full type is
// known.
const int kExtendedKeyNameCount = sizeof(kExtendedKeyNames) / sizeof(kExtendedKeyNames[0]);

namespace {

// Function keys F1 to F10 and their Shift, Ctrl and Alt forms start at these
// scan codes; F11 and F12 lie elsewhere.
constexpr std::uint16_t kF1Scan = 0x3B;
constexpr std::uint16_t kShiftF1Scan = 0x54;
constexpr std::uint16_t kCtrlF1Scan = 0x5E;
constexpr std::uint16_t kAltF1Scan = 0x68;

// The scan code goes in the high byte with zero below it: F3 is (0x3B + 3 - 1) << 8 = 0x3D00.
std::uint16_t FunctionKey(std::uint16_t firstScan, int n) {
  return static_cast<std::uint16_t>((firstScan + n - 1) << 8);
}

TEvent Key(std::uint16_t code, std::uint16_t shift = 0) { return TEvent::Key(code, shift); }

std::optional<TEvent> DecodeKeyCode(int code, bool alt, const TExtendedKeys& extended) {
  // ncurses numbers the xterm function keys F1-F12, then with Shift F13-F24,
  // with Ctrl F25-F36, with Ctrl+Shift F37-F48, with Alt F49-F60.
  if (code >= KEY_F(1) && code <= KEY_F(60)) {
    const int n = code - KEY_F(0);
    // KEY_F(27) gives group 2 and f 3, which is Ctrl+F3 with scan code 0x60.
    const int group = (n - 1) / 12;
    const int f = (n - 1) % 12 + 1;
    if (f == 11 || f == 12) {
      if (group == 0 && !alt) return Key(f == 11 ? kbF11 : kbF12);
      return std::nullopt;
    }
    if (alt && group == 0) return Key(FunctionKey(kAltF1Scan, f), kbAltShift);
    // Group 3, Ctrl+Shift, has no case and gives no event. An Alt prefix on a group other than 0
    // is ignored.
    switch (group) {
      case 0: return Key(FunctionKey(kF1Scan, f));
      case 1: return Key(FunctionKey(kShiftF1Scan, f), kbShift);
      case 2: return Key(FunctionKey(kCtrlF1Scan, f), kbCtrlShift);
      case 4: return Key(FunctionKey(kAltF1Scan, f), kbAltShift);
      default: return std::nullopt;
    }
  }
  switch (code) {
    case KEY_UP: return Key(kbUp);
    case KEY_DOWN: return Key(kbDown);
    case KEY_LEFT: return Key(kbLeft);
    case KEY_RIGHT: return Key(kbRight);
    case KEY_HOME: return Key(kbHome);
    case KEY_END: return Key(kbEnd);
    case KEY_PPAGE: return Key(kbPgUp);
    case KEY_NPAGE: return Key(kbPgDn);
    case KEY_IC: return Key(kbIns);
    case KEY_DC: return Key(kbDel);
    case KEY_BACKSPACE: return alt ? Key(kbAltBack, kbAltShift) : Key(kbBack);
    case KEY_ENTER: return Key(kbEnter);
    case KEY_BTAB: return Key(kbShiftTab, kbShift);
    case KEY_SR: return Key(kbUp, kbShift);
    case KEY_SF: return Key(kbDown, kbShift);
    case KEY_SLEFT: return Key(kbLeft, kbShift);
    case KEY_SRIGHT: return Key(kbRight, kbShift);
    case KEY_SHOME: return Key(kbHome, kbShift);
    case KEY_SEND: return Key(kbEnd, kbShift);
    case KEY_SDC: return Key(kbShiftDel, kbShift);
    case KEY_SIC: return Key(kbShiftIns, kbShift);
    default: break;
  }
  // Only a code not handled above is looked up among those assigned at run time.
  if (auto it = extended.find(code); it != extended.end())
    return Key(it->second.KeyCode, it->second.ShiftState);
  return std::nullopt;
}

std::optional<TEvent> DecodeChar(int c, bool alt) {
  // These cases must come before the control range below: Ctrl-I, Ctrl-J, Ctrl-M and Ctrl-H send
  // the same characters as Tab, Enter and backspace and are read as those keys.
  switch (c) {
    case 27: return Key(kbEsc);
    case '\t': return Key(kbTab);
    case '\r':
    case '\n': return Key(kbEnter);
    case 8:
    case 127: return alt ? Key(kbAltBack, kbAltShift) : Key(kbBack);
    default: break;
  }
  if (alt) {
    if (c > 0 && c < 128) {
      // A code of 0 means the character has no Alt form, and the read gives no event.
      if (const std::uint16_t code = GetAltCode(static_cast<char>(c))) return Key(code, kbAltShift);
    }
    return std::nullopt;
  }
  // Ctrl with a letter keeps its control character as the key code: Ctrl-C is 3.
  if (c >= 1 && c <= 26) return Key(static_cast<std::uint16_t>(c), kbCtrlShift);
  if (c >= 32 && c < 127) return Key(GetCharCode(static_cast<char>(c)));
  // A character typed beyond ASCII is text as it stands (C1 controls are no text).
  if (c >= 0xA0 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF))
    return TEvent::Text(static_cast<char32_t>(c));
  return std::nullopt;
}

}  // namespace

std::optional<TEvent> DecodeKey(const TCursesKey& key, const TExtendedKeys& extended) {
  return key.IsKeyCode ? DecodeKeyCode(key.Value, key.Alt, extended)
                       : DecodeChar(key.Value, key.Alt);
}

std::vector<TEvent> DecodeMouse(unsigned long bstate, TPoint where, long long nowMs,
                                TMouseState& state) {
  const auto wheel = [&](int direction) {
    TEvent e = TEvent::MouseAt(evMouseWheel, where, 0);
    e.Mouse.Wheel = direction;
    return std::vector<TEvent>{e};
  };
  const auto press = [&](std::uint8_t buttons, bool forceDouble) {
    TEvent e = TEvent::MouseAt(evMouseDown, where, buttons);
    // Unless curses already counted two clicks, a double click needs the same cell and at most
    // kDoubleClickMs since the last press.
    e.Mouse.Double =
        forceDouble || (where == state.LastPress && nowMs - state.LastPressMs <= kDoubleClickMs);
    // A third press starts over rather than making another double click.
    state.LastPress = e.Mouse.Double ? TPoint{-1, -1} : where;
    state.LastPressMs = nowMs;
    state.Buttons = buttons;
    state.Where = where;
    // A press at 1000 ms makes the first repeat due at 1400 ms; MouseAuto then moves the time on.
    state.NextAutoMs = nowMs + kMouseAutoDelayMs;
    return e;
  };
  const auto release = [&](std::uint8_t buttons) {
    // Only the released button's bit is cleared, so the event carries whatever is still held.
    state.Buttons &= static_cast<std::uint8_t>(~buttons);
    return TEvent::MouseAt(evMouseUp, where, state.Buttons);
  };
  const auto button = [&](mmask_t left, mmask_t right) -> std::uint8_t {
    return static_cast<std::uint8_t>((bstate & left ? mbLeftButton : 0) |
                                     (bstate & right ? mbRightButton : 0));
  };

  if (bstate & BUTTON4_PRESSED) return wheel(mwUp);
  if (bstate & BUTTON5_PRESSED) return wheel(mwDown);
  if (const std::uint8_t clicked =
          button(BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED,
                 BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED | BUTTON3_TRIPLE_CLICKED)) {
    // A triple click is not forced to be double; press judges it by place and time like a plain
    // press.
    const bool isDouble = bstate & (BUTTON1_DOUBLE_CLICKED | BUTTON3_DOUBLE_CLICKED);
    // Braced initialisers are evaluated left to right, so press records the buttons before release
    // clears them. Swapped, the button would stay held and go on repeating.
    return {press(clicked, isDouble), release(clicked)};
  }
  if (const std::uint8_t pressed = button(BUTTON1_PRESSED, BUTTON3_PRESSED))
    return {press(pressed, false)};
  if (const std::uint8_t released = button(BUTTON1_RELEASED, BUTTON3_RELEASED))
    return {release(released)};
  if ((bstate & REPORT_MOUSE_POSITION) && state.Buttons) {
    // Repeats are made at the last reported cell, so a drag has to move it. NextAutoMs stays as it
    // is: dragging does not put off the next repeat.
    state.Where = where;
    return {TEvent::MouseAt(evMouseMove, where, state.Buttons)};
  }
  return {};
}

std::optional<TEvent> MouseAuto(long long nowMs, TMouseState& state) {
  if (state.Buttons == 0 || nowMs < state.NextAutoMs) return std::nullopt;
  // Counted from now rather than from the time that was due, so a late call makes one repeat and
  // no burst: due at 1400 but called at 1600, the next is due at 1650.
  state.NextAutoMs = nowMs + kMouseAutoRepeatMs;
  return TEvent::MouseAt(evMouseAuto, state.Where, state.Buttons);
}
