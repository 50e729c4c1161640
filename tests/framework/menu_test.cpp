// Menus on the headless screen: the bar, pull-down boxes opened by F10, Alt
// and the mouse, hot keys from anywhere, greyed items, the remembered item,
// key texts changed at run time and submenus.
#include "framework/menu.h"

#include <gtest/gtest.h>
#include <vector>

#include "dialog_fixture.h"
#include "framework/palette.h"
#include "framework/window.h"
#include "support/headless_fixture.h"

namespace {

constexpr std::uint16_t cmNew = 100, cmOpen = 101, cmExit = 102, cmCopy = 103, cmDeep = 104;

// An application with a File and an Edit menu that logs the commands reaching it.
class TMenuApp : public TApplication {
 public:
  TMenuApp() { InitProgram(); }
  void InitMenuBar() override {
    MenuBar = new TMenuBar(
        TRect(0, 0, TScreen::Width(), 1),
        NewMenu(NewSubMenu(
            "~F~ile", hcNoContext,
            NewMenu(
                NewItem("~N~ew", "F2", kbF2, cmNew, hcNoContext,
                        NewItem("~O~pen", "F3", kbF3, cmOpen, hcNoContext,
                                NewLine(NewItem("E~x~it", "Alt-X", kbAltX, cmExit, hcNoContext))))),
            NewSubMenu("~E~dit", hcNoContext,
                       NewMenu(NewItem("~C~opy", "", kbNoKey, cmCopy, hcNoContext,
                                       NewSubMenu("~S~ub", hcNoContext,
                                                  NewMenu(NewItem("~D~eep", "", kbNoKey, cmDeep,
                                                                  hcNoContext))))),
                       nullptr))));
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

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto screen = std::make_unique<TCheckpointScreen>();
    screen_ = screen.get();
    TScreen::Install(std::move(screen));
    app = std::make_unique<TMenuApp>();
    app->Redraw();
  }
  void TearDown() override {
    app.reset();
    TScreen::Uninstall();
  }
  std::string Row(int y) {
    TScreen::Flush(true);
    return screen_->Row(y);
  }
  std::string RowText(int y, int x, int width) {
    TScreen::Flush(true);
    return screen_->RowText(y, x, width);
  }
  std::string Dump() {
    TScreen::Flush(true);
    return ScreenDump(*screen_);
  }
  // Runs fn when the loop asks for the next event after those queued so far.
  void Checkpoint(std::function<void()> fn) {
    ++expected;
    screen_->PushCheckpoint([this, fn = std::move(fn)] {
      ++reached;
      fn();
    });
  }
  void Keys(std::initializer_list<std::uint16_t> keys) {
    for (auto k : keys) screen_->PushKey(k);
  }
  void Run() {
    app->Run();
    EXPECT_EQ(reached, expected) << "every checkpoint ran";
  }

