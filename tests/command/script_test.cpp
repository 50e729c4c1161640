// Script playback: the CMD format, nesting, the depth bound and missing files.
#include <unistd.h>

#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
  EXPECT_EQ(CommandLines(),
            (std::vector<std::string>{"Command>RUNSCRIPT JOB.CMD", "Command>INFO a",
                                      "Command>\xEF\xBB\xBFINFO b", "Unknown command"}));
  // Nor does it count towards the 255 characters of the line.
  const std::string name(250, 'n');
  WriteFile("LONG.CMD", "\xEF\xBB\xBFOPEN " + name + "\r\n");
  ExecuteCommand("RUNSCRIPT LONG.CMD");
  ASSERT_NE(CurrentWindow(), nullptr);
  EXPECT_EQ(Session().Current()->FileName(), name);
}

TEST_F(ScriptTest, ACarriageReturnEndingTheLastLineIsNoPartOfItsCommand) {
  // A CR LF file whose last LF is missing.
  WriteFile("JOB.CMD", "INFO a\r\nOPEN last.pak\r");
  Start();
  ExecuteCommand("RUNSCRIPT JOB.CMD");
  ASSERT_NE(CurrentWindow(), nullptr);
  EXPECT_EQ(CurrentWindow()->Title, "last.pak");
  Quit();
  EXPECT_TRUE(std::filesystem::exists("last.pak"));
  EXPECT_FALSE(std::filesystem::exists("last.pak\r"));
}

// Cut, a long line would run its first characters as a command of its own:
// an OPEN of the cut name creates that file.
TEST_F(ScriptTest, ALineLongerThanACommandIsRefusedWithItsNumberAndTheNextRuns) {
  const std::string name(maxCommandLength - 5, 'n');
  WriteFile("JOB.CMD", "INFO first\r\nINFO " + name + "TAIL\r\nINFO " + name + "\r\nINFO next\r\n");
  Start();
  ExecuteCommand("RUNSCRIPT JOB.CMD");
  const std::vector<std::string> lines = CommandLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2], "Error : line 2 of JOB.CMD over 8192 characters, not run");
  EXPECT_TRUE(lines[3].starts_with("Command>INFO nnn")) << "a line of the longest command runs";
  EXPECT_EQ(lines.back(), "Command>INFO next");
  EXPECT_EQ(DryCount(), 1) << "the refusal has its box";
}

// An archive named as a script (pakdesk /F=game.pak) once ran every line of
// its bytes that read as a command: a readme holding "OPEN victim.pak" made it.
TEST_F(ScriptTest, APakArchiveOrAFileWithANulRunsNothing) {
  WriteFile("readme.txt", "OPEN victim.pak\r\n");
  WriteFile("evil.txt", "INFO\r\nOPEN victim.pak\r\n");
  std::string archive = PakBytes({{"readme.txt", "OPEN victim.pak\r\nINFO x\r\n"}});
  WriteFile("game.pak", archive);
  WriteFile("TOOL.BIN", std::string("OPEN victim.pak\nINFO \0\n", 22));
  struct TCase {
    std::string Command;
    std::string Line;
  };
  const std::vector<TCase> cases{
      {"RUNSCRIPT game.pak",
       "Error : game.pak is a PAK archive, not a command script; OPEN game.pak opens it"},
      {"RUNSCRIPT TOOL.BIN", "Error : TOOL.BIN holds a NUL byte: no command script"},
  };
  Start();
  for (const TCase& c : cases) {
    ExecuteCommand(c.Command);
    EXPECT_EQ(CommandLines().back(), c.Line);
    EXPECT_EQ(CommandLines()[CommandLines().size() - 2], "Command>" + c.Command);
  }
  Quit();
  Start("/F=game.pak");
  EXPECT_EQ(CommandLines(),
            (std::vector<std::string>{"Command>RUNSCRIPT game.pak", cases[0].Line}));
  Quit();
  EXPECT_FALSE(std::filesystem::exists("victim.pak"));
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

TEST_F(ScriptTest, AScriptRunningInTheChainIsNotRunAgainAndTheRestGoesOn) {
  // Three such lines once ran 3^16 scripts before the depth bound stopped them.
  WriteFile("SELF.CMD", "INFO in\r\nRUNSCRIPT SELF.CMD\r\nRUNSCRIPT ./SELF.CMD\r\nINFO out\r\n");
  WriteFile("A.CMD", "RUNSCRIPT B.CMD\r\nINFO a\r\n");
  WriteFile("B.CMD", "RUNSCRIPT A.CMD\r\nINFO b\r\n");
  Start();
  ExecuteCommand("RUNSCRIPT SELF.CMD");
  EXPECT_EQ(CommandLines(),
            (std::vector<std::string>{
                "Command>RUNSCRIPT SELF.CMD", "Command>INFO in", "Command>RUNSCRIPT SELF.CMD",
                "Error : script already running (SELF.CMD)", "Command>RUNSCRIPT ./SELF.CMD",
                "Error : script already running (./SELF.CMD)", "Command>INFO out"}));
  EXPECT_EQ(DryCount(), 2) << "each error line has its box";
  ExecuteCommand("RUNSCRIPT A.CMD");
  ExecuteCommand("RUNSCRIPT SELF.CMD");
  const std::vector<std::string> lines = CommandLines();
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.begin() + 13),
            (std::vector<std::string>{
                "Command>RUNSCRIPT A.CMD", "Command>RUNSCRIPT B.CMD", "Command>RUNSCRIPT A.CMD",
                "Error : script already running (A.CMD)", "Command>INFO b", "Command>INFO a"}));
  EXPECT_EQ(lines[14], "Command>INFO in") << "a script that ended may run again";
}

