/*
 * Drives an input line in a dialog through the event queue and checks its text, cursor, selection
 * and screen cells. Open builds the dialog and focuses the line; keys are then queued and take
 * effect when RunQueued processes them, so the checks must come after that call. Positions in the
 * text are byte offsets while the screen counts cells, and the two part ways once characters
 * outside ASCII appear. The last tests cover that difference.
 */
#include "framework/inputline.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "control_fixture.h"
#include "framework/dialog.h"
#include "support/headless_fixture.h"

namespace {

// A 25-column line at (2,2) in a gray dialog at (10,5): the field covers screen
// columns 12 to 36 of row 8, with its text from column 13.
constexpr int fieldLeft = 12;
// Row 5 of the dialog plus row 2 of the line, plus one because the desktop starts on screen row 1.
constexpr int fieldRow = 8;
constexpr int fieldWidth = 25;

// Gives the colour for entry n of the gray dialog, whose entries follow index 30 of the
// application's palette: Gray(19) reads index 49. An index past the end throws.
std::uint8_t Gray(int n) {
  return static_cast<std::uint8_t>(CAppColor.at(static_cast<std::size_t>(30 + n)));
}

class InputLineTest : public ControlTest {
 protected:
  // The desktop owns the dialog and the dialog owns both lines, so the returned pointer is valid
  // until the dialog is deleted.
  TInputLine* Open(int maxLen = 79) {
    auto* dialog = new TDialog(TRect(10, 5, 50, 12), "Input");
    auto* line = new TInputLine(TRect(2, 2, 2 + fieldWidth, 3), maxLen);
    dialog->Insert(line);
    other = new TInputLine(TRect(2, 4, 20, 5), 10);
    dialog->Insert(other);
    TProgram::DeskTop->Insert(dialog);
    // Needed because the second line was inserted later and would otherwise receive the typed
    // text.
    line->Focus();
    return line;
  }
  void Type(std::string_view text) {
    Screen().PushText(text);
    RunQueued();
  }
  std::string Field() { return Text(fieldLeft, fieldRow, fieldWidth); }
  TInputLine* other = nullptr;
};

TEST_F(InputLineTest, TypedTextGoesInAtTheCursor) {
  TInputLine* line = Open();
  Screen().PushText("helo");
  // Moves the cursor from 4 to 3, in front of the "o", so the "l" typed next lands there and
  // leaves the cursor at 4.
  Screen().PushKey(kbLeft);
  Screen().PushText("l");
  RunQueued();
  EXPECT_EQ(line->Data, "hello");
  EXPECT_EQ(line->CurPos, 4);
  EXPECT_EQ(Field(), " hello" + std::string(fieldWidth - 6, ' '));
  // One blank column precedes the text, so offset 4 is shown at column 1 + 4 of the field.
  EXPECT_EQ(Screen().Cursor(), TPoint(fieldLeft + 5, fieldRow));
  EXPECT_EQ(Attr(fieldLeft + 1, fieldRow), Gray(19));
}

TEST_F(InputLineTest, EditingKeys) {
  using TKeys = std::function<void(THeadlessScreen&)>;
  // Each case starts from "abcdef" with the cursor at its end, offset 6, and lists the keys to
  // press, the text expected afterwards and the final cursor offset.
  const struct {
    const char* what;
    TKeys keys;
    const char* data;
    int cursor;
  } cases[] = {
      {"Del removes the character under the cursor",
       [](THeadlessScreen& s) {
         // Home and two steps right put the cursor on the "c", which Del removes without moving
         // the cursor.
         s.PushKey(kbHome);
         s.PushKey(kbRight);
         s.PushKey(kbRight);
         s.PushKey(kbDel);
       },
       "abdef", 2},
      {"Backspace removes the one before", [](THeadlessScreen& s) { s.PushKey(kbBack); }, "abcde",
       5},
      {"Ins switches to overwriting",
       [](THeadlessScreen& s) {
         s.PushKey(kbHome);
         s.PushKey(kbIns);
         s.PushText("XY");
       },
       "XYcdef", 2},
      {"Ins twice inserts again",
       [](THeadlessScreen& s) {
         s.PushKey(kbIns);
         s.PushKey(kbIns);
         s.PushKey(kbHome);
         s.PushText("XY");
       },
       "XYabcdef", 2},
      {"overwriting at the end appends",
       [](THeadlessScreen& s) {
         s.PushKey(kbIns);
         s.PushText("g");
       },
       "abcdefg", 7},
      {"Shift-Home selects to the start, typing replaces the selection",
       [](THeadlessScreen& s) {
         s.PushKey(kbHome, kbLeftShift);
         s.PushText("z");
       },
       "z", 1},
      {"Shift-Left selects, Del removes the selection",
       [](THeadlessScreen& s) {
         // The cursor goes to 5, then the selection grows back to 3 and covers "de". Deleting it
         // leaves the cursor where the selection began.
         s.PushKey(kbLeft);
         s.PushKey(kbLeft, kbLeftShift);
         s.PushKey(kbLeft, kbLeftShift);
         s.PushKey(kbDel);
       },
       "abcf", 3},
      {"Home and End",
       [](THeadlessScreen& s) {
         s.PushKey(kbHome);
         s.PushKey(kbEnd);
         s.PushText("!");
       },
       "abcdef!", 7},
      {"Ctrl-Y empties the line", [](THeadlessScreen& s) { s.PushKey(kbCtrlY); }, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TInputLine* line = Open();
    Screen().PushText("abcdef");
    c.keys(Screen());
    RunQueued();
    EXPECT_EQ(line->Data, c.data);
    EXPECT_EQ(line->CurPos, c.cursor);
    // Deletes the dialog with both lines, so the next case opens on an empty desktop.
    delete line->Owner;
  }
}

TEST_F(InputLineTest, KeepsTextExactlyAsTyped) {
  TInputLine* line = Open();
  Type("  Mixed Case.TXT  ");
  // One length byte and the default 79 characters.
  unsigned char out[80];
  line->GetData(out);
  // The record starts with its length and the text is not taken to be null-terminated, so the
  // string is built from exactly that many bytes.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 1), out[0]), "  Mixed Case.TXT  ");
}

TEST_F(InputLineTest, HoldsAtMostMaxLenCharacters) {
  TInputLine* line = Open(5);
  Type("abcdefg");
  EXPECT_EQ(line->Data, "abcde");
  EXPECT_EQ(line->DataSize(), 6u);
}

TEST_F(InputLineTest, ScrollsAndShowsArrowsWhereTextIsHidden) {
  TInputLine* line = Open();
  const std::string text = "abcdefghijklmnopqrstuvwxyz0123";
  Type(text);
  // 23 characters show between the arrow columns; the cursor stays in view.
  EXPECT_EQ(line->FirstPos, 7);
  // 30 characters less the 23 that fit give the first position 7. The cursor stands behind the
  // last one, so the right arrow column stays blank.
  EXPECT_EQ(Field(), "◄" + text.substr(7) + " ");
  EXPECT_EQ(Attr(fieldLeft, fieldRow), Gray(21)) << "arrow colour";

  Screen().PushKey(kbHome);
  RunQueued();
  // At the start of the text nothing is hidden on the left, so just the right arrow shows.
  EXPECT_EQ(Field(), " " + text.substr(0, 23) + "►");

  // Clicking the right arrow scrolls by one character.
  Screen().PushClick({fieldLeft + fieldWidth - 1, fieldRow});
  RunQueued();
  EXPECT_EQ(Field(), "◄" + text.substr(1, 23) + "►");
}

TEST_F(InputLineTest, DataRecordIsALengthByteAndMaxLenCharacters) {
  TInputLine* line = Open(10);
  unsigned char record[11];
  // Filler behind the three characters would show up in the text if SetData ignored the length
  // byte.
  std::memset(record, '#', sizeof record);
  record[0] = 3;
  std::memcpy(record + 1, "abc", 3);
  line->SetData(record);
  EXPECT_EQ(line->Data, "abc");
  // What SetData put in is selected, so typing replaces it.
  EXPECT_EQ(Attr(fieldLeft + 1, fieldRow), Gray(20));
  Type("xy");
  EXPECT_EQ(line->Data, "xy");

  unsigned char out[11];
  // The filler must be gone afterwards: GetData writes the whole record and pads the unused part
  // with zeros.
  std::memset(out, '#', sizeof out);
  line->GetData(out);
  const unsigned char expected[11] = {2, 'x', 'y', 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(out, expected, sizeof out), 0);

  // A length byte beyond MaxLen takes MaxLen characters.
  record[0] = 200;
  line->SetData(record);
  // The record still holds "abc" and seven filler bytes, which make up the ten characters taken.
  EXPECT_EQ(line->Data, "abc#######");
}

TEST_F(InputLineTest, ClickPlacesTheCursorAndDraggingSelects) {
  TInputLine* line = Open();
  Type("abcdef");
  // Text starts at column 1 of the field, so column 3 is offset 2, between "b" and "c".
  Screen().PushClick({fieldLeft + 3, fieldRow});
  Screen().PushText("Z");
  RunQueued();
  EXPECT_EQ(line->Data, "abZcdef");

  PushDrag({fieldLeft + 1, fieldRow}, {fieldLeft + 4, fieldRow});
  RunQueued();
  // Columns 1 and 4 are offsets 0 and 3; the end is exclusive, so three characters are selected.
  EXPECT_EQ(line->SelStart, 0);
  EXPECT_EQ(line->SelEnd, 3);
}

TEST_F(InputLineTest, EditsByCharacterAndShowsEachInItsCells) {
  TInputLine* line = Open();
  Type("é中x");
  EXPECT_EQ(line->Data, "é中x");
  EXPECT_EQ(Field(), " é中x" + std::string(fieldWidth - 5, ' '));
  EXPECT_EQ(Screen().Cursor(), TPoint(fieldLeft + 5, fieldRow)) << "after x: 1 + 1 + 2 + 1 cells";
  // The first step passes the x, the second the wide character. That leaves the two bytes of é
  // before the cursor, but just one cell.
  Screen().PushKey(kbLeft);
  Screen().PushKey(kbLeft);
  RunQueued();
  EXPECT_EQ(line->CurPos, 2) << "before 中, a byte offset";
  EXPECT_EQ(Screen().Cursor(), TPoint(fieldLeft + 2, fieldRow));
  // Del takes the wide character after the cursor, then Backspace takes the é before it.
  Screen().PushKey(kbDel);
  Screen().PushKey(kbBack);
  RunQueued();
  EXPECT_EQ(line->Data, "x") << "Del and Backspace take whole characters";
  // A combining mark belongs to the character before it.
  Screen().PushKey(kbCtrlY);
  Screen().PushText("e\u0301");
  Screen().PushKey(kbLeft);
  RunQueued();
  EXPECT_EQ(line->CurPos, 0);
  // The letter and its mark share one cell, so the row is padded as if one character had been
  // typed.
  EXPECT_EQ(Field(), " e\u0301" + std::string(fieldWidth - 2, ' '));
  Screen().PushKey(kbDel);
  RunQueued();
  EXPECT_EQ(line->Data, "");
}

TEST_F(InputLineTest, WideTextScrollsByCharacterAndTheCapCountsBytes) {
  TInputLine* line = Open();
  Type(Repeated("中", 30));
  // 26 * 3 = 78, and the one byte left cannot hold another character.
  EXPECT_EQ(line->Data, Repeated("中", 26)) << "79 bytes hold 26 characters of three bytes";
  // 23 cells of text between the arrow columns: 11 wide characters and a blank.
  EXPECT_EQ(Field(), "◄" + Repeated("中", 11) + "  ");
  // 11 wide characters fill 22 cells; with the arrow column in front, the cursor stands at column
  // 23.
  EXPECT_EQ(Screen().Cursor(), TPoint(fieldLeft + 23, fieldRow));
  Screen().PushKey(kbHome);
  RunQueued();
  EXPECT_EQ(Field(), " " + Repeated("中", 11) + " ►");

  // The new dialog takes the focus, so the text typed next goes to this line.
  TInputLine* small = Open(4);
  Type("éé中e");
  // Two characters of two bytes fill the line completely, so the final "e" is refused as well.
  EXPECT_EQ(small->Data, "éé") << "中 does not fit whole in what is left of the 4 bytes";
  char record[5];
  small->GetData(record);
  EXPECT_EQ(std::string(record + 1, static_cast<std::size_t>(record[0])), "éé");
}

}  // namespace
