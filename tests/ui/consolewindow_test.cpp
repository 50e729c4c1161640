// The console window: the standard text output lands in its terminal while it
// exists, and goes back to the process's output when it is gone.
#include "ui/consolewindow.h"

#include <gtest/gtest.h>
#include <iostream>
#include <sstream>

#include "app/app_fixture.h"
#include "framework/desktop.h"
#include "framework/scrollbar.h"
#include "ops/unscramble.h"

namespace {

using ConsoleWindowTest = AppTest;

// TRect's right and bottom edges are exclusive, so the window is 80 by 11 and its terminal 78 by
// 9. The vertical bar is one column on the right frame, the horizontal bar one row on the bottom
// frame.
TEST_F(ConsoleWindowTest, BoundsScrollBarsAndTheTerminalOnTheInterior) {
  TPakApp& app = Start();
  TConsoleWindow* console = app.Console;
  EXPECT_EQ(console->GetBounds(), TRect(0, 12, 80, 23));
  EXPECT_EQ(console->Title, "console");
  EXPECT_EQ(console->Flags, 0);
  EXPECT_FALSE(console->GetState(sfShadow));
  EXPECT_EQ(console->Terminal->GetBounds(), TRect(1, 1, 79, 10));
  ASSERT_NE(console->Terminal->VScrollBar, nullptr);
  ASSERT_NE(console->Terminal->HScrollBar, nullptr);
  EXPECT_EQ(console->Terminal->VScrollBar->GetBounds(), TRect(79, 1, 80, 10));
  EXPECT_EQ(console->Terminal->HScrollBar->GetBounds(), TRect(2, 10, 78, 11));
}

TEST_F(ConsoleWindowTest, OutputGoesToTheTerminalUntilTheWindowIsDestroyed) {
  std::ostringstream process;
  // The test's own buffer goes in before Start, so it stands for the process's output that the
  // window must give back.
  std::streambuf* original = std::cout.rdbuf(process.rdbuf());
  {
    Start();
    std::cout << "into the console\r\n";
    EXPECT_EQ(ConsoleLines().back(), "into the console");
    Quit();
  }
  // Written after Quit, so it lands in the test's buffer. The earlier line must be missing there,
  // as the terminal took it.
  std::cout << "after\r\n";
  std::cout.rdbuf(original);
  EXPECT_EQ(process.str(), "after\r\n");
}

TEST_F(ConsoleWindowTest, LongLinesAreReachedWithTheHorizontalScrollBar) {
  TPakApp& app = Start();
  app.Console->Show();
  std::cout << std::string(100, 'a') + "END\r\n" << std::flush;
  TScrollBar* bar = app.Console->Terminal->HScrollBar;
  // The line is 100 + 3 = 103 characters and 78 fit, so the bar must reach at least 25 for END to
  // come into view.
  EXPECT_GE(bar->Max, 103 - 78);
  bar->SetValue(bar->Max);
  // The window starts on screen row 13 and its frame takes one row; subtracting Delta.Y turns the
  // last line's number into a visible row.
  EXPECT_NE(Row(13 + 1 + app.Console->Terminal->LineCount() - 1 - app.Console->Terminal->Delta.Y)
                .find("END"),
            std::string::npos);
}

TEST_F(ConsoleWindowTest, AFullBufferDropsTheOldestLines) {
  TPakApp& app = Start();
  // About 92,000 characters in all, enough to push out the banner written at the start.
  for (int i = 0; i < 3000; ++i) std::cout << "line " << i << std::string(20, '.') << "\r\n";
  std::cout.flush();
  TTerminal* terminal = app.Console->Terminal;
  EXPECT_LT(terminal->LineCount(), 3000);
  EXPECT_NE(terminal->Line(0), BannerText());
  EXPECT_EQ(terminal->Line(terminal->LineCount() - 1), "line 2999" + std::string(20, '.'));
}

TEST_F(ConsoleWindowTest, KeepsItsPlaceAlongTheBottomAndItsNewestLinesAcrossTerminalResizes) {
  TPakApp& app = Start();
  TConsoleWindow* console = app.Console;
  console->Show();
  for (int i = 0; i < 30; ++i) std::cout << "line " << i << "\r\n";
  std::cout.flush();
  for (const TPoint size : {TPoint{60, 20}, TPoint{100, 30}, TPoint{80, 25}}) {
    Screen().Resize(size.X, size.Y);
    Run();
    const int desktopHeight = size.Y - 2;
    EXPECT_EQ(console->GetBounds(), TRect(0, desktopHeight - 11, size.X, desktopHeight));
    // The bottom frame is on screen row size.Y - 2. The newest text is expected two rows above it,
    // since the output ends with a line end.
    EXPECT_EQ(RowText(size.Y - 4, 1, 7), "line 29") << size.X << "x" << size.Y;
  }
}

}  // namespace
