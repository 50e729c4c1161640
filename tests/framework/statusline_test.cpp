// The status line: its keys drawn and greyed, keys turned into commands only
// while enabled (and before the menu bar sees them), clicks, help contexts.
#include "framework/statusline.h"

#include <gtest/gtest.h>
#include <vector>

#include "framework/desktop.h"
#include "framework/menu.h"
#include "framework/palette.h"
#include "framework/window.h"
#include "support/headless_fixture.h"

namespace {

constexpr std::uint16_t cmExitApp = 115, cmAdd = 108, cmExtract = 109, cmHelp2 = 120;

// The status line of the archive program: a visible Alt-X before the standard
// keys, a visible F4 key, and for help contexts from 10 on a different line.
class TStatusApp : public TApplication {
 public:
  TStatusApp() { InitProgram(); }
  void InitStatusLine() override {
    TRect r = GetExtent();
    r.A.Y = r.B.Y - 1;
    StatusLine = new TStatusLine(
        r,
        NewStatusDef(0, 9,
                     NewStatusKey("~Alt-X~ Exit", kbAltX, cmExitApp,
                                  NewStatusKey("~F4~ Add", kbF4, cmAdd, StdStatusKeys())),
                     NewStatusDef(10, 0xFFFF, NewStatusKey("~F1~ Other", kbF1, cmHelp2, nullptr))));
  }
  void InitMenuBar() override {
    MenuBar = new TMenuBar(
        TRect(0, 0, TScreen::Width(), 1),
        NewMenu(NewSubMenu("~P~ak", hcNoContext,
                           NewMenu(NewItem("E~x~tract", "F5", kbF5, cmExtract, hcNoContext)))));
  }
  void HandleEvent(TEvent& e) override {
    TApplication::HandleEvent(e);
    if (e.What == evCommand) {
      Commands.push_back(e.Message.Command);
      ClearEvent(e);
    }
  }
  std::vector<std::uint16_t> Commands;
};

class StatusLineTest : public HeadlessScreenTest {
 protected:
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    app = std::make_unique<TStatusApp>();
    app->Redraw();
  }
  void TearDown() override {
    app.reset();
    HeadlessScreenTest::TearDown();
  }
  void RunQueued() { app->Run(); }
  std::unique_ptr<TStatusApp> app;
};

TEST_F(StatusLineTest, DrawsTheVisibleKeysAndGreysDisabledOnes) {
  EXPECT_EQ(RowText(24, 0, 22), " Alt-X Exit  F4 Add   ") << Dump();
  EXPECT_EQ(Attr(14, 24), static_cast<std::uint8_t>(CAppColor[3])) << "hot key colour";
  EXPECT_EQ(Attr(17, 24), static_cast<std::uint8_t>(CAppColor[1]));
  TView::DisableCommand(cmAdd);
  app->Idle();
  EXPECT_EQ(Attr(14, 24), static_cast<std::uint8_t>(CAppColor[2])) << "greyed, hot key included";
  EXPECT_EQ(Attr(17, 24), static_cast<std::uint8_t>(CAppColor[2]));
}

TEST_F(StatusLineTest, KeysBecomeCommandsOnlyWhileEnabledAndTheFirstMatchWins) {
  Screen().PushKey(kbAltX);  // the visible Alt-X, not the standard one
  Screen().PushKey(kbF4);
  RunQueued();
  EXPECT_EQ(app->Commands, (std::vector<std::uint16_t>{cmExitApp, cmAdd}));

  app->Commands.clear();
  TView::DisableCommands({cmAdd, cmExitApp});
  Screen().PushKey(kbF4);    // nothing: disabled
  Screen().PushKey(kbAltX);  // falls through to the standard key: cmQuit ends the loop
  Screen().PushKey(kbF4);
  RunQueued();
  EXPECT_TRUE(app->Commands.empty());
  EXPECT_FALSE(Screen().QueueEmpty()) << "cmQuit ended the run";
  EXPECT_EQ(Screen().RanDryCount(), 1);
}

TEST_F(StatusLineTest, SeesKeysBeforeTheMenuBar) {
  // F5 is the standard zoom key and the menu's Extract key.
  Screen().PushKey(kbF5);
  RunQueued();
  EXPECT_EQ(app->Commands, (std::vector<std::uint16_t>{cmExtract}))
      << "no zoomable window: the menu's";
  app->Commands.clear();
  auto* window = new TWindow(TRect(5, 5, 40, 15), "Zoomable", 1);
  app->InsertWindow(window);
  Screen().PushKey(kbF5);
  RunQueued();
  EXPECT_TRUE(app->Commands.empty()) << "the window took cmZoom";
  EXPECT_EQ(window->GetBounds(), TProgram::DeskTop->GetExtent());
}

TEST_F(StatusLineTest, AClickOnAKeySendsItsCommandUnlessDisabled) {
  Screen().PushClick({3, 24});
  Screen().PushClick({15, 24});
  Screen().PushClick({40, 24});  // on no key
  RunQueued();
  EXPECT_EQ(app->Commands, (std::vector<std::uint16_t>{cmExitApp, cmAdd}));
  app->Commands.clear();
  TView::DisableCommand(cmAdd);
  Screen().PushClick({15, 24});
  RunQueued();
  EXPECT_TRUE(app->Commands.empty());
}

TEST_F(StatusLineTest, TheHelpContextOfTheFocusedViewChoosesTheDefinition) {
  auto* window = new TWindow(TRect(5, 5, 40, 15), "Help", 1);
  window->HelpCtx = 20;
  app->InsertWindow(window);
  app->Idle();
  EXPECT_EQ(RowText(24, 0, 10), " F1 Other ") << Dump();
  Screen().PushKey(kbF1);
  Screen().PushKey(kbF4);  // not in this definition
  RunQueued();
  EXPECT_EQ(app->Commands, (std::vector<std::uint16_t>{cmHelp2}));
  delete window;
  app->Idle();
  EXPECT_EQ(RowText(24, 0, 12), " Alt-X Exit ");
}

}  // namespace
