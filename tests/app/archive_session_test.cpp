// Opening, creating and closing archives the ways a person does: hot keys and
// the file dialog, typed commands, the menu; and what the screen then shows.
#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "command/interpreter.h"
#include "command/pakcommands.h"
#include "command/session.h"
#include "framework/desktop.h"
#include "ui/archivewindows.h"
#include "ui/pakwindow.h"

namespace {

using ArchiveSessionTest = AppTest;

// Nothing is queued after F3 or F2, so the dialog runs out of input, its screen is recorded, and
// it ends as if cancelled. The console then holds just the echo and the cancel line.
TEST_F(ArchiveSessionTest, F3AndF2OpenTheFileDialogAndCancellingSaysSo) {
  struct Case {
    std::uint16_t key;
    std::string verb;
    std::string title;
    std::string cancelled;
  };
  for (const Case& c :
       {Case{kbF3, "OPEN", "Select a pak file to open", "Opening was canceled"},
        Case{kbF2, "CREATE", "Enter a pak file to create", "Creating was canceled"}}) {
    Start();
    // One screen object serves both rounds, since SetUp installs it once. Without this, the second
    // round would also search the screens recorded in the first.
    Screen().DryScreens.clear();
    Screen().PushKey(c.key);
    Run();
    EXPECT_EQ(CommandLines(), (std::vector<std::string>{"Command>" + c.verb, c.cancelled}));
    EXPECT_TRUE(DryScreenShows(c.title)) << c.title;
    EXPECT_EQ(CurrentWindow(), nullptr);
    // Start assigns to app_, which would construct the new program before destroying the old one;
    // the old one has to go first.
    Quit();
  }
}

// The name is typed without folder or extension, yet title and console show the full path the
// dialog hands back. A typed OPEN keeps the name as given.
TEST_F(ArchiveSessionTest, NameTypedIntoTheOpenDialogGetsTheExtensionAndOpens) {
  WriteFile("GAME.PAK", PakBytes({{"MAPS/E1M1.BSP", std::string(1000, 'x')}}));
  Start();
  Screen().PushKey(kbF3);
  Screen().PushText("GAME");
  Screen().PushKey(kbEnter);
  Run();
  ASSERT_NE(CurrentWindow(), nullptr);
  const std::string path = (Folder() / "GAME.PAK").string();
  EXPECT_EQ(CommandLines().at(1), "Opening PAK file " + path);
  EXPECT_EQ(CurrentWindow()->Title, path);
}

// The long name is stored second but listed first, since N sorts before R. Positions follow
// storage: README.TXT starts at 12, behind the file header, and its 1000 bytes put the next member
// at 1012. A line is 74 cells: 56 for the name, 9 each for position and size.
TEST_F(ArchiveSessionTest, WindowRowsShowTheHeaderAndOneLinePerMemberInNameOrder) {
  const std::string longName(56, 'N');
  WriteFile("GAME.PAK", PakBytes({{"README.TXT", std::string(1000, 'r')}, {longName, "abc"}}));
  Start("GAME.PAK");
  // Row 1 is the frame; the header stands on row 2 and the list below it.
  EXPECT_NE(Row(1).find("GAME.PAK"), std::string::npos);
  EXPECT_EQ(RowText(2, 1, 77), PakColumnHeader());
  EXPECT_EQ(RowText(2, 2, 8), "Filename");
  EXPECT_EQ(RowText(2, 59, 8), "Startpos");
  EXPECT_EQ(RowText(2, 71, 4), "Size");
  EXPECT_EQ(RowText(3, 2, 74), longName + "     1012        3");
  EXPECT_EQ(RowText(4, 2, 74), "README.TXT" + std::string(46, ' ') + "       12     1000");
  EXPECT_EQ(RowText(5, 2, 74), std::string(74, ' '));
}

// Rows follow the raw bytes of the names: 0x82 comes before the 0xC3 that begins ü, and that
// before the 0xE4 that begins 中. Positions keep the order of storage, so the member listed first
// has the last one, 12 + 3 + 2 = 17.
TEST_F(ArchiveSessionTest, NamesBeyondAsciiKeepTheColumnsInLine) {
  // é takes two bytes, 中 three, 0x82 is a DOS name's é: each one cell.
  WriteFile("é.PAK", PakBytes({{"ü/ß.txt", "abc"}, {"中文.txt", "de"}, {"\x82T.TXT", "f"}}));
  Start("é.PAK");
  EXPECT_NE(Row(1).find(" é.PAK "), std::string::npos) << Row(1);
  EXPECT_EQ(RowText(3, 2, 74), "éT.TXT" + std::string(50, ' ') + "       17        1");
  EXPECT_EQ(RowText(4, 2, 74), "ü/ß.txt" + std::string(49, ' ') + "       12        3");
  // 中文.txt is six characters, and 48 blanks fill the 56-cell name field only when 中 and 文 count
  // two cells each.
  EXPECT_EQ(RowText(5, 2, 74), "中文.txt" + std::string(48, ' ') + "       15        2");
}

TEST_F(ArchiveSessionTest, OpeningAndClosingSwitchTheCommandGroups) {
  WriteFile("GAME.PAK", PakBytes({}));
  Start();
  ExecuteCommand("OPEN GAME.PAK");
  EXPECT_TRUE(TView::CommandEnabled(cmAddFile));
  EXPECT_TRUE(TView::CommandEnabled(cmExtractFiles));
  EXPECT_FALSE(TView::CommandEnabled(cmNewPak));
  EXPECT_FALSE(TView::CommandEnabled(cmOpenPak));
  ExecuteCommand("CLOSE");
  EXPECT_EQ(CurrentWindow(), nullptr);
  EXPECT_FALSE(TView::CommandEnabled(cmAddFile));
  EXPECT_FALSE(TView::CommandEnabled(cmExtractFiles));
  EXPECT_TRUE(TView::CommandEnabled(cmNewPak));
  EXPECT_TRUE(TView::CommandEnabled(cmOpenPak));
  // With no archive open, CLOSE adds its echo to the console but no "was closed" line.
  ExecuteCommand("CLOSE");
  EXPECT_EQ(CommandLines(),
            (std::vector<std::string>{"Command>OPEN GAME.PAK", "Opening PAK file GAME.PAK",
                                      "Command>CLOSE", "GAME.PAK was closed", "Command>CLOSE"}));
}

// Alt-F3 closes the window without a typed CLOSE. The session must still let go of the archive,
// because CurrentWindow finds the window through the session's current archive.
TEST_F(ArchiveSessionTest, ClosingTheWindowByItsOwnCloseCommandDropsTheReference) {
  WriteFile("GAME.PAK", PakBytes({}));
  Start("GAME.PAK");
  Screen().PushKey(kbAltF3);
  Run();
  EXPECT_EQ(CurrentWindow(), nullptr);
  EXPECT_EQ(CommandLines().back(), "GAME.PAK was closed");
  EXPECT_TRUE(TView::CommandEnabled(cmOpenPak));
  EXPECT_FALSE(TView::CommandEnabled(cmAddFile));
}

// Open is greyed while A.PAK is open, but greying does not stop a typed command, here in lower
// case, from opening B.PAK.
TEST_F(ArchiveSessionTest, SecondTypedOpenMakesANewCurrentWindowAndLeavesTheFirst) {
  WriteFile("A.PAK", PakBytes({{"ONE", "1"}}));
  WriteFile("B.PAK", PakBytes({{"TWO", "22"}}));
  Start("A.PAK");
  TPakWindow* first = CurrentWindow();
  ExecuteCommand("open B.PAK");
  TPakWindow* second = CurrentWindow();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_TRUE(app_->DeskTop->Contains(first));
  // Closing the older window leaves the newer one current: Add and Extract
  // still work on it, and New and Open stay greyed while an archive is open.
  first->Close();
  EXPECT_EQ(CurrentWindow(), second);
  EXPECT_FALSE(TView::CommandEnabled(cmOpenPak));
  EXPECT_FALSE(TView::CommandEnabled(cmNewPak));
  EXPECT_TRUE(TView::CommandEnabled(cmAddFile));
  EXPECT_TRUE(TView::CommandEnabled(cmExtractFiles));
  Quit();
  EXPECT_EQ(ReadFile("A.PAK"), PakBytes({{"ONE", "1"}}));
  EXPECT_EQ(ReadFile("B.PAK"), PakBytes({{"TWO", "22"}}));
}

// The menu groups follow the open archives, whichever closes: here the
// current one, so that the one opened before takes over.
TEST_F(ArchiveSessionTest, ClosingTheCurrentOfTwoArchivesKeepsTheMenusOfAnOpenOne) {
  WriteFile("c1.pak", PakBytes({}));
  WriteFile("c2.pak", PakBytes({}));
  Start();
  ExecuteCommand("OPEN c1.pak");
  ExecuteCommand("OPEN c2.pak");
  // Closes c2.pak, the one opened last; c1.pak becomes current, so the groups must not flip yet.
  ExecuteCommand("CLOSE");
  ASSERT_NE(CurrentWindow(), nullptr);
  EXPECT_EQ(CurrentWindow()->Archive().FileName(), "c1.pak");
  EXPECT_FALSE(TView::CommandEnabled(cmNewPak));
  EXPECT_FALSE(TView::CommandEnabled(cmOpenPak));
  EXPECT_TRUE(TView::CommandEnabled(cmAddFile));
  EXPECT_TRUE(TView::CommandEnabled(cmExtractFiles));
  Screen().PushKey(kbF3);  // greyed: no file dialog
  Run();
  EXPECT_FALSE(DryScreenShows("Select a pak file to open"));
  ExecuteCommand("CLOSE");
  EXPECT_TRUE(TView::CommandEnabled(cmNewPak));
  EXPECT_TRUE(TView::CommandEnabled(cmOpenPak));
  EXPECT_FALSE(TView::CommandEnabled(cmAddFile));
  EXPECT_FALSE(TView::CommandEnabled(cmExtractFiles));
}

TEST_F(ArchiveSessionTest, AltOShowsTheConsoleInFrontAndHidesItAgain) {
  WriteFile("GAME.PAK", PakBytes({}));
  Start("GAME.PAK");
  Screen().PushKey(kbAltO);
  Run();
  ASSERT_TRUE(app_->Console->GetState(sfVisible));
  EXPECT_TRUE(app_->Console->GetState(sfSelected));
  // The console covers desktop rows 12 to 22, that is screen rows 13 to 23.
  EXPECT_NE(Row(13).find("console"), std::string::npos);
  EXPECT_NE(Row(14).find(app_->Console->Terminal->Line(0)), std::string::npos);
  Screen().PushKey(kbAltO);
  Run();
  EXPECT_FALSE(app_->Console->GetState(sfVisible));
  EXPECT_EQ(Row(13).find("console"), std::string::npos);
}

TEST_F(ArchiveSessionTest, OutputWrittenWhileTheConsoleIsHiddenShowsWhenItIsShown) {
  Start();
  ExecuteCommand("INFO");
  Screen().PushKey(kbAltO);
  Run();
  // The console shows its last lines: the echo of INFO is the newest.
  bool shown = false;
  // Rows 14 to 22 are the text rows between the frame rows 13 and 23. The echo's row depends on
  // how many lines came before it, so its exact place is not checked.
  for (int y = 14; y < 23; ++y) shown = shown || Row(y).find("Command>INFO") != std::string::npos;
  EXPECT_TRUE(shown);
}

TEST_F(ArchiveSessionTest, F9RunsTheTypedCommandAsIfTyped) {
  Start();
  Screen().PushKey(kbF9);
  Screen().PushText("info now");
  Screen().PushKey(kbEnter);
  Run();
  // The echo keeps the text as typed, lower case and extra word included, and INFO adds no console
  // line of its own.
  EXPECT_EQ(CommandLines(), std::vector<std::string>{"Command>info now"});
}

TEST_F(ArchiveSessionTest, F9CancelledRunsNothing) {
  Start();
  Screen().PushKey(kbF9);
  Screen().PushText("INFO");
  Screen().PushKey(kbEsc);
  Run();
  EXPECT_TRUE(CommandLines().empty());
}

TEST_F(ArchiveSessionTest, AboutShowsThreeCentredLines) {
  Start();
  ExecuteCommand("ABOUT");
  // ABOUT shows a modal box, which finds no input, is recorded once and ends. That happens inside
  // ExecuteCommand, so no Run is needed.
  ASSERT_EQ(DryCount(), 1);
  const auto& rows = Screen().DryScreens[0];
  const std::vector<std::string> lines{"pakdesk 1.0", "a text-mode PAK archive tool.",
                                       "see the README file"};
  // The box is 40 columns wide and centred: columns 20 to 59; its text area
  // runs from column 23 to 57.
  for (const std::string& line : lines) {
    bool found = false;
    for (const std::string& row : rows) {
      const int at = ColumnIn(row, line);
      if (at < 0) continue;
      found = true;
      const int left = at - 23;
      // The texts are ASCII, so size() is also their width. An odd number of spare columns cannot
      // be split evenly: 11 characters placed at column 34 would give left 11 and right 57 - 45 =
      // 12, which passes.
      const int right = 57 - (at + static_cast<int>(line.size()));
      EXPECT_LE(std::abs(left - right), 1) << line;
    }
    EXPECT_TRUE(found) << line;
  }
  EXPECT_TRUE(DryScreenShows("Information"));
  EXPECT_TRUE(DryScreenShows("OK"));
}

TEST_F(ArchiveSessionTest, AltXQuitsAndTheArchiveIsWrittenBack) {
  WriteFile("GAME.PAK", PakBytes({{"A", "a"}}));
  Start("GAME.PAK");
  Screen().PushKey(kbAltX);
  Screen().PushKey(kbAltO);  // never read: the loop has ended
  Run();
  // A key left in the queue shows that Alt-X ended the loop; had the loop merely run dry, the
  // queue would be empty.
  EXPECT_FALSE(Screen().QueueEmpty());
  EXPECT_EQ(CommandLines().back(), "Command>QUIT");
  Quit();
  EXPECT_EQ(ReadFile("GAME.PAK"), PakBytes({{"A", "a"}}));
}

TEST_F(ArchiveSessionTest, AddAndExtractAreGreyedAndSilentWhileNoArchiveIsOpen) {
  Start();
  Screen().PushKey(kbF4);
  Run();
  EXPECT_TRUE(CommandLines().empty());
  // The Pak menu, opened with Alt-P, shows Add in the disabled colour.
  Screen().PushKey(kbAltP);
  Run();
  const int menuShown = DryScreenWith("Console");
  ASSERT_GE(menuShown, 0);
  const auto& rows = Screen().DryScreens[menuShown];
  // The same index fits both lists because NoteRanDry adds to both and this test clears neither.
  const auto& attrs = Screen().DryAttrs[menuShown];
  int addRow = -1;
  int consoleRow = -1;
  for (int y = 0; y < 25; ++y) {
    if (rows[y].find("Add") != std::string::npos) addRow = y;
    if (rows[y].find("Console") != std::string::npos) consoleRow = y;
  }
  ASSERT_GE(addRow, 0);
  ASSERT_GE(consoleRow, 0);
  const auto attrOf = [&](int y, const std::string& text) {
    return attrs[static_cast<std::size_t>(y * 80 + ColumnIn(rows[y], text))];
  };
  // attrOf reads the first cell of its text. Leaving out the C keeps a highlight on that letter
  // alone from passing for the difference between enabled and disabled.
  EXPECT_NE(attrOf(addRow, "Add"), attrOf(consoleRow, "onsole"));
}

}  // namespace

