// Script playback: the CMD format, nesting, the depth bound and missing files.
#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "command/interpreter.h"
#include "command/session.h"
#include "framework/screen.h"
#include "ui/pakwindow.h"

namespace {

using ScriptTest = AppTest;

TEST_F(ScriptTest, CommentsAndEmptyLinesAreSkippedAndBlankLinesAreRun) {
  WriteFile("JOB.CMD", "# a comment\r\n; another\r\n\r\n   \r\nINFO one\r\nINFO two\r\n");
  Start();
  ExecuteCommand("RUNSCRIPT JOB.CMD");
  EXPECT_EQ(CommandLines(),
            (std::vector<std::string>{"Command>RUNSCRIPT JOB.CMD", "Command>   ", "Unknown command",
                                      "Command>INFO one", "Command>INFO two"}));
}

TEST_F(ScriptTest, LineFeedsAloneEndLinesAndALastLineWithoutEndIsRun) {
  WriteFile("JOB.CMD", "INFO a\nINFO b\r\nINFO c");
  Start();
  ExecuteCommand("RUNSCRIPT JOB.CMD");
  EXPECT_EQ(CommandLines(), (std::vector<std::string>{"Command>RUNSCRIPT JOB.CMD", "Command>INFO a",
                                                      "Command>INFO b", "Command>INFO c"}));
}

TEST_F(ScriptTest, AByteOrderMarkBeforeTheFirstLineIsNoPartOfItsCommand) {
  WriteFile("JOB.CMD", "\xEF\xBB\xBFINFO a\r\n\xEF\xBB\xBFINFO b\r\n");
  Start();
  ExecuteCommand("RUNSCRIPT JOB.CMD");
  EXPECT_EQ(CommandLines(), (std::vector<std::string>{"Command>RUNSCRIPT JOB.CMD", "Command>INFO a",
                                                      "Command>\xEF\xBB\xBFINFO b", "Unknown command"}));
  // Nor does it count towards the 255 characters of the line.
  const std::string name(250, 'n');
  WriteFile("LONG.CMD", "\xEF\xBB\xBFOPEN " + name + "\r\n");
  ExecuteCommand("RUNSCRIPT LONG.CMD");
  ASSERT_NE(Session().PakWindow, nullptr);
  EXPECT_EQ(Session().PakWindow->FileName, name);
}

TEST_F(ScriptTest, ACarriageReturnEndingTheLastLineIsNoPartOfItsCommand) {
  // A CR LF file whose last LF is missing.
  WriteFile("JOB.CMD", "INFO a\r\nOPEN last.pak\r");
  Start();
  ExecuteCommand("RUNSCRIPT JOB.CMD");
  ASSERT_NE(Session().PakWindow, nullptr);
  EXPECT_EQ(Session().PakWindow->Title, "last.pak");
  Quit();
  EXPECT_TRUE(std::filesystem::exists("last.pak"));
  EXPECT_FALSE(std::filesystem::exists("last.pak\r"));
}

TEST_F(ScriptTest, OnlyTheFirst255CharactersOfALineAreRun) {
  // OPEN of the cut line creates a file named by the 250 characters after "OPEN ".
  const std::string kept(250, 'n');
  WriteFile("JOB.CMD", "OPEN " + kept + "TAIL\r\nINFO next\r\n");
  Start();
  ExecuteCommand("RUNSCRIPT JOB.CMD");
  Quit();
  EXPECT_TRUE(std::filesystem::exists(kept));
  EXPECT_FALSE(std::filesystem::exists(kept + "TAIL"));
  Start();
  ExecuteCommand("RUNSCRIPT JOB.CMD");
  EXPECT_EQ(CommandLines().back(), "Command>INFO next");
}

TEST_F(ScriptTest, NestedScriptsRunDepthFirst) {
  WriteFile("ONE.CMD", "INFO 1a\r\nRUNSCRIPT TWO.CMD\r\nINFO 1b\r\n");
  WriteFile("TWO.CMD", "INFO 2a\r\nRUNSCRIPT THREE.CMD\r\nINFO 2b\r\n");
  WriteFile("THREE.CMD", "INFO 3\r\n");
  Start();
  ExecuteCommand("RUNSCRIPT ONE.CMD");
  EXPECT_EQ(CommandLines(),
            (std::vector<std::string>{"Command>RUNSCRIPT ONE.CMD", "Command>INFO 1a",
                                      "Command>RUNSCRIPT TWO.CMD", "Command>INFO 2a",
                                      "Command>RUNSCRIPT THREE.CMD", "Command>INFO 3",
                                      "Command>INFO 2b", "Command>INFO 1b"}));
}

TEST_F(ScriptTest, AScriptThatRunsItselfStopsAtTheBound) {
  WriteFile("SELF.CMD", "INFO in\r\nRUNSCRIPT SELF.CMD\r\nINFO out\r\n");
  Start();
  ExecuteCommand("RUNSCRIPT SELF.CMD");
  const std::vector<std::string> lines = CommandLines();
  const auto count = [&](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
  EXPECT_EQ(count("Command>INFO in"), 16);
  EXPECT_EQ(count("Command>INFO out"), 16);
  EXPECT_EQ(count("Command>RUNSCRIPT SELF.CMD"), 17);
  EXPECT_EQ(count("Error : scripts nest deeper than 16"), 1);
  EXPECT_EQ(DryCount(), 1);
  // The levels unwind: the outermost script's last line comes last.
  EXPECT_EQ(lines.back(), "Command>INFO out");
}

TEST_F(ScriptTest, MissingScriptGivesTheIOErrorInABoxAndOnTheConsole) {
  Start();
  ExecuteCommand("RUNSCRIPT NOSUCH.CMD");
  EXPECT_EQ(CommandLines(), (std::vector<std::string>{"Command>RUNSCRIPT NOSUCH.CMD", "IOError : 2"}));
  EXPECT_EQ(DryCount(), 1);
  EXPECT_TRUE(DryScreenShows("IOError : 2"));
}

TEST_F(ScriptTest, ScriptThatCannotBeReadReportsTheError) {
  std::filesystem::create_directory("DIR.CMD");
  Start();
  ExecuteCommand("RUNSCRIPT DIR.CMD");
  EXPECT_EQ(CommandLines().back(), "IOError : " + std::to_string(EISDIR));
}

TEST_F(ScriptTest, F8OpensTheScriptDialogAndCancelWritesNothing) {
  Start();
  Screen().PushKey(kbF8);
  Run();
  EXPECT_TRUE(DryScreenShows("Select a cmd file to open"));
  EXPECT_EQ(CommandLines(), std::vector<std::string>{"Command>RUNSCRIPT"});
}

TEST_F(ScriptTest, ScriptChosenInTheDialogRuns) {
  WriteFile("JOB.CMD", "INFO from the dialog\r\n");
  Start();
  Screen().PushKey(kbF8);
  Screen().PushText("JOB");
  Screen().PushKey(kbEnter);
  Run();
  EXPECT_EQ(CommandLines().back(), "Command>INFO from the dialog");
}

TEST_F(ScriptTest, ScriptOnTheCommandLineRunsBeforeTheFirstEventAndItsQuitEndsTheProgram) {
  WriteFile("job.cmd", "INFO first\r\nQUIT\r\nINFO after quit\r\n");
  Start("/f=job.cmd");
  EXPECT_EQ(CommandLines(), (std::vector<std::string>{"Command>RUNSCRIPT job.cmd", "Command>INFO first",
                                                      "Command>QUIT", "Command>INFO after quit"}));
  Screen().PushKey(kbF9);
  Run();
  // The loop ended on the posted quit before it read a key.
  EXPECT_FALSE(Screen().QueueEmpty());
}

// The About box, a modal view of its own, reads events while the quit waits.
constexpr std::string_view quitThenBox = "QUIT\r\nABOUT\r\nINFO after the box\r\n";

TEST_F(ScriptTest, AQuitFollowedByABoxInAScriptOnTheCommandLineStillEndsTheProgram) {
  WriteFile("job.cmd", std::string(quitThenBox));
  Screen().PushKey(kbEnter);
  Screen().PushKey(kbF9);
  Start("/f=job.cmd");
  Run();
  EXPECT_EQ(CommandLines().back(), "Command>INFO after the box");
  EXPECT_FALSE(Screen().QueueEmpty()) << "the program went on after the script";
}

TEST_F(ScriptTest, AQuitFollowedByABoxInAScriptFromTheMenuStillEndsTheProgram) {
  WriteFile("job.cmd", std::string(quitThenBox));
  Start();
  Screen().PushKey(kbF8);
  Screen().PushText("job.cmd");
  Screen().PushKey(kbEnter);
  Screen().PushKey(kbEnter);
  Screen().PushKey(kbF9);
  Run();
  EXPECT_EQ(CommandLines().back(), "Command>INFO after the box");
  EXPECT_FALSE(Screen().QueueEmpty()) << "the program went on after the script";
}

TEST_F(ScriptTest, SlashFAloneOpensTheScriptDialogDuringStartup) {
  Start("/F=");
  EXPECT_EQ(CommandLines(), std::vector<std::string>{"Command>RUNSCRIPT "});
  EXPECT_TRUE(DryScreenShows("Select a cmd file to open"));
}

TEST_F(ScriptTest, ARequestToEndTheProgramStopsThePlayback) {
  WriteFile("JOB.CMD", "INFO 1\r\nINFO 2\r\n");
  Start();
  TScreen::RequestTermination();
  ExecuteCommand("RUNSCRIPT JOB.CMD");
  TScreen::ClearTermination();
  EXPECT_EQ(CommandLines(), std::vector<std::string>{"Command>RUNSCRIPT JOB.CMD"});
}

}  // namespace
