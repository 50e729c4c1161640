// Script playback: the CMD format, nesting, the depth bound and missing files.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "command/session_fixture.h"

namespace {

using ScriptTest = SessionTest;

// The script's six lines give three echoes after that of RUNSCRIPT itself. The two comments and
// the empty line leave no trace, while the line of three spaces reaches the interpreter as it
// stands and is answered with "Unknown command".
TEST_F(ScriptTest, CommentsAndEmptyLinesAreSkippedAndBlankLinesAreRun) {
  WriteFile("JOB.CMD", "# a comment\r\n; another\r\n\r\n   \r\nINFO one\r\nINFO two\r\n");
  ExecuteCommand(session, "RUNSCRIPT JOB.CMD");
  EXPECT_EQ(NewLines(),
            (std::vector<std::string>{"Command>RUNSCRIPT JOB.CMD", "Command>   ", "Unknown command",
                                      "Command>INFO one", "Command>INFO two"}));
}

TEST_F(ScriptTest, LineFeedsAloneEndLinesAndALastLineWithoutEndIsRun) {
  // An LF, a CR LF and a missing end stand in one file, so the end of a line has to be found line
  // by line and not settled once for the file.
  WriteFile("JOB.CMD", "INFO a\nINFO b\r\nINFO c");
  ExecuteCommand(session, "RUNSCRIPT JOB.CMD");
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"Command>RUNSCRIPT JOB.CMD", "Command>INFO a",
                                                  "Command>INFO b", "Command>INFO c"}));
}

TEST_F(ScriptTest, AByteOrderMarkBeforeTheFirstLineIsNoPartOfItsCommand) {
  // The mark is dropped at the start of the file but not later: the same three bytes before the
  // second line stay in its command, whose first word is then unknown.
  WriteFile("JOB.CMD", "\xEF\xBB\xBFINFO a\r\n\xEF\xBB\xBFINFO b\r\n");
  ExecuteCommand(session, "RUNSCRIPT JOB.CMD");
  EXPECT_EQ(NewLines(),
            (std::vector<std::string>{"Command>RUNSCRIPT JOB.CMD", "Command>INFO a",
                                      "Command>\xEF\xBB\xBFINFO b", "Unknown command"}));
  // Nor does it count towards the 255 characters of the line.
  const std::string name(250, 'n');
  WriteFile("LONG.CMD", "\xEF\xBB\xBFOPEN " + name + "\r\n");
  ExecuteCommand(session, "RUNSCRIPT LONG.CMD");
  // The name has no file behind it, yet OPEN makes an archive current, so its FileName shows
  // exactly which characters reached the command.
  ASSERT_NE(session.Current(), nullptr);
  EXPECT_EQ(session.Current()->FileName(), name);
}

TEST_F(ScriptTest, ACarriageReturnEndingTheLastLineIsNoPartOfItsCommand) {
  // A CR LF file whose last LF is missing.
  WriteFile("JOB.CMD", "INFO a\r\nOPEN last.pak\r");
  ExecuteCommand(session, "RUNSCRIPT JOB.CMD");
  ASSERT_NE(session.Current(), nullptr);
  EXPECT_EQ(session.Current()->FileName(), "last.pak");
  // Closing writes the archives back, so the file names are looked at after CloseAll. A CR is a
  // legal character in a POSIX file name, so one left on the command would show as a file of its
  // own.
  session.CloseAll();
  EXPECT_TRUE(std::filesystem::exists("last.pak"));
  EXPECT_FALSE(std::filesystem::exists("last.pak\r"));
}

