// Decoding what curses reports into the framework's events, and the code page
// 437 glyphs the terminal shows: tables of cases.
#include <gtest/gtest.h>

#include "runtime/cp437.h"
#include "terminal/keydecoder.h"

// curses last, for its key constants only.
#include <curses.h>

namespace {

// One read from curses with the key code and shift state its event must carry.
struct KeyCase {
  TCursesKey in;
  std::uint16_t keyCode;
  std::uint16_t shift;
};

// Names the failing case in the assertion messages, since the cases share one loop.
std::ostream& operator<<(std::ostream& os, const KeyCase& c) {
  return os << (c.in.IsKeyCode ? "key code " : "char ") << c.in.Value
            << (c.in.Alt ? " after ESC" : "");
}

// Code makes a curses key code and Char a typed character. The two are kept apart because their
// numbers may overlap; alt means that an ESC came just before.
TCursesKey Code(int code, bool alt = false) { return {true, code, alt}; }
TCursesKey Char(int c, bool alt = false) { return {false, c, alt}; }

TEST(TerminalKeysTest, KeysDecodeToTheirDosCodes) {
  // Modified function keys are numbered in steps of twelve: Shift-F6 is 12 + 6 = 18, Ctrl-F5 is 24
  // + 5 = 29 and Alt-F3 is 48 + 3 = 51. Alt-F3 may also come as ESC and then F3, and both ways
  // must give the same event.
  const KeyCase cases[] = {
      {Code(KEY_F(2)), kbF2, 0},
      {Code(KEY_F(9)), kbF9, 0},
      {Code(KEY_F(10)), kbF10, 0},
      {Code(KEY_F(12)), kbF12, 0},
      {Code(KEY_F(18)), kbShiftF6, kbShift},     // xterm: Shift-F6 is F18
      {Code(KEY_F(29)), kbCtrlF5, kbCtrlShift},  // Ctrl-F5 is F29
      {Code(KEY_F(51)), kbAltF3, kbAltShift},    // Alt-F3 is F51
      {Code(KEY_F(3), true), kbAltF3, kbAltShift},
      {Code(KEY_UP), kbUp, 0},
      {Code(KEY_DOWN), kbDown, 0},
      {Code(KEY_LEFT), kbLeft, 0},
      {Code(KEY_RIGHT), kbRight, 0},
      {Code(KEY_PPAGE), kbPgUp, 0},
      {Code(KEY_NPAGE), kbPgDn, 0},
      {Code(KEY_HOME), kbHome, 0},
      {Code(KEY_END), kbEnd, 0},
      {Code(KEY_IC), kbIns, 0},
      {Code(KEY_DC), kbDel, 0},
      {Code(KEY_BACKSPACE), kbBack, 0},
      {Code(KEY_ENTER), kbEnter, 0},
      {Code(KEY_BTAB), kbShiftTab, kbShift},
      {Code(KEY_SLEFT), kbLeft, kbShift},
      {Code(KEY_SR), kbUp, kbShift},
      {Char('\t'), kbTab, 0},
      {Char('\r'), kbEnter, 0},
      {Char(27), kbEsc, 0},
      {Char(127), kbBack, 0},
      {Char(127, true), kbAltBack, kbAltShift},  // Alt-Backspace: ESC then DEL
      {Char(8, true), kbAltBack, kbAltShift},
      {Char('x', true), kbAltX, kbAltShift},  // Alt by ESC prefix
      {Char('O', true), kbAltO, kbAltShift},
      {Char(3), 0x0003, kbCtrlShift},  // Ctrl-C is a key, not a signal
      {Char('a'), GetCharCode('a'), 0},
      {Char('Z'), GetCharCode('Z'), 0},
      {Char(' '), kbSpace, 0},
      {Char('~'), '~', 0},
  };
  for (const KeyCase& c : cases) {
    const auto event = DecodeKey(c.in);
    // ASSERT rather than EXPECT, as the lines below read the event and would have nothing to read.
    ASSERT_TRUE(event.has_value()) << c;
    EXPECT_EQ(event->What, evKeyDown) << c;
    EXPECT_EQ(event->KeyDown.KeyCode, c.keyCode) << c;
    EXPECT_EQ(event->KeyDown.ShiftState, c.shift) << c;
  }
}

TEST(TerminalKeysTest, CharactersBeyondAsciiAreTypedAsTheyAre) {
  // Besides letters this takes in a combining accent and an emoji above U+FFFF, so Char has to
  // hold a whole code point, not 16 bits.
  for (const char32_t c : {U'é', U'ß', U'中', U'\u0301', U'😀'}) {
    const auto event = DecodeKey(Char(static_cast<int>(c)));
    ASSERT_TRUE(event.has_value()) << std::uint32_t{c};
    EXPECT_EQ(event->What, evKeyDown);
    EXPECT_EQ(event->KeyDown.KeyCode, kbNoKey) << "no DOS key code stands for it";
    EXPECT_EQ(event->KeyDown.Char, c);
  }
}

// The reads that must be dropped: notices that are not keys (resize, mouse), a function key with
// no DOS counterpart, values that are not typed characters, and an Alt combination without a key
// code.
TEST(TerminalKeysTest, ReadsThatAreNoKeysGiveNoEvent) {
  for (const TCursesKey& in :
       {Code(KEY_RESIZE), Code(KEY_MOUSE), Code(KEY_F(40)), Char(0x85) /* C1 control */,
        Char(0xD800) /* a lone surrogate */, Char('?', true), Char(0)}) {
    EXPECT_FALSE(DecodeKey(in).has_value()) << (in.IsKeyCode ? "code " : "char ") << in.Value;
  }
}

TEST(TerminalKeysTest, ModifiedKeysComeFromTheTerminalsOwnCodes) {
  // Ctrl with an arrow or paging key has no fixed curses constant, so the codes are handed to
  // DecodeKey as a table. 600 and 601 are found there; 602 is not and gives no event.
  const TExtendedKeys extended = {{600, {kbCtrlLeft, kbCtrlShift}},
                                  {601, {kbCtrlPgDn, kbCtrlShift}}};
  EXPECT_EQ(DecodeKey(Code(600), extended)->KeyDown.KeyCode, kbCtrlLeft);
  EXPECT_EQ(DecodeKey(Code(601), extended)->KeyDown.KeyCode, kbCtrlPgDn);
  EXPECT_FALSE(DecodeKey(Code(602), extended).has_value());
}

// The reports form one continuing story: state carries the held button and the last press from one
// to the next, so the order of the calls and their times matter.
TEST(TerminalKeysTest, MouseReportsBecomePressesDragsReleasesAndWheel) {
  TMouseState state;
  // Each of these reports makes exactly one event.
  const auto one = [&](unsigned long bstate, TPoint where, long long ms) {
    const auto events = DecodeMouse(bstate, where, ms, state);
    EXPECT_EQ(events.size(), 1u) << "report " << bstate;
    // EXPECT does not stop the test, so an empty result is replaced by a blank event instead of
    // calling front() on it.
    return events.empty() ? TEvent{} : events.front();
  };
  const TEvent down = one(BUTTON1_PRESSED, {10, 5}, 1000);
  EXPECT_EQ(down.What, evMouseDown);
  EXPECT_EQ(down.Mouse.Where, (TPoint{10, 5}));
  EXPECT_EQ(down.Mouse.Buttons, mbLeftButton);
  EXPECT_FALSE(down.Mouse.Double);

  // The report itself tells only of movement; the left button in the event comes from the press
  // remembered in state.
  const TEvent drag = one(REPORT_MOUSE_POSITION, {12, 6}, 1010);
  EXPECT_EQ(drag.What, evMouseMove);
  EXPECT_EQ(drag.Mouse.Buttons, mbLeftButton) << "a move while the button is held";
  EXPECT_EQ(one(BUTTON1_RELEASED, {12, 6}, 1020).What, evMouseUp);
  // Calls DecodeMouse directly, because the helper demands exactly one event.
  EXPECT_TRUE(DecodeMouse(REPORT_MOUSE_POSITION, {13, 6}, 1030, state).empty())
      << "moves without a button say nothing";

  // The time counts from the press at 1000, not from the release at 1020, and the drag to another
  // cell in between does not spoil the pair: this press is back at {10, 5}, one millisecond inside
  // the limit.
  EXPECT_TRUE(one(BUTTON1_PRESSED, {10, 5}, 1000 + kDoubleClickMs - 1).Mouse.Double)
      << "a second press at the same cell soon after";
  one(BUTTON1_RELEASED, {10, 5}, 1300);
  // Only 10 ms after the release, yet single: a double click uses up the presses it was made of,
  // so three quick presses are not two doubles.
  EXPECT_FALSE(one(BUTTON1_PRESSED, {10, 5}, 1310).Mouse.Double) << "a third starts over";
  one(BUTTON1_RELEASED, {10, 5}, 1320);
  // Late whether counted from the press at 1310 or the release at 1320.
  EXPECT_FALSE(one(BUTTON1_PRESSED, {10, 5}, 1320 + kDoubleClickMs + 1).Mouse.Double);
  one(BUTTON1_RELEASED, {10, 5}, 3000);

  EXPECT_EQ(one(BUTTON3_PRESSED, {1, 1}, 4000).Mouse.Buttons, mbRightButton);
  one(BUTTON3_RELEASED, {1, 1}, 4001);

  // The wheel arrives as presses of buttons 4 and 5. No release is sent between the two turns, and
  // each still gives just one event.
  const TEvent wheelUp = one(BUTTON4_PRESSED, {3, 3}, 5000);
  EXPECT_EQ(wheelUp.What, evMouseWheel);
  EXPECT_EQ(wheelUp.Mouse.Wheel, mwUp);
  EXPECT_EQ(one(BUTTON5_PRESSED, {3, 3}, 5001).Mouse.Wheel, mwDown);
}

// When press and release come close together curses may report them as one click, which has to be
// taken apart again into both events, in that order.
TEST(TerminalKeysTest, ClicksThatCursesMadeOfABurstBecomePressAndRelease) {
  TMouseState state;
  const auto click = DecodeMouse(BUTTON1_CLICKED, {4, 0}, 100, state);
  ASSERT_EQ(click.size(), 2u);
  EXPECT_EQ(click[0].What, evMouseDown);
  EXPECT_EQ(click[0].Mouse.Where, (TPoint{4, 0}));
  EXPECT_EQ(click[1].What, evMouseUp);
  EXPECT_EQ(click[1].Mouse.Buttons, 0);
  // Far from the first click in both place and time, so Double can only come from the report
  // itself and not from the state's own timing.
  const auto twice = DecodeMouse(BUTTON1_DOUBLE_CLICKED, {30, 9}, 10000, state);
  ASSERT_EQ(twice.size(), 2u);
  EXPECT_TRUE(twice[0].Mouse.Double);
  EXPECT_EQ(twice[1].What, evMouseUp);
}

// MouseAuto is asked with the current time and gives an event only when one is due: first after
// the delay, then after each repeat interval, for as long as state has a button held.
TEST(TerminalKeysTest, AHeldButtonRepeatsAtItsLastCellUntilReleased) {
  TMouseState state;
  DecodeMouse(BUTTON1_PRESSED, {79, 22}, 1000, state);
  EXPECT_FALSE(MouseAuto(1000 + kMouseAutoDelayMs - 1, state).has_value())
      << "not before the delay";
  const auto first = MouseAuto(1000 + kMouseAutoDelayMs, state);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->What, evMouseAuto);
  EXPECT_EQ(first->Mouse.Where, (TPoint{79, 22}));
  EXPECT_EQ(first->Mouse.Buttons, mbLeftButton);
  // The second repeat is due one interval after the first one was given.
  const long long next = 1000 + kMouseAutoDelayMs + kMouseAutoRepeatMs;
  EXPECT_FALSE(MouseAuto(next - 1, state).has_value()) << "then once per interval";
  // The drag comes one millisecond before the repeat is due. It changes where the repeat happens
  // but does not put it off, as the next call shows.
  DecodeMouse(REPORT_MOUSE_POSITION, {79, 12}, next - 1, state);
  const auto moved = MouseAuto(next, state);
  ASSERT_TRUE(moved.has_value());
  EXPECT_EQ(moved->Mouse.Where, (TPoint{79, 12})) << "a drag moves the repeats along";
  DecodeMouse(BUTTON1_RELEASED, {79, 12}, next + 1, state);
  // Ten intervals on, a repeat would be long overdue if the release had not ended them.
  EXPECT_FALSE(MouseAuto(next + 10 * kMouseAutoRepeatMs, state).has_value())
      << "none once released";
  // The click contains its own release, so state must end with no button held, even though a press
  // was among its events.
  DecodeMouse(BUTTON1_CLICKED, {5, 5}, 20000, state);
  EXPECT_FALSE(MouseAuto(30000, state).has_value()) << "a click holds nothing";
}

