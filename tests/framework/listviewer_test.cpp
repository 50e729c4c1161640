/*
 * Tests a list box with its scroll bar inside a dialog, from drawing and keys to the mouse, new
 * item lists and several columns. Open builds the dialog, and a broadcast log beside the list
 * counts the selections it announces. Input is queued and processed by RunQueued before anything
 * is compared. The focused item, the top item and the bar's value have to stay in step, so many
 * tests check more than one of them.
 */
#include "framework/listviewer.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "control_fixture.h"
#include "framework/dialog.h"
#include "framework/scrollbar.h"
#include "support/headless_fixture.h"

namespace {

// A list of 10 rows at (1,1)-(38,11) in a gray dialog at the desktop's origin:
// screen columns 1 to 37, rows 2 to 11, item texts from column 2. Its scroll bar
// is column 38.
constexpr int listLeft = 1;
// List rows are counted inside the desktop, so its first screen row has to be added.
constexpr int listTop = 1 + desktopTop;
constexpr int listRows = 10;
constexpr int listWidth = 37;
constexpr int barColumn = 38;

std::uint8_t Gray(int n) {
  return static_cast<std::uint8_t>(CAppColor.at(static_cast<std::size_t>(30 + n)));
}

// The numbers are padded to two digits because the collection sorts by text: up to 100 items,
// index and name agree, but "item 100" would sort before "item 11".
std::unique_ptr<TStringCollection> Items(int count) {
  auto items = std::make_unique<TStringCollection>();
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "item %02d", i);
    items->Insert(name);
  }
  return items;
}

class ListViewerTest : public ControlTest {
 protected:
  // The dialog owns the bar, the list and the log. The members point into the dialog opened last
  // and are no longer valid once it is deleted.
  TListBox* Open(int count = 50, int columns = 1) {
    dialog = new TDialog(TRect(0, 0, 40, 14), "List");
    bar = new TScrollBar(TRect(38, 1, 39, 11));
    dialog->Insert(bar);
    auto* list = new TListBox(TRect(1, 1, 38, 11), columns, bar);
    dialog->Insert(list);
    // The list takes over the collection, which is handed to it as a unique_ptr.
    list->NewList(Items(count));
    log = new TBroadcastLog;
    dialog->Insert(log);
    TProgram::DeskTop->Insert(dialog);
    return list;
  }
  // Takes a row counted from the top of the list, not of the screen.
  std::string RowText(int row) { return Text(listLeft, listTop + row, listWidth); }
  void Keys(std::initializer_list<std::uint16_t> keys) {
    for (std::uint16_t key : keys) Screen().PushKey(key);
    RunQueued();
  }
  TDialog* dialog = nullptr;
  TScrollBar* bar = nullptr;
  TBroadcastLog* log = nullptr;
};

TEST_F(ListViewerTest, DrawsTheItemsWithTheFocusedOneHighlighted) {
  Open();
  EXPECT_EQ(RowText(0), " item 00" + std::string(listWidth - 8, ' '));
  EXPECT_EQ(RowText(9), " item 09" + std::string(listWidth - 8, ' '));
  EXPECT_EQ(Attr(listLeft, listTop), Gray(27)) << "focused, the whole row";
  EXPECT_EQ(Attr(listLeft + 20, listTop), Gray(27));
  EXPECT_EQ(Attr(listLeft + 2, listTop + 1), Gray(26));
}