namespace {

class OpenAgainTest : public AppTest {
 protected:
  // Two empty archives and a file to add to each.
  static void WriteTwoArchivesAndTwoFiles() {
    WriteFile("A.PAK", PakBytes({}));
    WriteFile("B.PAK", PakBytes({}));
    WriteFile("X.TXT", "x");
    WriteFile("Y.TXT", "yy");
  }
};

// A.PAK and ./A.PAK differ as text but name one file, which OPEN has to notice. The adds before
// and after the repeated OPEN must land in one archive, in order.
TEST_F(OpenAgainTest, OpeningAnArchiveThatIsOpenMakesItsWindowCurrentInsteadOfASecondOne) {
  WriteTwoArchivesAndTwoFiles();
  Start("A.PAK");
  TPakWindow* first = CurrentWindow();
  ExecuteCommand("OPEN B.PAK");
  ExecuteCommand("OPEN ./A.PAK");
  EXPECT_EQ(CurrentWindow(), first);
  EXPECT_TRUE(first->GetState(sfSelected));
  ExecuteCommand("ADD X.TXT");
  ExecuteCommand("OPEN A.PAK");
  ExecuteCommand("ADD Y.TXT");
  Quit();
  // Both members are in the directory: no second archive object wrote over it.
  EXPECT_EQ(ReadFile("A.PAK"), PakBytes({{"X.TXT", "x"}, {"Y.TXT", "yy"}}));
}

// Selecting a window makes its archive current, so X.TXT goes into A.PAK although B.PAK was opened
// last. The files at the end show that neither add reached the other archive.
TEST_F(OpenAgainTest, TheWindowTheUserTurnsToHoldsTheArchiveThatAddWorksOn) {
  WriteTwoArchivesAndTwoFiles();
  Start("A.PAK");
  TPakWindow* first = CurrentWindow();
  ExecuteCommand("OPEN B.PAK");
  TPakWindow* second = CurrentWindow();
  first->Select();  // as a click on it does
  EXPECT_EQ(CurrentWindow(), first);
  ExecuteCommand("ADD X.TXT");
  // Closing the window in front turns to the one behind it.
  first->Close();
  EXPECT_EQ(CurrentWindow(), second);
  EXPECT_TRUE(TView::CommandEnabled(cmAddFile));
  ExecuteCommand("ADD Y.TXT");
  Quit();
  EXPECT_EQ(ReadFile("A.PAK"), PakBytes({{"X.TXT", "x"}}));
  EXPECT_EQ(ReadFile("B.PAK"), PakBytes({{"Y.TXT", "yy"}}));
}

// BAD.PAK exists but is no archive, so OPEN fails while A.PAK is current. Neither the current
// window nor the enabled Add may change.
TEST_F(OpenAgainTest, AFailedOpenLeavesTheCurrentWindowCurrent) {
  WriteFile("A.PAK", PakBytes({}));
  WriteFile("BAD.PAK", "not an archive");
  Start("A.PAK");
  TPakWindow* current = CurrentWindow();
  ExecuteCommand("OPEN BAD.PAK");
  EXPECT_EQ(CurrentWindow(), current);
  EXPECT_TRUE(TView::CommandEnabled(cmAddFile));
}

}  // namespace
