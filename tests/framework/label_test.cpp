/*
 * Checks how labels follow and move the focus of the input lines they are linked to. SetUp puts
 * two label and line pairs in one dialog, the first with a hot key and the second without. The
 * tests then shift the focus directly, by key or by mouse, and read the label colours or the focus
 * state of the lines.
 */
#include "framework/label.h"

#include <gtest/gtest.h>

#include "control_fixture.h"
#include "framework/dialog.h"
#include "framework/inputline.h"

namespace {

// A gray dialog at (10,5) in the desktop (screen (10,6)); the labels stand at
// dialog rows 2 and 4, screen rows 8 and 10, from screen column 12.
constexpr int labelLeft = 12;
// Dialog row 2 below the dialog's own top at screen row 6.
constexpr int firstRow = 8;
constexpr int secondRow = 10;

std::uint8_t Gray(int n) {
  return static_cast<std::uint8_t>(CAppColor.at(static_cast<std::size_t>(30 + n)));
}

class LabelTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    auto* dialog = new TDialog(TRect(10, 5, 50, 12), "Labels");
    first = new TInputLine(TRect(15, 2, 35, 3), 20);
    dialog->Insert(first);
    dialog->Insert(new TLabel(TRect(2, 2, 14, 3), "~N~ame", first));
    // Being the last selectable view inserted, this line has the focus when a test starts.
    second = new TInputLine(TRect(15, 4, 35, 5), 20);
    dialog->Insert(second);
    dialog->Insert(new TLabel(TRect(2, 4, 14, 5), "Plain", second));
    TProgram::DeskTop->Insert(dialog);
  }
  TInputLine* first = nullptr;
  TInputLine* second = nullptr;
};

TEST_F(LabelTest, IsHighlightedWhileItsControlHasTheFocus) {
  EXPECT_EQ(Text(labelLeft, firstRow, 6), " Name ");
  // The label draws a blank first, so its text starts one column in; the tildes mark the hot key
  // and are not shown.
  EXPECT_EQ(Attr(labelLeft + 1, firstRow), Gray(9)) << "hot key";
  EXPECT_EQ(Attr(labelLeft + 2, firstRow), Gray(7)) << "normal text";
  EXPECT_EQ(Attr(labelLeft + 1, secondRow), Gray(8)) << "its line has the focus";

  first->Focus();
  EXPECT_EQ(Attr(labelLeft + 2, firstRow), Gray(8));
  EXPECT_EQ(Attr(labelLeft + 1, secondRow), Gray(7));
}

TEST_F(LabelTest, InsertedAfterItsFocusedControlItStartsHighlighted) {
  // The line is focused already and its focus does not change again, so the label has to take its
  // state from the line when it is inserted. Dialog row 6 is screen row 12, four below the first
  // label.
  auto* late = new TLabel(TRect(2, 6, 14, 7), "Late", second);
  second->Owner->Insert(late);
  EXPECT_EQ(Attr(labelLeft + 1, firstRow + 4), Gray(8));
}

TEST_F(LabelTest, HotKeyAndClickFocusTheControl) {
  Screen().PushKey(kbAltN);
  RunQueued();
  EXPECT_TRUE(first->GetState(sfFocused));

  Screen().PushClick({labelLeft + 3, secondRow});
  RunQueued();
  EXPECT_TRUE(second->GetState(sfFocused));
}

TEST_F(LabelTest, WithoutAHotKeyOnlyTheMouseFocusesTheControl) {
  // Moves the focus away from the second line first, otherwise a hot key that wrongly worked would
  // go unnoticed.
  first->Focus();
  Screen().PushKey(kbAltP);
  RunQueued();
  EXPECT_TRUE(first->GetState(sfFocused));
}

}  // namespace