TEST(TerminalKeysTest, CodePage437GlyphsShowAsTheirUnicodeCharacters) {
  struct Glyph {
    unsigned char cp;
    char32_t unicode;
  };
  // The table also covers the codes below 32, which have glyphs of their own here (0x10 is a
  // triangle), while code 0 shows as a blank.
  for (const Glyph& g : {Glyph{0xF0, U'≡'}, Glyph{0xFB, U'√'}, Glyph{0xB0, U'░'}, Glyph{0xB2, U'▓'},
                         Glyph{0xC4, U'─'}, Glyph{0xCD, U'═'}, Glyph{0xC9, U'╔'}, Glyph{0xDA, U'┌'},
                         Glyph{0xFE, U'■'}, Glyph{0x10, U'►'}, Glyph{0x18, U'↑'}, Glyph{'A', U'A'},
                         Glyph{0x00, U' '}}) {
    EXPECT_EQ(kCp437ToUnicode[g.cp], g.unicode) << int(g.cp);
  }
  // From 128 to 254 the way to Unicode and back must end at the same code, so no two of these may
  // share a character.
  for (int c = 128; c < 255; ++c) EXPECT_EQ(UnicodeToCp437(kCp437ToUnicode[c]), c) << c;
  // -1 means that the code page has no such glyph; it cannot be mistaken for a code, as those
  // start at 0.
  EXPECT_EQ(UnicodeToCp437(U'中'), -1);
  EXPECT_EQ(UnicodeToCp437(U'►'), 0x10) << "the glyphs of control characters count too";
  EXPECT_EQ(UnicodeToCp437(U'▲'), 0x1E);
  EXPECT_EQ(UnicodeToCp437(U'a'), 'a');
  EXPECT_EQ(kCp437ToAscii[0xB3], '|');
  EXPECT_EQ(kCp437ToAscii[0xF0], '=');
  EXPECT_EQ(kCp437ToAscii[0x82], 'e');
}

}  // namespace