  TCheckpointScreen* screen_ = nullptr;
  std::unique_ptr<TMenuApp> app;
  int expected = 0;
  int reached = 0;
};

TEST_F(MenuTest, TheBarShowsTheTitlesAndF10DownOpensTheFirstBox) {
  EXPECT_EQ(RowText(0, 0, 13), "  File  Edit ") << Dump();
  EXPECT_EQ(static_cast<std::uint8_t>(screen_->AttrAt(2, 0)),
            static_cast<std::uint8_t>(CAppColor[3]))
      << "the hot-key letter";
  Keys({kbF10, kbDown});
  Checkpoint([&] {
    EXPECT_EQ(RowText(1, 0, 17), " ┌─────────────┐ ") << Dump();
    EXPECT_EQ(RowText(2, 0, 17), " │ New      F2 │ ");
    EXPECT_EQ(RowText(4, 0, 17), " ├─────────────┤ ");
    EXPECT_EQ(RowText(5, 0, 17), " │ Exit  Alt-X │ ");
    EXPECT_EQ(screen_->AttrAt(5, 2), static_cast<std::uint8_t>(CAppColor[4]))
        << "the first item is selected";
  });
  Keys({kbDown, kbDown, kbEnter});  // Open, then Exit across the separator
  Run();
  EXPECT_EQ(app->Commands, (std::vector<std::uint16_t>{cmExit}));
  EXPECT_EQ(RowText(2, 0, 5), "░░░░░") << "the box is gone";
}

TEST_F(MenuTest, AltLetterOpensItsMenuAndEachMenuRemembersItsLastItem) {
  Keys({kbAltF, kbEnter});          // New
  Keys({kbAltF, kbDown, kbEnter});  // Open
  Keys({kbAltF, kbEnter});          // Open again: the box starts at the item chosen last
  Keys({kbAltE, 'c'});              // a letter chooses inside the open box
  Run();
  EXPECT_EQ(app->Commands, (std::vector<std::uint16_t>{cmNew, cmOpen, cmOpen, cmCopy}));
}

TEST_F(MenuTest, EscClosesTheBoxFirstAndThenTheBar) {
  Keys({kbF10, kbDown, kbEsc});
  Checkpoint([&] { EXPECT_EQ(RowText(2, 0, 5), "░░░░░") << Dump(); });
  Keys({'z'});  // no item: the box does not open again by itself
  Checkpoint([&] { EXPECT_EQ(RowText(2, 0, 5), "░░░░░") << Dump(); });
  Keys({kbRight, kbDown});  // the bar is still active: Edit opens
  Checkpoint([&] { EXPECT_NE(Row(2).find("Copy"), std::string::npos) << Dump(); });
  Keys({kbEsc, kbEsc, kbF2});  // out of the menu: F2 is the New item's key again
  Run();
  EXPECT_EQ(app->Commands, (std::vector<std::uint16_t>{cmNew}));
}

TEST_F(MenuTest, DisabledItemsAreGreyedAndNeitherKeysNorClicksFireThem) {
  TView::DisableCommand(cmOpen);
  app->Idle();  // the command set change reaches the menus
  Keys({kbF3, kbAltF});
  Checkpoint([&] {
    EXPECT_EQ(screen_->AttrAt(5, 3), static_cast<std::uint8_t>(CAppColor[2])) << "greyed" << Dump();
    EXPECT_EQ(screen_->AttrAt(5, 2), static_cast<std::uint8_t>(CAppColor[4]));
  });
  Keys({kbDown, kbEnter, 'o'});
  screen_->PushClick({4, 3});
  Keys({kbEsc, kbEsc});
  Run();
  EXPECT_TRUE(app->Commands.empty());

  TView::EnableCommand(cmOpen);
  app->Idle();
  Keys({kbF3});
  Run();
  EXPECT_EQ(app->Commands, (std::vector<std::uint16_t>{cmOpen}));
}

TEST_F(MenuTest, ItemKeysFireTheirCommandsFromAnywhere) {
  Keys({kbF2, kbF3, kbAltX, kbF2});
  Run();
  EXPECT_EQ(app->Commands, (std::vector<std::uint16_t>{cmNew, cmOpen}))
      << "the status line sees Alt-X first: its cmQuit ends the loop, not the menu's Exit";
  EXPECT_FALSE(screen_->QueueEmpty());
}

TEST_F(MenuTest, TheMouseOpensAMenuByItsTitleAndChoosesAnItem) {
  screen_->PushClick({2, 0});  // "File"
  Checkpoint([&] { EXPECT_NE(Row(3).find("Open"), std::string::npos) << Dump(); });
  screen_->PushClick({5, 3});    // "Open"
  screen_->PushClick({9, 0});    // "Edit"
  screen_->PushClick({40, 12});  // outside: closes it
  Run();
  EXPECT_EQ(app->Commands, (std::vector<std::uint16_t>{cmOpen}));
  EXPECT_EQ(RowText(2, 0, 5), "░░░░░") << Dump();
}

TEST_F(MenuTest, SubmenusOpenInsideTheirBox) {
  Keys({kbAltE, kbDown, kbEnter});
  Checkpoint([&] {
    EXPECT_EQ(RowText(5, 8, 10), " │ Deep │ ") << "below its item, inside the box" << Dump();
  });
  Keys({kbEnter});
  Run();
  EXPECT_EQ(app->Commands, (std::vector<std::uint16_t>{cmDeep}));
}

TEST_F(MenuTest, AnItemsKeyTextCanChangeWhileTheProgramRuns) {
  TMenuItem* exit = FindMenuItem(TProgram::MenuBar->Menu, cmExit);
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->Name, "E~x~it");
  EXPECT_EQ(FindMenuItem(TProgram::MenuBar->Menu, cmDeep)->Name, "~D~eep")
      << "found inside a submenu";
  EXPECT_EQ(FindMenuItem(TProgram::MenuBar->Menu, 999), nullptr);
  exit->Param = "√";
  Keys({kbAltF});
  Checkpoint([&] { EXPECT_EQ(RowText(5, 0, 14), " │ Exit   √ │ ") << Dump(); });
  Keys({kbEsc});
  Run();
}

}  // namespace

TEST_F(MenuTest, TheStatusLinesKeysMeanTheSameWhileTheBarIsHighlighted) {
  auto* window = new TWindow(TRect(10, 5, 40, 15), "Zoomable", 1);
  app->InsertWindow(window);
  Keys({kbAltF, kbEsc, kbF5});  // the box closed, the bar still highlighted
  Checkpoint(
      [&] { EXPECT_EQ(window->GetBounds(), TProgram::DeskTop->GetExtent()) << "F5 zoomed"; });
  Keys({kbF10, kbDown, kbF5});  // inside an open box too
  Checkpoint([&] { EXPECT_EQ(window->GetBounds(), TRect(10, 5, 40, 15)) << "F5 zoomed back"; });
  Keys({kbF2});  // the menus closed on the way: F2 is the New item's key again
  Run();
  EXPECT_EQ(app->Commands, (std::vector<std::uint16_t>{cmNew}));
}
