/*
 * Opens message boxes on the fixture's screen and checks where they stand, how they break their
 * text, what they answer and that they leave no trace. MessageBox returns only when the box has
 * been answered, so each test queues its keys or clicks before the call. What has to be seen while
 * the box is open is checked in a Checkpoint set up ahead of the closing key. The answer is
 * compared after the call returns.
 */
#include "framework/msgbox.h"

#include <gtest/gtest.h>

#include "dialog_fixture.h"

namespace {

// On an 80x25 screen the desktop covers rows 1 to 23; a 40x9 box centred in it
// spans columns 20 to 59 and rows 8 to 16.
constexpr int boxLeft = 20;
constexpr int boxTop = 8;
constexpr int boxRight = 59;
constexpr int boxBottom = 16;
constexpr int buttonRow = boxTop + 6;

class MessageBoxTest : public DialogTest {};

TEST_F(MessageBoxTest, IsCentredAndTitledAfterItsKind) {
  const struct {
    std::uint16_t kind;
    const char* title;
  } cases[] = {
      {mfWarning, " Warning "},
      {mfError, " Error "},
      {mfInformation, " Information "},
      {mfConfirmation, " Confirm "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    Checkpoint([&] {
      const std::string top = RowText(boxTop, boxLeft, 40);
      EXPECT_NE(top.find(c.title), std::string::npos) << top;
      EXPECT_EQ(RowText(boxTop, boxLeft - 1, 1), RowText(boxTop - 1, boxLeft - 1, 1))
          << "left of the box is untouched";
      EXPECT_NE(RowText(boxTop - 1, boxLeft, 40), top) << "box starts on row 8";
      // The frame's corners: double lines for the active dialog.
      EXPECT_EQ(RowText(boxTop, boxLeft, 1), "╔");
      EXPECT_EQ(RowText(boxTop, boxRight, 1), "╗");
      EXPECT_EQ(RowText(boxBottom, boxLeft, 1), "╚");
      EXPECT_EQ(RowText(boxBottom, boxRight, 1), "╝");
    });
    Screen().PushKey(kbEsc);
    // Esc answers cmCancel even though the box has only an OK button.
    EXPECT_EQ(MessageBox("text", c.kind | mfOKButton), cmCancel);
  }
  // A checkpoint that never ran would otherwise let its expectations pass unnoticed.
  EXPECT_TRUE(AllCheckpointsReached());
}

TEST_F(MessageBoxTest, ShowsCentredAndBrokenLines) {
  Checkpoint([&] {
    const std::string first = RowText(boxTop + 2, boxLeft + 3, 35);
    const std::size_t start = first.find("Centred");
    ASSERT_NE(start, std::string::npos) << first;
    // The blanks right of the 7 letters: with start at 14, 35 - 21 leaves 14 there too. The next
    // line subtracts the smaller from the larger because both are unsigned and would wrap below
    // zero.
    const std::size_t after = 35 - (start + 7);
    EXPECT_LE(after > start ? after - start : start - after, 1u) << "centred: '" << first << "'";
    EXPECT_EQ(RowText(boxTop + 3, boxLeft + 3, 10), "plain line");
  });
  Screen().PushKey(kbEnter);
  // The literal is split because a hex escape takes all hex digits that follow: unsplit, the C and
  // e of Centred would become part of the character code.
  EXPECT_EQ(MessageBox("\x03"
                       "Centred\rplain line",
                       mfInformation | mfOKButton),
            cmOK);
  EXPECT_TRUE(AllCheckpointsReached());
}

TEST_F(MessageBoxTest, ButtonsInOrderAndTheirCommands) {
  // Three buttons of 10 columns with gaps of 2, centred: at 23, 35 and 47.
  Checkpoint([&] {
    const std::string row = Row(buttonRow);
    const int yes = ColumnOf(buttonRow, "Yes");
    const int no = ColumnOf(buttonRow, "No");
    const int cancel = ColumnOf(buttonRow, "Cancel");
    ASSERT_GE(yes, 0) << row;
    ASSERT_GE(no, 0) << row;
    ASSERT_GE(cancel, 0) << row;
    EXPECT_LT(yes, no);
    EXPECT_LT(no, cancel);
    // Three buttons and two gaps take 34 of the 40 columns, which leaves 3 on each side: 20 + 3 =
    // 23.
    EXPECT_TRUE(yes >= 23 && yes < 33) << row;
    EXPECT_TRUE(cancel >= 47 && cancel < 57) << row;
  });
  Screen().PushKey(kbEnter);
  EXPECT_EQ(MessageBox("Save?", mfConfirmation | mfYesNoCancel), cmYes)
      << "Enter presses the first";
  EXPECT_TRUE(AllCheckpointsReached());

  const struct {
    int column;
    std::uint16_t command;
  } clicks[] = {{27, cmYes}, {39, cmNo}, {51, cmCancel}};
  for (const auto& click : clicks) {
    Screen().PushClick({click.column, buttonRow});
    EXPECT_EQ(MessageBox("Save?", mfConfirmation | mfYesNoCancel), click.command) << click.column;
  }
  Screen().PushKey(kbEsc);
  EXPECT_EQ(MessageBox("Save?", mfConfirmation | mfYesNoCancel), cmCancel);
  // Shows that the last cmCancel came from Esc and not from a loop that found its queue empty.
  EXPECT_EQ(Screen().RanDryCount(), 0);
}

TEST_F(MessageBoxTest, TheScreenIsRestoredAfterwards) {
  // Row 10 is the first text row of the box, so a box left behind would show here.
  const std::string before = Row(boxTop + 2);
  Screen().PushKey(kbEnter);
  MessageBox("gone", mfError | mfOKButton);
  EXPECT_EQ(Row(boxTop + 2), before);
}

}  // namespace