TEST_F(ScriptTest, ScriptsNestNoDeeperThanSixteen) {
  for (int i = 0; i < 17; ++i)
    WriteFile("S" + std::to_string(i) + ".CMD",
              "RUNSCRIPT S" + std::to_string(i + 1) + ".CMD\r\nINFO " + std::to_string(i) + "\r\n");
  WriteFile("S17.CMD", "INFO deepest\r\n");
  Start();
  ExecuteCommand("RUNSCRIPT S0.CMD");
  const std::vector<std::string> lines = CommandLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Error : scripts nest deeper than 16"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Command>INFO deepest"), 0);
  // The levels unwind: the outermost script's last line comes last.
  EXPECT_EQ(lines.back(), "Command>INFO 0");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Command>INFO 15"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Command>INFO 16"), 0);
}

TEST_F(ScriptTest, MissingScriptGivesTheIOErrorInABoxAndOnTheConsole) {
  Start();
  ExecuteCommand("RUNSCRIPT NOSUCH.CMD");
  EXPECT_EQ(CommandLines(),
            (std::vector<std::string>{"Command>RUNSCRIPT NOSUCH.CMD", "IOError : 2"}));
  EXPECT_EQ(DryCount(), 1);
  EXPECT_TRUE(DryScreenShows("IOError : 2"));
}

// A pipe would freeze the screen while the program waits for a writer, and a
// device might never end: only a regular file is run. The alarm ends a child
// that waits instead.
TEST_F(ScriptTest, OnlyARegularFileIsRunAsAScript) {
  std::filesystem::create_directory("DIR.CMD");
  ASSERT_EQ(::mkfifo("PIPE.CMD", 0600), 0);
  Start();
  const auto refusedAtOnce = [&] {
    ::alarm(5);
    for (const char* name : {"DIR.CMD", "PIPE.CMD", "/dev/zero"})
      ExecuteCommand(std::string("RUNSCRIPT ") + name);
    const std::vector<std::string> expected{
        "Command>RUNSCRIPT DIR.CMD",   "Error : not a regular file (DIR.CMD)",
        "Command>RUNSCRIPT PIPE.CMD",  "Error : not a regular file (PIPE.CMD)",
        "Command>RUNSCRIPT /dev/zero", "Error : not a regular file (/dev/zero)"};
    return CommandLines() == expected;
  };
  EXPECT_EXIT(std::exit(refusedAtOnce() ? 0 : 1), ::testing::ExitedWithCode(0), "");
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
