// The program from start to end: start-up lines and state, the command-line
// rule, the banner as the last line of standard output.
#include <gtest/gtest.h>
#include <sstream>

#include "app/app_fixture.h"
#include "app/gadgets.h"
#include "app/run.h"
#include "command/pakcommands.h"
#include "command/session.h"
#include "ops/unscramble.h"
#include "ui/archivewindows.h"
#include "ui/pakwindow.h"

namespace {

using StartupTest = AppTest;

// The list is built on the first call and shared from then on, so a test that needs more lines
// copies it first. The order counts, because the tests compare whole vectors.
const std::vector<std::string>& StartupLines() {
  static const std::vector<std::string> lines{BannerText(),          "eMail  : " + ContactText(),
                                              "M_init : sucessfull", "P_init : Real Mode",
                                              "D_Init : done",       "L_Init : English"};
  return lines;
}

// Started without a parameter, the program already has its console, only hidden, so the start-up
// lines are held there before anyone can see them.
TEST_F(StartupTest, NoParameterLeavesAnEmptyDesktopWithTheConsoleHiddenHoldingTheStartupLines) {
  TPakApp& app = Start();
  EXPECT_EQ(ConsoleLines(), StartupLines());
  ASSERT_NE(app.Console, nullptr);
  EXPECT_FALSE(app.Console->GetState(sfVisible));
  EXPECT_EQ(CurrentWindow(), nullptr);
  EXPECT_FALSE(TView::CommandEnabled(cmAddFile));
  EXPECT_FALSE(TView::CommandEnabled(cmExtractFiles));
  EXPECT_TRUE(TView::CommandEnabled(cmNewPak));
  EXPECT_TRUE(TView::CommandEnabled(cmOpenPak));
  // Rows 1 to 23 are the bare desktop: nothing stands on it.
  const std::string background = Row(12);
  // The expected row is made from the row's own first column, repeated 80 times. The check
  // therefore holds for whatever character fills the desktop, and fails as soon as one column
  // differs.
  EXPECT_EQ(background, Repeated(Columns(background, 0, 1), 80));
}

TEST_F(StartupTest, ScrambledTextsHaveTheirLengthsAndUnscrambleIsItsOwnInverse) {
  // Just the lengths are checked here, so a failure shows that a text was lost or cut without
  // spelling the text out in the test.
  EXPECT_EQ(BannerText().size(), 46u);
  EXPECT_EQ(ContactText().size(), 19u);
  EXPECT_EQ(AboutLine1().size(), 11u);
  EXPECT_EQ(AboutLine2().size(), 29u);
  // The last two bytes, 1 and 255, lie outside printable ASCII: the inverse has to hold for raw
  // bytes too.
  const std::string text = "any text \x01\xFF";
  EXPECT_EQ(Unscramble(Unscramble(text, scrambleMask), scrambleMask), text);
  // Without this line an Unscramble that returned its input unchanged would pass the check above.
  EXPECT_NE(Unscramble(text, scrambleMask), text);
}

TEST_F(StartupTest, CommandLineRule) {
  struct Case {
    std::string parameter;
    std::string command;
  };
  // The switch counts only with its equals sign: "/F=" gives RUNSCRIPT with an empty name, while
  // "/F" and "/X=A" are taken as archive names. The letter may be in either case. Quotes go round
  // the name alone, after "/F=" has been taken off.
  const std::vector<Case> cases{
      {"", ""},
      {"GAME.PAK", "OPEN GAME.PAK"},
      {"/F=job.cmd", "RUNSCRIPT job.cmd"},
      {"/f=job.cmd", "RUNSCRIPT job.cmd"},
      {"/F=", "RUNSCRIPT "},
      {"/X=A", "OPEN /X=A"},
      {"/F", "OPEN /F"},
      {std::string(300, 'a'), "OPEN " + std::string(300, 'a')},
      // One parameter is one name, however many blanks it holds.
      {"my game.pak", "OPEN \"my game.pak\""},
      {"/F=my job.cmd", "RUNSCRIPT \"my job.cmd\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TPakApp::CommandLineCommand(c.parameter), c.command) << c.parameter;
  }
}

TEST_F(StartupTest, ArchiveOnTheCommandLineIsOpenedOnTheWholeDesktop) {
  WriteFile("GAME.PAK", PakBytes({{"A.TXT", "hello"}}));
  Start("GAME.PAK");
  // A copy, since the two lines pushed below must not end up in the shared list.
  std::vector<std::string> expected = StartupLines();
  expected.push_back("Command>OPEN GAME.PAK");
  expected.push_back("Opening PAK file GAME.PAK");
  EXPECT_EQ(ConsoleLines(), expected);
  ASSERT_NE(CurrentWindow(), nullptr);
  // The desktop is the 25 screen rows less the menu bar and the status line, so 23. Bounds are
  // relative to the desktop, and the right and bottom edges lie just outside the window.
  EXPECT_EQ(CurrentWindow()->GetBounds(), TRect(0, 0, 80, 23));
  EXPECT_TRUE(TView::CommandEnabled(cmAddFile));
  // The reverse of the empty desktop: with an archive window in front, adding is enabled and
  // opening is disabled.
  EXPECT_FALSE(TView::CommandEnabled(cmOpenPak));
}

TEST_F(StartupTest, MissingArchiveOnTheCommandLineIsCreated) {
  Start("NEW.PAK");
  ASSERT_NE(CurrentWindow(), nullptr);
  EXPECT_EQ(CurrentWindow()->ListBox->Range, 0);
  // The program has to end before the file is read, so that the comparison sees what it leaves on
  // disk: an archive without members.
  Quit();
  EXPECT_EQ(ReadFile("NEW.PAK"), PakBytes({}));
}

TEST_F(StartupTest, ArchiveWithALongPathOnTheCommandLineIsTheOneOpened) {
  // Each round adds 7 characters, so the loop ends at 38 rounds and 266 characters, and the whole
  // path has 274. The first 255 are 36 whole folders and the "fol" of the next.
  std::string folder;
  while (folder.size() < 260) folder += "folder/";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "game.pak";
  Start(path);
  ASSERT_NE(CurrentWindow(), nullptr);
  Quit();
  EXPECT_EQ(ReadFile(path), PakBytes({}));
  // Cut at 255 characters, the name is folder/.../fol: a new empty archive.
  EXPECT_FALSE(std::filesystem::exists(path.substr(0, 255)));
}

TEST_F(StartupTest, ArchiveNamedWithABlankOnTheCommandLineIsTheOneOpened) {
  Start("my game.pak");
  ASSERT_NE(CurrentWindow(), nullptr);
  EXPECT_EQ(CurrentWindow()->Title, "my game.pak");
  Quit();
  EXPECT_EQ(ReadFile("my game.pak"), PakBytes({}));
  // A name split at its blank would have created an archive called "my".
  EXPECT_FALSE(std::filesystem::exists("my"));
}

TEST_F(StartupTest, FileThatIsNoArchiveGivesAnErrorBoxAndLineAndNoWindow) {
  WriteFile("TEXT.PAK", "this is no archive at all");
  Start("TEXT.PAK");
  // CommandLines leaves out the start-up lines that ConsoleLines returns, so the expected list
  // begins with the echoed command.
  EXPECT_EQ(CommandLines(),
            (std::vector<std::string>{"Command>OPEN TEXT.PAK", "Opening PAK file TEXT.PAK",
                                      "Error : no valid pak file"}));
  // The one wait without input is the error box's own, which shows that the message was raised
  // once.
  ASSERT_EQ(DryCount(), 1);
  EXPECT_TRUE(DryScreenShows("Error : no valid pak file"));
  EXPECT_TRUE(DryScreenShows("Error"));
  EXPECT_EQ(CurrentWindow(), nullptr);
  EXPECT_FALSE(TView::CommandEnabled(cmAddFile));
  Quit();
  EXPECT_EQ(ReadFile("TEXT.PAK"), "this is no archive at all");
}

TEST_F(StartupTest, AfterTheProgramEndsTheBannerIsTheLastLineOnStandardOutput) {
  WriteFile("GAME.PAK", PakBytes({}));
  auto screen = std::make_unique<THeadlessScreen>();
  // The key is queued before the screen is moved into the program, as the pointer is empty
  // afterwards. Alt-X is then waiting and ends the run.
  screen->PushKey(kbAltX);
  std::ostringstream out;
  std::streambuf* original = std::cout.rdbuf(out.rdbuf());
  const int code = RunPakDesk(std::move(screen), "GAME.PAK");
  // Standard output gets its buffer back before the checks, so that test messages are not caught
  // in the string, and before the string stream is destroyed, so that cout is not left pointing at
  // it.
  std::cout.rdbuf(original);
  EXPECT_EQ(code, 0);
  // Every other line went to the console, the archive's last one included.
  EXPECT_EQ(out.str(), BannerText() + "\r\n");
}

TEST_F(StartupTest, HelpAndVersionAreAnsweredWithoutAScreen) {
  std::ostringstream help;
  EXPECT_EQ(AnswerInfoOption("--help", help), 0);
  EXPECT_NE(help.str().find("Usage: pakdesk"), std::string::npos);
  std::ostringstream version;
  EXPECT_EQ(AnswerInfoOption("--version", version), 0);
  EXPECT_EQ(version.str(), "pakdesk 1.0.0\n");
  std::ostringstream none;
  // An ordinary parameter gives no exit code and writes nothing, which tells the caller to go on
  // and start the program.
  EXPECT_EQ(AnswerInfoOption("GAME.PAK", none), std::nullopt);
  EXPECT_EQ(none.str(), "");
}

TEST_F(StartupTest, GadgetsArePlacedOnTheMenuBarAndStatusLineRows) {
  TPakApp& app = Start();
  EXPECT_EQ(app.FreeMemView->GetBounds(), TRect(70, 24, 79, 25));
  EXPECT_EQ(app.RecordingView->GetBounds(), TRect(57, 0, 79, 1));
}

}  // namespace

namespace {

using LargeScreenTest = AppTest;

TEST_F(LargeScreenTest, OnALargerScreenTheWindowsKeepTheirPlacesOnTheDesktop) {
  // The larger screen must be in place before Start, because the views take their first bounds
  // from it.
  TScreen::Install(std::make_unique<THeadlessScreen>(100, 30));
  WriteFile("G.PAK", PakBytes({}));
  TPakApp& app = Start("G.PAK");
  EXPECT_EQ(CurrentWindow()->GetBounds(), TRect(0, 0, 100, 28));
  // The console takes the lowest 11 rows of the desktop: 28 less 11 gives the top row 17.
  EXPECT_EQ(app.Console->GetBounds(), TRect(0, 17, 100, 28));
  // This gadget follows the right edge, unlike the recording indicator: it starts 10 columns
  // before it, at 90 here and at 70 on 80 columns, and sits on the last row.
  EXPECT_EQ(app.FreeMemView->GetBounds(), TRect(90, 29, 99, 30));
  // The recording indicator keeps columns 57 to 78 whatever the width.
  EXPECT_EQ(app.RecordingView->GetBounds(), TRect(57, 0, 79, 1));
}

TEST_F(LargeScreenTest, TheRecordingIndicatorKeepsItsColumnsWhenTheTerminalResizes) {
  TPakApp& app = Start();
  ExecuteCommand("REC");
  // The sizes grow, shrink and return to the first one, so a position that drifted with each
  // resize would show.
  for (const TPoint size : {TPoint{120, 25}, TPoint{100, 30}, TPoint{80, 25}}) {
    Screen().Resize(size.X, size.Y);
    Run();
    EXPECT_EQ(app.RecordingView->GetBounds(), TRect(57, 0, 79, 1)) << size.X;
    Row(0);  // brings the screen up to date
    // The text has 22 characters, so from column 57 it fills the indicator exactly up to column
    // 79.
    EXPECT_EQ(Screen().RowText(0, 57, 22), "Script recording is on") << size.X;
    if (size.X > 80) {
      // Everything to the right must be blank, 41 columns at a width of 120, so no second or stale
      // copy of the text is left there.
      EXPECT_EQ(Screen().RowText(0, 79, size.X - 79), std::string(size.X - 79, ' ')) << size.X;
    }
  }
}

}  // namespace
