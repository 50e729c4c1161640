// The archive window: its column header, its list lines, and what opening and
// closing it does to the file, the console and the commands.
#include "ui/pakwindow.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/resource.h>

#include "app/app_fixture.h"
#include "command/interpreter.h"
#include "command/pakcommands.h"
#include "command/session.h"
#include "ui/archivewindows.h"

namespace {

TEST(OverlayTextTest, WritesInsideTheFieldOnly) {
  struct Case {
    int column;
    std::string result;
  };
  for (const Case& c :
       {Case{0, "AB    "}, Case{1, " AB   "}, Case{5, "     A"}, Case{6, "      "}}) {
    EXPECT_EQ(OverlayText("      ", "AB", c.column), c.result) << c.column;
  }
}

TEST(PakColumnHeaderTest, HeadingsStandOverTheirColumns) {
  const std::string header = PakColumnHeader();
  ASSERT_EQ(header.size(), 77u);
  EXPECT_EQ(header,
            " Filename" + std::string(49, ' ') + "Startpos" + std::string(4, ' ') + "Size   ");
}

TEST(PakListLineTest, NameLeftAndNumbersRightInFixedColumns) {
  const auto entry = [](std::string_view name, std::int32_t position, std::int32_t length) {
    TPakEntry e;
    e.Name = DosToPakName(name);
    e.Position = position;
    e.Length = length;
    return e;
  };
  struct Case {
    TPakEntry entry;
    std::string line;
  };
  const std::vector<Case> cases{
      {entry("ABC", 12, 1000), "ABC" + std::string(53, ' ') + "       12     1000"},
      {entry(std::string(56, 'N'), 12, 0), std::string(56, 'N') + "       12        0"},
      // Nine digits widen the size column rather than lose the first one.
      {entry("BIG", 12, 123456789), "BIG" + std::string(53, ' ') + "       12 123456789"},
      {entry("DIR/SUB/A.TXT", -1, 5),
       "DIR/SUB/A.TXT" + std::string(43, ' ') + "       -1        5"},
  };
  for (const Case& c : cases) EXPECT_EQ(PakListLine(c.entry), c.line);
}

using PakWindowTest = AppTest;

TEST_F(PakWindowTest, ListShowsTheIndexWithTheFirstEntryFocused) {
  WriteFile("G.PAK", PakBytes({{"B", "bb"}, {"A", "a"}}));
  Start("G.PAK");
  TPakWindow* window = CurrentWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->ListBox->Range, 2);
  EXPECT_EQ(window->ListBox->Focused, 0);
  EXPECT_EQ(window->ListBox->GetText(0, 74), PakListLine(window->Archive().Index().At(0)));
  EXPECT_EQ(window->ListBox->GetText(0, 5), "A    ");
  EXPECT_EQ(window->ListBox->GetText(1, 3), "B  ");
  EXPECT_TRUE(window->ListBox->GetState(sfFocused));
  EXPECT_FALSE(window->GetState(sfShadow));
  EXPECT_EQ(window->Number, wnNoNumber);
  // The controls take dialog colours: entry n of the window maps to 63 + n.
  EXPECT_EQ(window->GetPalette()->size(), 32u);
  EXPECT_EQ(static_cast<unsigned char>((*window->GetPalette())[0]), 64);
  EXPECT_EQ(static_cast<unsigned char>((*window->GetPalette())[29]), 92);
  EXPECT_EQ(static_cast<unsigned char>((*window->GetPalette())[31]), 95);
}

TEST_F(PakWindowTest, TheTwelveByteEmptyArchiveOpensEmpty) {
  WriteFile("E.PAK", PakBytes({}));
  Start("E.PAK");
  ASSERT_NE(CurrentWindow(), nullptr);
  EXPECT_EQ(CurrentWindow()->ListBox->Range, 0);
  EXPECT_EQ(RowText(3, 1, 77), std::string(77, ' '));
}

TEST_F(PakWindowTest, ManyMembersScrollAndAreFormattedOnlyWhenShown) {
  std::vector<TMember> members;
  for (int i = 0; i < 500; ++i) members.push_back({"M" + std::to_string(1000 + i), "x"});
  WriteFile("M.PAK", PakBytes(members));
  Start("M.PAK");
  ASSERT_NE(CurrentWindow(), nullptr);
  Screen().PushKey(kbEnd);
  Run();
  // The window's interior ends on row 22; the last member stands there.
  EXPECT_EQ(RowText(22, 2, 5), "M1499");
}

TEST_F(PakWindowTest, ClosingWritesTheLineAndSwitchesTheCommands) {
  WriteFile("G.PAK", PakBytes({}));
  Start("G.PAK");
  CurrentWindow()->Close();
  EXPECT_EQ(CommandLines().back(), "G.PAK was closed");
  EXPECT_FALSE(TView::CommandEnabled(cmAddFile));
  EXPECT_FALSE(TView::CommandEnabled(cmExtractFiles));
  EXPECT_TRUE(TView::CommandEnabled(cmNewPak));
  EXPECT_TRUE(TView::CommandEnabled(cmOpenPak));
}

