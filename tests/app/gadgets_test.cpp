// The status gadgets: the recording indicator on the menu bar row and free
// memory on the status line row, refreshed when the loop is idle.
#include "app/gadgets.h"

#include <gtest/gtest.h>
#include <string>

#include "app/app_fixture.h"
#include "command/interpreter.h"
#include "command/session.h"
#include "framework/menu.h"

namespace {

using GadgetsTest = AppTest;

TEST_F(GadgetsTest, IndicatorShowsFromTheNextIdleMomentWhileRecording) {
  Start();
  Run();
  const std::string blanks(22, ' ');
  EXPECT_EQ(RowText(0, 57, 22), blanks);
  ExecuteCommand("REC");
  EXPECT_EQ(RowText(0, 57, 22), blanks);  // not before the loop is idle
  Run();
  EXPECT_EQ(RowText(0, 57, 22), "Script recording is on");
  EXPECT_EQ(RowText(0, 79, 1), " ");
  ExecuteCommand("REC S.CMD");
  Run();
  EXPECT_EQ(RowText(0, 57, 22), blanks);
  // Blanks in the menu bar's normal colour, as the bar's own empty cells.
  EXPECT_EQ(Screen().AttrAt(60, 0), Screen().AttrAt(50, 0));
}

TEST_F(GadgetsTest, IndicatorStillShowsWhileACommandLineScriptRuns) {
  WriteFile("job.cmd", "REC\r\n");
  Start("/F=job.cmd");
  EXPECT_EQ(RowText(0, 57, 22), "Script recording is on");
  ExecuteCommand("REC S.CMD");
  Run();
  EXPECT_EQ(RowText(0, 57, 22), std::string(22, ' '));
}

TEST_F(GadgetsTest, FreeMemoryIsRightAlignedAndFollowsTheHeap) {
  TPakApp& app = Start();
  Run();
  const std::string shown = RowText(24, 70, 9);
  const std::string amount = std::to_string(app.FreeMemView->OldMem);
  ASSERT_LE(amount.size(), shown.size());
  EXPECT_EQ(shown, std::string(shown.size() - amount.size(), ' ') + amount);
  EXPECT_EQ(RowText(24, 79, 1), " ");
  // An amount that differs from the one shown is redrawn.
  app.FreeMemView->OldMem = -1;
  app.FreeMemView->Update();
  EXPECT_GE(app.FreeMemView->OldMem, 0);
  EXPECT_EQ(std::stoll(RowText(24, 70, 9)), app.FreeMemView->OldMem);
}

}  // namespace