// Cut, a long line would run its first characters as a command of its own:
// an OPEN of the cut name creates that file.
TEST_F(ScriptTest, ALineLongerThanACommandIsRefusedWithItsNumberAndTheNextRuns) {
  // "INFO " takes 5 characters, so with this name the line is exactly maxCommandLength long and
  // still runs. At 8192 the name has 8187 characters; with TAIL the line comes to 8196 and is
  // refused.
  const std::string name(maxCommandLength - 5, 'n');
  WriteFile("JOB.CMD", "INFO first\r\nINFO " + name + "TAIL\r\nINFO " + name + "\r\nINFO next\r\n");
  ExecuteCommand(session, "RUNSCRIPT JOB.CMD");
  const std::vector<std::string> lines = NewLines();
  // The five lines are the echo of RUNSCRIPT, INFO first, the refusal, the longest command and
  // INFO next. The refused line is not echoed. The size is asserted because the checks below index
  // into the vector.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2], "Error : line 2 of JOB.CMD over 8192 characters, not run");
  EXPECT_TRUE(lines[3].starts_with("Command>INFO nnn")) << "a line of the longest command runs";
  EXPECT_EQ(lines.back(), "Command>INFO next");
  EXPECT_EQ(NewBoxes(), std::vector<std::string>{lines[2]}) << "the refusal has its box";
}

// An archive named as a script once ran every line of its bytes that read as a
// command: a readme holding "OPEN victim.pak" made it.
TEST_F(ScriptTest, APakArchiveOrAFileWithANulRunsNothing) {
  WriteFile("game.pak", PakBytes({{"readme.txt", "OPEN victim.pak\r\nINFO x\r\n"}}));
  // The length is given because a string built from a bare literal would stop at the NUL. 16
  // characters for the OPEN line, 5 for "INFO " and the NUL make 22, so the NUL is the last byte.
  // It comes after a valid OPEN line, which must not have run by the time the NUL is found.
  WriteFile("TOOL.BIN", std::string("OPEN victim.pak\nINFO \0\n", 22));
  const struct {
    std::string command;
    std::string line;
  } cases[] = {
      {"RUNSCRIPT game.pak",
       "Error : game.pak is a PAK archive, not a command script; OPEN game.pak opens it"},
      {"RUNSCRIPT TOOL.BIN", "Error : TOOL.BIN holds a NUL byte: no command script"},
  };
  for (const auto& c : cases) {
    // NewLines does not move the mark by itself, so each case sets it anew and sees its own two
    // lines.
    Mark();
    ExecuteCommand(session, c.command);
    EXPECT_EQ(NewLines(), (std::vector<std::string>{"Command>" + c.command, c.line}));
  }
  // An archive that a stray OPEN had made would be written at the latest here, so the check for
  // the file comes afterwards.
  session.CloseAll();
  EXPECT_FALSE(std::filesystem::exists("victim.pak"));
}

TEST_F(ScriptTest, NestedScriptsRunDepthFirst) {
  WriteFile("ONE.CMD", "INFO 1a\r\nRUNSCRIPT TWO.CMD\r\nINFO 1b\r\n");
  WriteFile("TWO.CMD", "INFO 2a\r\nRUNSCRIPT THREE.CMD\r\nINFO 2b\r\n");
  WriteFile("THREE.CMD", "INFO 3\r\n");
  // An inner script runs to its end before the outer one takes its next line, hence 1a, 2a, 3, 2b,
  // 1b.
  ExecuteCommand(session, "RUNSCRIPT ONE.CMD");
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"Command>RUNSCRIPT ONE.CMD", "Command>INFO 1a",
                                                  "Command>RUNSCRIPT TWO.CMD", "Command>INFO 2a",
                                                  "Command>RUNSCRIPT THREE.CMD", "Command>INFO 3",
                                                  "Command>INFO 2b", "Command>INFO 1b"}));
}

