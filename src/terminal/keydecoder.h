// Turns what curses reports (a character or key code, a mouse state) into the
// framework's events, with key codes in the DOS form. Pure functions: the
// terminal driver reads, these decide.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "framework/event.h"

// One read from curses: get_wch's character, or its key code (KEY_CODE_YES);
// Alt when it came right behind an ESC.
struct TCursesKey {
  bool IsKeyCode = false;
  int Value = 0;
  bool Alt = false;
};

// Key codes that ncurses assigns at run time to keys with modifiers (the
// terminal's kLFT5, kRIT5 ... capabilities), mapped to the DOS key and shift state.
struct TModifiedKey {
  std::uint16_t KeyCode;
  std::uint16_t ShiftState;
};
using TExtendedKeys = std::map<int, TModifiedKey>;

// The terminfo names of the modified keys the framework knows, and what they mean.
struct TExtendedKeyName {
  const char* Name;
  TModifiedKey Key;
};
extern const TExtendedKeyName kExtendedKeyNames[];
extern const int kExtendedKeyNameCount;

// The key event for one read; none for reads that are no key (resize, mouse,
// C1 controls); a character beyond ASCII is TEvent::Text.
std::optional<TEvent> DecodeKey(const TCursesKey& key, const TExtendedKeys& extended = {});

// What the mouse decoder remembers between reports: whether the left or right
// button is held and where it was last reported, the last press (for double
// clicks), and when a held button repeats next.
struct TMouseState {
  std::uint8_t Buttons = 0;
  TPoint Where{-1, -1};
  TPoint LastPress{-1, -1};
  long long LastPressMs = -1000000;
  long long NextAutoMs = 0;
};

// Presses closer together than this at the same cell make a double click.
constexpr long long kDoubleClickMs = 400;
// A held button repeats this long after its press, then at this interval.
constexpr long long kMouseAutoDelayMs = 400;
constexpr long long kMouseAutoRepeatMs = 50;

// The mouse events of one curses report (bstate of getmouse, cell, time in ms):
// one for a press, release, drag or wheel turn; a press and a release for a
// click that curses made of a quick burst; none for motion without a button.
std::vector<TEvent> DecodeMouse(unsigned long bstate, TPoint where, long long nowMs,
                                TMouseState& state);

// The terminal reports a held button once; while it stays down, this makes the
// repeats (evMouseAuto at the last reported cell) that keep a held scroll arrow
// scrolling. None while no button is held or no repeat is due at nowMs.
std::optional<TEvent> MouseAuto(long long nowMs, TMouseState& state);