TEST_F(PakWindowTest, ClosedWithTheProgramDisablesTheArchiveCommandsOnly) {
  WriteFile("G.PAK", PakBytes({}));
  Start("G.PAK");
  std::vector<std::string> lines;
  // The console takes the archive's last line before it goes itself.
  Screen().OnDry = nullptr;
  TTerminal* terminal = app_->Console->Terminal;
  // As the program does as it ends.
  Session().CloseAll();
  for (int i = 0; i < terminal->LineCount(); ++i) lines.push_back(terminal->Line(i));
  EXPECT_EQ(lines.back(), "G.PAK was closed");
  EXPECT_FALSE(TView::CommandEnabled(cmAddFile));
  EXPECT_FALSE(TView::CommandEnabled(cmOpenPak));
  EXPECT_EQ(CurrentWindow(), nullptr);
}

TEST_F(PakWindowTest, FilesThatAreNoArchiveAreLeftAsTheyWere) {
  const std::vector<std::string> contents{"PAC", "NOPE and more", std::string(11, '\0'),
                                          "PACK" + Int32(12) + Int32(6400)};
  Start();
  for (const std::string& bytes : contents) {
    WriteFile("BAD.PAK", bytes);
    Screen().DryScreens.clear();
    ExecuteCommand("OPEN BAD.PAK");
    EXPECT_EQ(CurrentWindow(), nullptr);
    EXPECT_EQ(CommandLines().back().substr(0, 8), "Error : ");
    EXPECT_EQ(DryCount(), 1);
    EXPECT_EQ(ReadFile("BAD.PAK"), bytes);
  }
}

TEST_F(PakWindowTest, ArchiveThatCanBeNeitherOpenedNorCreatedIsReported) {
  Start();
  ExecuteCommand("OPEN NODIR/A.PAK");
  EXPECT_EQ(CurrentWindow(), nullptr);
  EXPECT_EQ(CommandLines().back(), "Error : can't create file NODIR/A.PAK (no such folder: NODIR)");
  EXPECT_EQ(DryCount(), 1);
  EXPECT_FALSE(std::filesystem::exists("NODIR"));
}