TEST_F(ScriptTest, AScriptRunningInTheChainIsNotRunAgainAndTheRestGoesOn) {
  // Three such lines once ran 3^16 scripts before the depth bound stopped them.
  WriteFile("SELF.CMD", "INFO in\r\nRUNSCRIPT SELF.CMD\r\nRUNSCRIPT ./SELF.CMD\r\nINFO out\r\n");
  // A and B call each other, so a check against the innermost script alone would miss the repeat:
  // when B calls A, A is the outer one of the chain.
  WriteFile("A.CMD", "RUNSCRIPT B.CMD\r\nINFO a\r\n");
  WriteFile("B.CMD", "RUNSCRIPT A.CMD\r\nINFO b\r\n");
  // ./SELF.CMD is recognised as the file already running although it is spelled differently, and
  // the error quotes the name as the line gave it.
  ExecuteCommand(session, "RUNSCRIPT SELF.CMD");
  EXPECT_EQ(NewLines(),
            (std::vector<std::string>{
                "Command>RUNSCRIPT SELF.CMD", "Command>INFO in", "Command>RUNSCRIPT SELF.CMD",
                "Error : script already running (SELF.CMD)", "Command>RUNSCRIPT ./SELF.CMD",
                "Error : script already running (./SELF.CMD)", "Command>INFO out"}));
  EXPECT_EQ(NewBoxes(), (std::vector<std::string>{"Error : script already running (SELF.CMD)",
                                                  "Error : script already running (./SELF.CMD)"}))
      << "each error line has its box";
  ExecuteCommand(session, "RUNSCRIPT A.CMD");
  ExecuteCommand(session, "RUNSCRIPT SELF.CMD");
  const std::vector<std::string> lines = NewLines();
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.begin() + 13),
            (std::vector<std::string>{
                "Command>RUNSCRIPT A.CMD", "Command>RUNSCRIPT B.CMD", "Command>RUNSCRIPT A.CMD",
                "Error : script already running (A.CMD)", "Command>INFO b", "Command>INFO a"}));
  EXPECT_EQ(lines[14], "Command>INFO in") << "a script that ended may run again";
}

TEST_F(ScriptTest, ScriptsNestNoDeeperThanSixteen) {
  // S0 is the first level and S15 the sixteenth. S15's call of S16 would be the seventeenth and is
  // refused, so S16 and S17 never run, but S15 goes on to its INFO 15.
  for (int i = 0; i < 17; ++i)
    WriteFile("S" + std::to_string(i) + ".CMD",
              "RUNSCRIPT S" + std::to_string(i + 1) + ".CMD\r\nINFO " + std::to_string(i) + "\r\n");
  WriteFile("S17.CMD", "INFO deepest\r\n");
  ExecuteCommand(session, "RUNSCRIPT S0.CMD");
  const std::vector<std::string> lines = NewLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Error : scripts nest deeper than 16"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Command>INFO deepest"), 0);
  // The levels unwind: the outermost script's last line comes last.
  EXPECT_EQ(lines.back(), "Command>INFO 0");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Command>INFO 15"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Command>INFO 16"), 0);
}

TEST_F(ScriptTest, MissingScriptGivesTheIOErrorInABoxAndOnTheConsole) {
  ExecuteCommand(session, "RUNSCRIPT NOSUCH.CMD");
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"Command>RUNSCRIPT NOSUCH.CMD", "IOError : 2"}));
  EXPECT_EQ(NewBoxes(), std::vector<std::string>{"IOError : 2"});
}

// A pipe would freeze the program while it waits for a writer, and a device
// might never end: only a regular file is run. The alarm ends a child that
// waits instead.
TEST_F(ScriptTest, OnlyARegularFileIsRunAsAScript) {
  std::filesystem::create_directory("DIR.CMD");
  ASSERT_EQ(::mkfifo("PIPE.CMD", 0600), 0);
  // The check runs in the child that EXPECT_EXIT starts, where a failed EXPECT would not reach the
  // parent, so the result travels as the exit code. The alarm is set in here so that it hits the
  // child: SIGALRM kills it, and a death by signal is no exit with code 0.
  const auto refusedAtOnce = [&] {
    ::alarm(5);
    for (const char* name : {"DIR.CMD", "PIPE.CMD", "/dev/zero"})
      ExecuteCommand(session, std::string("RUNSCRIPT ") + name);
    const std::vector<std::string> expected{
        "Command>RUNSCRIPT DIR.CMD",   "Error : not a regular file (DIR.CMD)",
        "Command>RUNSCRIPT PIPE.CMD",  "Error : not a regular file (PIPE.CMD)",
        "Command>RUNSCRIPT /dev/zero", "Error : not a regular file (/dev/zero)"};
    return NewLines() == expected;
  };
  EXPECT_EXIT(std::exit(refusedAtOnce() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
