/*
 * Works a window's scroll bar with clicks, drags, keys and the wheel and checks its value, its
 * drawn cells and its broadcasts. Open builds the window, the bar and a log of broadcasts anew and
 * puts them on the desktop. Input is queued first and handled by RunQueued, after which the tests
 * read the bar and the screen. SetValue, SetRange and SetParams show on the screen without a run.
 */
#include "framework/scrollbar.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

#include "control_fixture.h"
#include "framework/window.h"
#include "runtime/displaytext.h"
#include "support/headless_fixture.h"

namespace {

// A blue 30x10 window at (10,4) in the desktop; its vertical bar is screen column
// 39, rows 6 to 13 (8 cells), its horizontal bar row 14, columns 12 to 37.
constexpr int barColumn = 39;
constexpr int barTop = 6;
constexpr int barLength = 8;
constexpr int hBarRow = 14;
constexpr int hBarLeft = 12;

// Blue window palette: scroll bar page area and arrows / thumb.
constexpr int bluePage = 11;
constexpr int blueControls = 12;

class ScrollBarTest : public ControlTest {
 protected:
  // Starts at value 0 in a range of 0 to 100, with a page of 10 and an arrow step of 1. The log is
  // created after SetParams, so it does not record that setup.
  TScrollBar* Open(std::uint16_t options = sbVertical | sbHandleKeyboard) {
    window = new TWindow(TRect(10, 4, 40, 14), "Bars", wnNoNumber);
    TScrollBar* bar = window->StandardScrollBar(options);
    bar->SetParams(0, 0, 100, 10, 1);
    log = new TBroadcastLog;
    window->Insert(log);
    TProgram::DeskTop->Insert(window);
    return bar;
  }
  std::string Column() {
    std::string cells;
    for (int y = barTop; y < barTop + barLength; ++y) cells += EncodeUtf8(Char(barColumn, y));
    return cells;
  }
  // Cell 0 is the up arrow, cell 7 the down arrow, and the thumb moves over cells 1 to 6.
  TPoint Cell(int i) const { return {barColumn, barTop + i}; }
  TWindow* window = nullptr;
  TBroadcastLog* log = nullptr;
};

TEST_F(ScrollBarTest, DrawsArrowsPageAreaAndAThumbAtTheValue) {
  TScrollBar* bar = Open();
  EXPECT_EQ(Column(), "▲■▒▒▒▒▒▼");
  EXPECT_EQ(Attr(barColumn, barTop), AppColor(blueControls));
  EXPECT_EQ(Attr(barColumn, barTop + 1), AppColor(blueControls)) << "thumb";
  EXPECT_EQ(Attr(barColumn, barTop + 2), AppColor(bluePage));

  // The thumb has 5 steps to travel: 50 * 5 / 100 = 2.5 is rounded to 3, which after the arrow is
  // cell 4.
  bar->SetValue(50);
  EXPECT_EQ(Column(), "▲▒▒▒■▒▒▼");
  bar->SetValue(100);
  EXPECT_EQ(Column(), "▲▒▒▒▒▒■▼");
  bar->SetRange(0, 0);
  EXPECT_EQ(Column(), "▲▓▓▓▓▓▓▼") << "an empty range has no thumb";
}

TEST_F(ScrollBarTest, ClicksOnArrowsAndPageAreasStepTheValue) {
  const struct {
    const char* what;
    int start;
    int cell;
    int expected;
  } cases[] = {
      {"down arrow", 0, 7, 1},
      {"up arrow", 5, 0, 4},
      {"page below the thumb", 0, 5, 10},
      {"page above the thumb", 100, 2, 90},
      {"up arrow at the minimum", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TScrollBar* bar = Open();
    bar->SetValue(c.start);
    // Setting the start value may broadcast a change itself; only those of the click are to be
    // counted.
    log->Seen.clear();
    Screen().PushClick(Cell(c.cell));
    RunQueued();
    EXPECT_EQ(bar->Value, c.expected);
    // A click that cannot move the value is still reported as a click, but not as a change.
    EXPECT_EQ(log->Count(cmScrollBarChanged), c.start == c.expected ? 0 : 1);
    EXPECT_EQ(log->Count(cmScrollBarClicked), 1);
    delete window;
  }
}

TEST_F(ScrollBarTest, DraggingTheThumbSetsTheValueWhereItIsLetGo) {
  TScrollBar* bar = Open();
  PushDrag(Cell(1), Cell(4));
  RunQueued();
  // Cell 4 is 3 of the 5 steps below the top: 3 * 100 / 5 = 60. The change is broadcast once, not
  // for each cell passed.
  EXPECT_EQ(bar->Value, 60);
  EXPECT_EQ(Column(), "▲▒▒▒■▒▒▼");
  EXPECT_EQ(log->Count(cmScrollBarChanged), 1);
  for (const auto& seen : log->Seen) {
    if (seen.Command == cmScrollBarChanged) {
      EXPECT_EQ(seen.Source, bar);
    }
  }
}

TEST_F(ScrollBarTest, KeysReachTheBarOnlyWithKeyboardHandling) {
  TScrollBar* bar = Open();
  for (std::uint16_t key : {kbPgDn, kbDown, kbDown}) Screen().PushKey(key);
  RunQueued();
  // One page of 10 and two steps of 1.
  EXPECT_EQ(bar->Value, 12);
  Screen().PushKey(kbCtrlPgDn);
  RunQueued();
  EXPECT_EQ(bar->Value, 100);

  delete window;
  bar = Open(sbVertical);
  Screen().PushKey(kbPgDn);
  RunQueued();
  EXPECT_EQ(bar->Value, 0);
}

TEST_F(ScrollBarTest, TheWheelScrollsThreeSteps) {
  TScrollBar* bar = Open();
  Screen().PushWheel(Cell(3), mwDown);
  Screen().PushWheel(Cell(3), mwDown);
  Screen().PushWheel(Cell(3), mwUp);
  RunQueued();
  // 3 + 3 - 3 with an arrow step of 1.
  EXPECT_EQ(bar->Value, 3);
}

TEST_F(ScrollBarTest, AWideRangeStaysWithinItsLimits) {
  TScrollBar* bar = Open();
  const int top = std::numeric_limits<int>::max();
  // The distance between these limits does not fit into an int, so plain int arithmetic for the
  // thumb or a step would overflow. A step of 5 from top - 1 must stop at top.
  bar->SetParams(top - 1, std::numeric_limits<int>::min(), top, top, 5);
  EXPECT_EQ(Column(), "▲▒▒▒▒▒■▼");
  Screen().PushClick(Cell(7));
  Screen().PushKey(kbPgDn);
  RunQueued();
  EXPECT_EQ(bar->Value, top);
  // With a page as large as top, the value goes to 0, then to one above the minimum, and the third
  // page is cut off at the minimum.
  Screen().PushKey(kbPgUp);
  Screen().PushKey(kbPgUp);
  Screen().PushKey(kbPgUp);
  RunQueued();
  EXPECT_EQ(bar->Value, std::numeric_limits<int>::min());
}

TEST_F(ScrollBarTest, AHorizontalBarPointsLeftAndRight) {
  TScrollBar* bar = Open(sbHorizontal | sbHandleKeyboard);
  EXPECT_EQ(Text(hBarLeft, hBarRow, 26), "◄■" + Repeated("▒", 23) + "►");
  Screen().PushKey(kbRight);
  Screen().PushKey(kbEnd);
  Screen().PushKey(kbLeft);
  RunQueued();
  // Right gives 1, End 100 and Left 99.
  EXPECT_EQ(bar->Value, 99);
  Screen().PushClick({hBarLeft, hBarRow});
  RunQueued();
  EXPECT_EQ(bar->Value, 98);
}

}  // namespace
