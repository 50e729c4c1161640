// The menu bar, its drop-down menus and the status line as they stand on the screen.
#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "command/pakcommands.h"
#include "command/session.h"
#include "ui/archivewindows.h"

namespace {

using MenusTest = AppTest;

TEST_F(MenusTest, BarAndStatusLineRows) {
  Start();
  Run();
  // The width counts screen cells, not bytes: these 26 characters take 28 bytes in UTF-8, since ≡
  // alone takes three.
  EXPECT_EQ(RowText(0, 0, 26), "  ≡  File  Pak  CMD  List ");
  EXPECT_EQ(RowText(24, 0, 12), " Alt-X Exit ");
}

TEST_F(MenusTest, EachMenuShowsItsItemsWithTheirKeyTexts) {
  struct Case {
    std::uint16_t key;
    std::vector<std::pair<std::string, std::string>> items;  // item text, key text
  };
  const std::vector<Case> cases{
      {kbAltF, {{"New", "F2"}, {"Open", "F3"}, {"Close", ""}, {"Exit", "Alt-X"}}},
      {kbAltP,
       {{"Add", "F4"},
        {"Extract", "F5"},
        {"Verify...", ""},
        {"Undo", "Alt-Bksp"},
        {"Redo", ""},
        {"Console", "Alt-O"}}},
      {kbAltC,
       {{"Process command file", "F8"}, {"Process command", "F9"}, {"Record CMD file", ""}}},
      {kbAltL,
       {{"View member", "Enter"},
        {"Mark or unmark", "Ins"},
        {"Mark by pattern", "+"},
        {"Clear marks", "-"},
        {"Filter", "Ctrl-F"},
        {"Sort by name", "Ctrl-F3"},
        {"Sort by size", "Ctrl-F4"},
        {"Sort by position", "Ctrl-F6"},
        {"Sort in disk order", "Ctrl-F7"},
        {"Folder view", "Ctrl-T"},
        {"Hex dump (viewer)", "H"}}},
  };
  Start();
  for (const Case& c : cases) {
    // One application serves all four menus, so the screens kept from the previous menu go first;
    // otherwise a match could come from an older one.
    Screen().DryScreens.clear();
    Screen().PushKey(c.key);
    Run();
    // The menu's last item picks the screen, and the assertion below guards the index before it is
    // used.
    const int shown = DryScreenWith(c.items.back().first);
    ASSERT_GE(shown, 0) << c.items.back().first;
    const auto& rows = Screen().DryScreens[shown];
    int previousRow = 0;
    for (const auto& [item, keyText] : c.items) {
      int row = -1;
      // The search starts below the previous item's row, which proves the order and keeps similar
      // texts apart: " Process command " also occurs in the row of "Process command file", but
      // that row is already passed. Row 0, the menu bar, is never searched.
      for (int y = previousRow + 1; y < 25 && row < 0; ++y) {
        if (rows[y].find(" " + item + " ") != std::string::npos) row = y;
      }
      ASSERT_GT(row, previousRow) << item;
      // An item listed without a key text is checked for its place alone.
      if (!keyText.empty()) {
        EXPECT_NE(rows[row].find(keyText), std::string::npos) << item;
      }
      previousRow = row;
    }
  }
}

TEST_F(MenusTest, F1AndTheSystemMenusKeysItemShowTheKeysOfTheFocusedWindow) {
  Start();
  Screen().PushKey(kbF1);
  Run();
  EXPECT_TRUE(DryScreenShows("F8 run script")) << "the program's keys with no window open";
  WriteFile("G.PAK", PakBytes({{"a.txt", "alpha"}}));
  Screen().PushKey(kbEsc);
  Run();
  app_.reset();
  Start("G.PAK");
  // Only screens of the second application, with the archive open, may satisfy the checks below.
  Screen().DryScreens.clear();
  Screen().PushKey(kbF10);
  // One Down and Enter choose About, as the next test shows; the second Down moves on to the keys
  // item.
  Screen().PushKey(kbDown);
  Screen().PushKey(kbDown);
  Screen().PushKey(kbEnter);
  Run();
  EXPECT_TRUE(DryScreenShows("Ins, Space, right click mark or unmark"))
      << "the archive window's keys";
  // Esc leaves the keys box, Enter views the archive's one member, and F1 then asks for help with
  // the viewer focused.
  Screen().PushKey(kbEsc);
  Screen().PushKey(kbEnter);
  Screen().PushKey(kbF1);
  Run();
  EXPECT_TRUE(DryScreenShows("H  hex dump on or off")) << "the viewer's keys";
}

TEST_F(MenusTest, SystemMenuOffersAbout) {
  Start();
  Screen().PushKey(kbF10);
  Screen().PushKey(kbDown);
  Screen().PushKey(kbEnter);
  Run();
  EXPECT_EQ(CommandLines(), std::vector<std::string>{"Command>ABOUT"});
}

// The menu says "Extract F5": the archive window once took F5 as zoom.
TEST_F(MenusTest, F5ExtractsWhileAnArchiveIsOpenAndZoomsOtherwise) {
  WriteFile("G.PAK", PakBytes({}));
  Start("G.PAK");
  Screen().PushKey(kbF5);
  Run();
  EXPECT_EQ(CommandLines().at(2), "Command>EXTRACT");
  EXPECT_TRUE(DryScreenShows("Extract files"));
  ExecuteCommand("CLOSE");
  // Counted after CLOSE, so that its own lines do not hide one added by F5.
  const std::size_t lines = CommandLines().size();
  Screen().PushKey(kbF5);
  Run();
  EXPECT_EQ(CommandLines().size(), lines) << "nothing to extract from";
}

}  // namespace
