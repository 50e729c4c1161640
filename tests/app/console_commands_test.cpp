// The command line, the console and the script dialog on the whole
// application: what a typed or scripted command does to windows, menus,
// boxes and the program's end.
#include <unistd.h>

#include <gtest/gtest.h>
#include <iostream>
#include <sstream>

#include "app/app_fixture.h"
#include "command/interpreter.h"
#include "command/session.h"
#include "framework/screen.h"
#include "ui/pakwindow.h"

namespace {

using InterpreterTest = AppTest;

TEST_F(InterpreterTest, LongTextIsEchoedCutWithItsLineEndAndCarriedOutInFull) {
  Start();
  const std::string name = std::string(260, 'n') + ".PAK";
  std::ostringstream raw;
  std::streambuf* console = std::cout.rdbuf(raw.rdbuf());
  ExecuteCommand("INFO " + name);
  std::cout.rdbuf(console);
  const std::string echo = raw.str();
  ASSERT_EQ(echo.size(), 255u);
  EXPECT_EQ(echo.substr(0, 13), "Command>INFO ");
  EXPECT_EQ(echo.substr(253), "\r\n");
}

TEST_F(InterpreterTest, TypedCommandsRunWhileTheirMenuItemsAreDisabled) {
  WriteFile("A.PAK", PakBytes({}));
  WriteFile("B.PAK", PakBytes({}));
  Start("A.PAK");
  ASSERT_FALSE(TView::CommandEnabled(31));
  ExecuteCommand("CREATE B.PAK");
  ASSERT_NE(CurrentWindow(), nullptr);
  EXPECT_EQ(CurrentWindow()->Title, "B.PAK");
}

using ScriptTest = AppTest;

// An archive named as a script on the command line once ran every line of its
// bytes that read as a command: a readme holding "OPEN victim.pak" made it.
TEST_F(ScriptTest, APakArchiveNamedWithSlashFRunsNothing) {
  WriteFile("game.pak", PakBytes({{"readme.txt", "OPEN victim.pak\r\nINFO x\r\n"}}));
  Start("/F=game.pak");
  EXPECT_EQ(
      CommandLines(),
      (std::vector<std::string>{
          "Command>RUNSCRIPT game.pak",
          "Error : game.pak is a PAK archive, not a command script; OPEN game.pak opens it"}));
  Quit();
  EXPECT_FALSE(std::filesystem::exists("victim.pak"));
}

TEST_F(ScriptTest, AnInfoMessageThatBeginsWithTheErrorMarkerRaisesTheBox) {
  WriteFile("JOB.CMD",
            "INFO Error : no maps\r\nINFO Error  : no marker\r\n"
            "INFO done; Error : inside\r\n");
  Start();
  ExecuteCommand("RUNSCRIPT JOB.CMD");
  EXPECT_EQ(CommandLines().back(), "Command>INFO done; Error : inside");
  EXPECT_EQ(DryCount(), 1) << "only the message that begins with the marker has a box";
  EXPECT_TRUE(DryScreenShows("Command>INFO Error : no maps"));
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
  EXPECT_EQ(CommandLines(),
            (std::vector<std::string>{"Command>RUNSCRIPT job.cmd", "Command>INFO first",
                                      "Command>QUIT", "Command>INFO after quit"}));
  Screen().PushKey(kbF9);
  Run();
  // The loop ended on the posted quit before it read a key.
  EXPECT_FALSE(Screen().QueueEmpty());
}

TEST_F(ScriptTest, CommandsAfterQuitInAScriptGoBehindTheDirectoryQuitWroteBack) {
  WriteFile("a.txt", "aaaa");
  WriteFile("b.txt", "bb");
  WriteFile("job.cmd", "OPEN t.pak\r\nADD a.txt a.txt\r\nQUIT\r\nADD b.txt b.txt\r\n");
  Start("/f=job.cmd");
  Run();
  Quit();
  // QUIT wrote the archive back at once, so b.txt lies behind that directory,
  // which the write-back at the end leaves as 64 unused bytes.
  const auto entry = [](std::string name, std::int32_t start, std::int32_t size) {
    name.resize(56, '\0');
    return name + Int32(start) + Int32(size);
  };
  const std::string firstDirectory = entry("a.txt", 12, 4);
  EXPECT_EQ(ReadFile("t.pak"), "PACK" + Int32(12 + 4 + 64 + 2) + Int32(128) + "aaaa" +
                                   firstDirectory + "bb" + firstDirectory + entry("b.txt", 80, 2));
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