TEST_F(ListViewerTest, KeysMoveTheFocusAndTheListFollows) {
  // Each case starts at item 0 of 50, with ten rows showing. The list scrolls just far enough:
  // PgDn to item 10 puts it in the bottom row, so the top is 10 - 9 = 1. PgUp from 49 lands on 39,
  // above the top item 40, so 39 becomes the top row.
  const struct {
    const char* what;
    std::initializer_list<std::uint16_t> keys;
    int focused;
    int top;
  } cases[] = {
      {"Down", {kbDown, kbDown, kbDown}, 3, 0},
      {"Up at the first item", {kbUp}, 0, 0},
      {"PgDn moves a page", {kbPgDn}, 10, 1},
      {"End", {kbEnd}, 49, 40},
      {"Down at the last item", {kbEnd, kbDown}, 49, 40},
      {"Home", {kbEnd, kbHome}, 0, 0},
      {"PgUp", {kbEnd, kbPgUp}, 39, 39},
      {"Ctrl-PgDn", {kbCtrlPgDn}, 49, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TListBox* list = Open();
    Keys(c.keys);
    EXPECT_EQ(list->Focused, c.focused);
    EXPECT_EQ(list->TopItem, c.top);
    EXPECT_EQ(bar->Value, c.focused) << "the scroll bar follows the focus";
    // The next case needs a new dialog with the focus back at the first item.
    delete dialog;
  }
}

TEST_F(ListViewerTest, ScrolledRowsShowTheItemsFromTheTop) {
  Open();
  Keys({kbEnd});
  EXPECT_EQ(RowText(0).substr(0, 8), " item 40");
  EXPECT_EQ(RowText(9).substr(0, 8), " item 49");
  EXPECT_EQ(Attr(listLeft, listTop + 9), Gray(27));
}

TEST_F(ListViewerTest, TheScrollBarMovesTheFocus) {
  TListBox* list = Open();
  Screen().PushClick({barColumn, listTop + listRows - 1});  // down arrow
  // By now the bar's value is 1 of 49, so the thumb is still near the top and this row is below
  // it.
  Screen().PushClick({barColumn, listTop + 5});             // page below the thumb
  RunQueued();
  // The arrow moves by one and the page area by nine, one row less than PgDn moves.
  EXPECT_EQ(list->Focused, 1 + (listRows - 1));
}

TEST_F(ListViewerTest, MouseFocusesDoubleClickSelectsWheelScrolls) {
  TListBox* list = Open();
  Screen().PushClick({listLeft + 4, listTop + 4});
  RunQueued();
  EXPECT_EQ(list->Focused, 4);
  // A single click moves the focus but does not announce a selection.
  EXPECT_EQ(log->Count(cmListItemSelected), 0);

  // The last argument makes this a double click, which both focuses the item and announces it.
  Screen().PushClick({listLeft + 4, listTop + 2}, mbLeftButton, true);
  RunQueued();
  EXPECT_EQ(list->Focused, 2);
  ASSERT_EQ(log->Count(cmListItemSelected), 1);

  Screen().PushWheel({listLeft + 4, listTop + 2}, mwDown);
  Screen().PushWheel({listLeft + 4, listTop + 2}, mwDown);
  RunQueued();
  // Two wheel steps of three items each, starting from item 2.
  EXPECT_EQ(list->Focused, 8);
}

TEST_F(ListViewerTest, SpaceSelectsTheFocusedItem) {
  Open();
  Keys({kbDown, kbSpace});
  EXPECT_EQ(log->Count(cmListItemSelected), 1);
}

TEST_F(ListViewerTest, NewListReplacesTheItemsAndFocusesTheFirst) {
  TListBox* list = Open();
  // Starts from the end, so the zeros checked below must come from the new list and not from the
  // initial state.
  Keys({kbEnd});
  list->NewList(Items(2));
  EXPECT_EQ(list->Range, 2);
  EXPECT_EQ(list->Focused, 0);
  EXPECT_EQ(list->TopItem, 0);
  EXPECT_EQ(RowText(1).substr(0, 8), " item 01");
  EXPECT_EQ(RowText(2), std::string(listWidth, ' '));

  // A null list is allowed and leaves the box empty.
  list->NewList(nullptr);
  EXPECT_EQ(list->Range, 0);
  EXPECT_EQ(RowText(0), std::string(listWidth, ' '));
  EXPECT_EQ(Attr(listLeft, listTop), Gray(26)) << "an empty list has no focused row";
  // With no items, moving has nowhere to go and Space has nothing to announce.
  Keys({kbDown, kbEnd, kbSpace});
  EXPECT_EQ(list->Focused, 0);
  EXPECT_EQ(log->Count(cmListItemSelected), 0);
}

TEST_F(ListViewerTest, ShrinkingTheRangeBelowTheFocusFocusesTheFirstItem) {
  TListBox* list = Open();
  Keys({kbEnd});
  // Item 49 no longer exists in a range of 10. The focus goes back to the first item rather than
  // to the nearest one left, and the bar's maximum becomes the last index, 9.
  list->SetRange(10);
  EXPECT_EQ(list->Focused, 0);
  EXPECT_EQ(list->TopItem, 0);
  EXPECT_EQ(bar->Max, 9);
}

TEST_F(ListViewerTest, ColumnsAreDividedAndArrowsMoveAcrossThem) {
  TListBox* list = Open(25, 2);
  // 37 columns in two: each 19 wide with a divider in its last column.
  EXPECT_EQ(Text(listLeft, listTop, 20), " item 00          │ ");
  // Ten rows fill the first column, so the second starts with item 10.
  EXPECT_EQ(Text(listLeft + 19, listTop, 9), " item 10 ");
  EXPECT_EQ(Attr(listLeft + 18, listTop), Gray(29));
  Keys({kbRight});
  EXPECT_EQ(list->Focused, 10);
  // Right moves by ten to item 20 and Down to 21. Both belong to a third column, so the view
  // shifts by ten items to show it.
  Keys({kbRight, kbDown});
  EXPECT_EQ(list->Focused, 21);
  EXPECT_EQ(list->TopItem, 10) << "scrolled by a whole column";
}

TEST_F(ListViewerTest, NamesShowAsTheirCharactersEachInTheCellsItTakes) {
  TListBox* list = Open(0, 2);
  // The names cover a control character, accented and combining letters, a byte that is not valid
  // UTF-8 by itself, and wide characters. The literal with that byte is split because the D of
  // "DOS" would otherwise be read as part of the hex escape.
  auto names = std::make_unique<TStringCollection>();
  // Sorted by bytes, so they list in this order.
  for (const char* name : {"bell\x07", "caf\xC3\xA9", "e\u0301cole",
                           "\x82"
                           "DOS",
                           "ab中中中中中中中中", "中文.txt"})
    names->Insert(name);
  list->NewList(std::move(names));
  // Each column is 19 cells: a blank, 17 of text, the divider in the last, here
  // over the right half of a wide character, which then shows as a blank.
  const std::vector<std::string> rows{" ab中中中中中中中 │",
                                      " bell•" + std::string(12, ' ') + "│",
                                      " café" + std::string(13, ' ') + "│",
                                      " e\u0301cole" + std::string(12, ' ') + "│",
                                      " éDOS" + std::string(13, ' ') + "│",
                                      " 中文.txt" + std::string(9, ' ') + "│"};
  // All six names fit into the first column. In the first row a blank, two letters and eight wide
  // characters would need 19 cells; the divider takes the last one, so seven wide characters and a
  // blank remain.
  for (int row = 0; row < 6; ++row) EXPECT_EQ(Text(listLeft, listTop + row, 19), rows[row]) << row;
}

}  // namespace
