/*
 * Checks the history lists first through their plain functions and then through the drop-down
 * beside an input line. The drop-down tests queue clicks, keys and checkpoints beforehand, because
 * Run blocks in a modal dialog until that input has ended it. Checkpoints run inside the loop,
 * where the screen and the input line can still be examined; Run deletes the dialog before it
 * returns.
 */
#include "framework/history.h"

#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "framework/dialog.h"
#include "framework/filedialog.h"
#include "framework/inputline.h"

namespace {

// Collects a list from index 0 upwards, which is newest first; an id without entries gives an
// empty vector.
std::vector<std::string> Entries(std::uint8_t id) {
  std::vector<std::string> entries;
  for (int i = 0; i < HistoryCount(id); ++i) entries.push_back(HistoryStr(id, i));
  return entries;
}

using Names = std::vector<std::string>;

TEST(HistoryListTest, KeepsEntriesPerIdNewestFirstWithoutDuplicates) {
  ClearHistory();
  HistoryAdd(0, "one");
  HistoryAdd(0, "two");
  HistoryAdd(5, "other");
  // An empty string is not stored.
  HistoryAdd(0, "");
  // Adding a known entry again moves it to the front instead of storing it twice.
  HistoryAdd(0, "one");
  EXPECT_EQ(Entries(0), (Names{"one", "two"}));
  EXPECT_EQ(Entries(5), (Names{"other"}));
  EXPECT_EQ(Entries(6), Names{});
  // With two entries the valid indexes are 0 and 1; one past the end and a negative index both
  // give an empty string.
  EXPECT_EQ(HistoryStr(0, 2), "");
  EXPECT_EQ(HistoryStr(0, -1), "");

  // Five more than fit: entries 0 to 4 are pushed out, so "entry 5" is the oldest one left.
  for (int i = 0; i < maxHistoryEntries + 5; ++i) HistoryAdd(1, "entry " + std::to_string(i));
  ASSERT_EQ(HistoryCount(1), maxHistoryEntries);
  EXPECT_EQ(HistoryStr(1, 0), "entry " + std::to_string(maxHistoryEntries + 4));
  EXPECT_EQ(HistoryStr(1, maxHistoryEntries - 1), "entry 5") << "the oldest went";

  ClearHistory();
  EXPECT_EQ(HistoryCount(0), 0);
}

// An input line with its drop-down in a small dialog at the top left of the desktop.
class HistoryDropDownTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ClearHistory();
    HistoryAdd(9, "older");
    HistoryAdd(9, "newer");
  }

  std::uint16_t Run(std::string& text) {
    auto* dialog = new TDialog(TRect(0, 0, 40, 14), "Pick");
    input_ = new TInputLine(TRect(2, 2, 30, 3), 40);
    dialog->Insert(input_);
    dialog->Insert(new THistory(TRect(30, 2, 33, 3), input_, 9));
    input_->Data = text;
    // Gives the line the focus after the drop-down has been inserted, so that queued keys reach
    // it.
    input_->Select();
    const std::uint16_t result = TProgram::DeskTop->ExecView(dialog);
    // The text must be copied before the dialog is deleted, as the input line goes with it.
    text = input_->Data;
    delete dialog;
    return result;
  }

  // Screen positions: the dialog's origin is (0, 1).
  static constexpr TPoint icon{31, 3};
  static constexpr TPoint firstEntry{3, 5};
  TInputLine* input_ = nullptr;
};

TEST_F(HistoryDropDownTest, ClickOnTheIconOffersTheEntriesAndEnterPicksOne) {
  std::string text = "typed";
  Screen().PushClick(icon);
  Checkpoint([&] {
    EXPECT_EQ(RowText(firstEntry.Y, firstEntry.X, 5), "newer");
    EXPECT_EQ(RowText(firstEntry.Y + 1, firstEntry.X, 5), "older");
  });
  Screen().PushKey(kbDown);
  Screen().PushKey(kbEnter);
  Checkpoint([&] {
    EXPECT_EQ(input_->Data, "older");
    EXPECT_EQ(RowText(firstEntry.Y + 1, firstEntry.X, 5), "     ") << "the list is gone";
  });
  // The first Enter closed just the list; this one ends the dialog.
  Screen().PushKey(kbEnter);
  Run(text);
  EXPECT_EQ(text, "older");
  EXPECT_TRUE(AllCheckpointsReached());
}

TEST_F(HistoryDropDownTest, EscOrAClickOutsideKeepsTheText) {
  for (const TEvent& closing : {TEvent::Key(kbEsc), TEvent::MouseAt(evMouseDown, {38, 12})}) {
    std::string text = "typed";
    // Down opens the list from the keyboard. The closing click lies inside the dialog but outside
    // the list.
    Screen().PushKey(kbDown);
    Screen().PushEvent(closing);
    Checkpoint([&] { EXPECT_EQ(RowText(firstEntry.Y, firstEntry.X, 5), "     "); });
    Screen().PushKey(kbEnter);
    Run(text);
    EXPECT_EQ(text, "typed") << closing;
  }
  EXPECT_TRUE(AllCheckpointsReached());
}

}  // namespace
