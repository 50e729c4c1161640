/*
 * Runs the ready-made input box with queued keys and clicks, then compares the returned command
 * and the caller's string. InputBox blocks until it is closed, so all input and any look at the
 * screen must be queued before the call. The string is both the starting text and the result, and
 * it changes only when the box is accepted.
 */
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "framework/msgbox.h"

namespace {

class InputBoxTest : public DialogTest {};

TEST_F(InputBoxTest, ShowsTitleLabelAndText) {
  std::string text = "old";
  Checkpoint([&] {
    bool titled = false;
    bool labelled = false;
    // Searches every screen row, so the test does not depend on where in the box the label stands.
    for (int y = 0; y < 25; ++y) {
      const std::string row = Row(y);
      titled = titled || row.find(" Command ") != std::string::npos;
      if (row.find("Please enter a command") != std::string::npos) {
        labelled = true;
        EXPECT_NE(row.find("old"), std::string::npos)
            << "the text stands beside its label: " << row;
      }
    }
    EXPECT_TRUE(titled);
    EXPECT_TRUE(labelled);
    // 60x8, centred in the desktop's 80x23: columns 10 to 69, rows 8 to 15.
    EXPECT_EQ(RowText(8, 10, 1), "╔");
    // (80 - 60) / 2 = 10 is the left column and 10 + 60 - 1 = 69 the right. The top is (23 - 8) /
    // 2 = 7, rounded down, plus the one row above the desktop.
    EXPECT_EQ(RowText(8, 69, 1), "╗");
    EXPECT_EQ(RowText(15, 10, 1), "╚");
    EXPECT_EQ(RowText(15, 69, 1), "╝");
  });
  Screen().PushKey(kbEnter);
  EXPECT_EQ(InputBox("Command", "Please enter a command to execute", text, 250), cmOK);
  EXPECT_EQ(text, "old");
  EXPECT_TRUE(AllCheckpointsReached());
}

TEST_F(InputBoxTest, TypedTextReplacesTheSelectedOldOne) {
  std::string text = "old";
  // No key clears the field first: the old text starts out selected, so the first character
  // replaces it.
  Screen().PushText("INFO");
  Screen().PushKey(kbEnter);
  EXPECT_EQ(InputBox("Command", "Command", text, 250), cmOK);
  EXPECT_EQ(text, "INFO");
}

TEST_F(InputBoxTest, KeepsAtMostTheLimit) {
  std::string text;
  Screen().PushText("abcdefghij");
  Screen().PushKey(kbEnter);
  EXPECT_EQ(InputBox("T", "L", text, 5), cmOK);
  EXPECT_EQ(text, "abcde");
}

TEST_F(InputBoxTest, EscAndCancelLeaveTheTextUnchanged) {
  std::string text = "keep";
  Screen().PushText("typed");
  Screen().PushKey(kbEsc);
  EXPECT_EQ(InputBox("T", "L", text, 20), cmCancel);
  EXPECT_EQ(text, "keep");

  // The Cancel button: find it on screen, then click it.
  TPoint cancel{-1, -1};
  // This first box is opened just to locate the button and is left with Esc. The search stops at
  // the first row that has it.
  Checkpoint([&] {
    for (int y = 0; y < 25 && cancel.X < 0; ++y) {
      const int x = ColumnOf(y, "Cancel");
      if (x >= 0) cancel = {x, y};
    }
  });
  Screen().PushKey(kbEsc);
  InputBox("T", "L", text, 20);
  // Stops the test here if the button was not found, rather than clicking at (-1, -1).
  ASSERT_GE(cancel.X, 0);
  Screen().PushText("typed");
  Screen().PushClick(cancel);
  EXPECT_EQ(InputBox("T", "L", text, 20), cmCancel);
  EXPECT_EQ(text, "keep");
  // A modal loop that runs out of input also returns cmCancel, so this count is what proves that
  // the click closed the box.
  EXPECT_EQ(Screen().RanDryCount(), 0);
}

}  // namespace