// Runs session in a child process, for what cannot be taken back in this one
// (a user given up, a file-size limit); fails with the text session returns,
// unless that is empty.
void ExpectInAChild(const std::function<std::string()>& session) {
  EXPECT_EXIT(
      {
        const std::string failure = session();
        std::cerr << failure;
        std::exit(failure.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "^$");
}

// The test process may write any file as root; the child that opens the
// archive gives that up first, as the user it then is may only read it.
bool RunAsAUserWhoMayOnlyRead() {
  constexpr uid_t nobody = 65534;
  return ::geteuid() != 0 || (::setgid(nobody) == 0 && ::setuid(nobody) == 0);
}

TEST_F(PakWindowTest, ReadOnlyArchiveListsAndExtractsAndRefusesAddsUnchanged) {
  const std::string archive = PakBytes({{"A", "a"}});
  WriteFile("RO.PAK", archive);
  WriteFile("X.TXT", "x");
  namespace fs = std::filesystem;
  fs::permissions("RO.PAK", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_directory("OUT");
  fs::permissions("OUT", fs::perms::all);
  const auto session = [&]() -> std::string {
    if (!RunAsAUserWhoMayOnlyRead()) return "could not give up root";
    Start("RO.PAK");
    if (CurrentWindow() == nullptr) return "the archive did not open";
    if (CurrentWindow()->ListBox->Range != 1) return "the list does not show the member";
    ExecuteCommand("ADD X.TXT");
    ExecuteCommand("EXTRACT *.* OUT");
    // Edits are refused at once, as an add is: changed in memory, the
    // directory could never be written back and the window never closed.
    ExecuteCommand("DELETE A");
    ExecuteCommand("RENAME A B");
    const std::vector<std::string> lines = CommandLines();
    if (std::count(lines.begin(), lines.end(), "Error : write error (RO.PAK: Permission denied)") !=
        3)
      return "not one error line each for the add, the delete and the rename";
    if (std::find(lines.begin(), lines.end(), "Deleting member A") != lines.end())
      return "the delete was reported as done";
    if (CurrentWindow()->ListBox->Range != 1) return "the list lost the member";
    if (ReadFile("OUT/A") != "a") return "the member was not extracted";
    ExecuteCommand("CLOSE");
    if (CurrentWindow() != nullptr) return "the window could not be closed";
    Quit();
    return {};
  };
  ExpectInAChild(session);
  EXPECT_EQ(ReadFile("RO.PAK"), archive);
}

TEST_F(PakWindowTest, AnArchiveThatAnotherProgramWritesIsRefusedUnchanged) {
  const std::string archive = PakBytes({{"A", "a"}});
  WriteFile("G.PAK", archive);
  TDosStream otherProgram("G.PAK", stOpen);
  ASSERT_TRUE(otherProgram.Lock());
  Start("G.PAK");
  EXPECT_EQ(CurrentWindow(), nullptr);
  EXPECT_EQ(CommandLines().back(), "Error : archive in use (G.PAK)");
  Quit();
  EXPECT_EQ(ReadFile("G.PAK"), archive);
}

TEST_F(PakWindowTest, AFailedWriteBackNamesTheArchiveAndKeepsTheWindowToTryAgain) {
  const std::string archive = PakBytes({{"A", "a"}});
  const std::string added(100, 'x');
  WriteFile("G.PAK", archive);
  WriteFile("X.TXT", added);
  // Room for the new member's data behind the old directory, not for the new directory.
  const auto session = [&]() -> std::string {
    rlimit limit{archive.size() + 150, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "no file-size limit";
    Start("G.PAK");
    ExecuteCommand("ADD X.TXT");
    ExecuteCommand("CLOSE");
    const std::vector<std::string> lines = CommandLines();
    if (lines.back() != "Error : write error (G.PAK: File too large)")
      return "no error line naming the archive";
    if (CurrentWindow() == nullptr) return "the window closed, and the new member with it";
    if (ReadFile("G.PAK").substr(0, archive.size()) != archive) return "the old archive changed";
    limit.rlim_cur = RLIM_INFINITY;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "the limit stayed";
    ExecuteCommand("CLOSE");
    if (CurrentWindow() != nullptr) return "the second close failed";
    if (CommandLines().back() != "G.PAK was closed") return "no closing line";
    return {};
  };
  ExpectInAChild(session);
  Start("G.PAK");
  ASSERT_NE(CurrentWindow(), nullptr);
  EXPECT_EQ(Session().Current()->File().Index().Count(), 2);
}

// Quitting while the archive cannot be written back (a full disk) keeps the
// program, the window and what was added; the QUIT that did not end the
// program stays out of the recording. Once there is room, QUIT ends it.
TEST_F(PakWindowTest, AQuitWhoseWriteBackFailsKeepsTheProgramRunningUntilThereIsRoom) {
  const std::string archive = PakBytes({{"A", "a"}});
  WriteFile("G.PAK", archive);
  WriteFile("X.TXT", std::string(100, 'x'));
  const auto session = [&]() -> std::string {
    rlimit limit{archive.size() + 150, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "no file-size limit";
    Start("G.PAK");
    ExecuteCommand("REC");
    ExecuteCommand("ADD X.TXT");
    ExecuteCommand("QUIT");  // the save dialog waits in vain and is cancelled
    if (CommandLines().back() != "Error : write error (G.PAK: File too large)")
      return "no error line naming the archive";
    if (Session().QuitRequested)
      return "the program is ending although the archive was not written";
    if (CurrentWindow() == nullptr || Session().Current()->File().Index().Count() != 2)
      return "the window or the new member is gone";
    if (!Session().Recording()) return "the recording stopped";
    limit.rlim_cur = RLIM_INFINITY;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "the limit stayed";
    ExecuteCommand("REC S.CMD");
    if (ReadFile("S.CMD") != "ADD X.TXT X.TXT\r\n") return "the failed QUIT was journalled";
    ExecuteCommand("QUIT");
    if (!Session().QuitRequested) return "the second QUIT did not end the program";
    Quit();
    return {};
  };
  ExpectInAChild(session);
  Start("G.PAK");
  ASSERT_NE(CurrentWindow(), nullptr);
  EXPECT_EQ(Session().Current()->File().Index().Count(), 2);
}

TEST_F(PakWindowTest, ATerminalThatShrinksAndGrowsBackGivesTheWholeHeaderAndListAgain) {
  WriteFile("G.PAK", PakBytes({{"A", "a"}}));
  Start("G.PAK");
  const std::string header = Row(2);
  const std::string line = Row(3);
  // Each way down ends at a smaller terminal, the last at one that has no
  // desktop row left, before the terminal grows back to 80x25.
  const std::vector<std::vector<TPoint>> waysDown{{{60, 20}}, {{30, 8}}, {{20, 6}, {5, 3}, {1, 1}}};
  for (const auto& wayDown : waysDown) {
    for (const TPoint size : wayDown) {
      Screen().Resize(size.X, size.Y);
      Run();
    }
    const TPoint last = wayDown.back();
    Screen().Resize(80, 25);
    Run();
    EXPECT_EQ(CurrentWindow()->GetBounds(), TRect(0, 0, 80, 23)) << last.X << "x" << last.Y;
    EXPECT_EQ(Row(2), header) << last.X << "x" << last.Y;
    EXPECT_EQ(Row(3), line) << last.X << "x" << last.Y;
  }
  // Made narrow by the user, the window keeps its scroll bar in view.
  CurrentWindow()->GrowTo(33, 10);
  EXPECT_EQ(RowText(2, 0, 33), "║ Filename" + std::string(22, ' ') + "▲");
  EXPECT_EQ(RowText(3, 0, 33), "║ A" + std::string(29, ' ') + "▓");
}

}  // namespace
