// Recording: what the journal keeps, where it may be saved, and playing it back.
#include <unistd.h>

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "command/session_fixture.h"

namespace {

using RecordingTest = SessionTest;

TEST_F(RecordingTest, RecordedSessionIsSavedInTheOrderTheCommandsRan) {
  WriteFile("A.PAK", PakBytes({}));
  WriteFile("X.TXT", "data");
  ExecuteCommand(session, "REC");
  ExecuteCommand(session, "OPEN A.PAK");
  ExecuteCommand(session, "ADD X.TXT");
  ExecuteCommand(session, "INFO");
  ExecuteCommand(session, "EXTRACT *.* OUT");
  ExecuteCommand(session, "CLOSE");
  ExecuteCommand(session, "REC S.CMD");
  EXPECT_EQ(ReadFile("S.CMD"), "OPEN A.PAK\r\nADD X.TXT X.TXT\r\nEXTRACT *.* OUT\r\nCLOSE\r\n");
  EXPECT_FALSE(session.Recording());
  EXPECT_EQ(session.Journal, nullptr);
}

TEST_F(RecordingTest, DuplicatesAndScriptsAreKeptLineByLine) {
  WriteFile("JOB.CMD", "ABOUT\r\nINFO\r\n");
  ExecuteCommand(session, "REC X");  // the name is ignored when starting
  EXPECT_TRUE(session.Recording());
  ExecuteCommand(session, "ABOUT");
  ExecuteCommand(session, "RUNSCRIPT JOB.CMD");
  ExecuteCommand(session, "ABOUT");
  ExecuteCommand(session, "REC S.CMD");
  EXPECT_FALSE(std::filesystem::exists("X"));
  // The script is journalled as the commands it ran, so that playing the
  // recording back runs each of them once.
  EXPECT_EQ(ReadFile("S.CMD"), "ABOUT\r\nABOUT\r\nABOUT\r\n");
}

// Saving into a pipe would wait for a reader for ever (the alarm ends a child
// that waits); a folder or a device is no place for a script either.
TEST_F(RecordingTest, ARecordingIsSavedOnlyIntoARegularFile) {
  ASSERT_EQ(::mkfifo("PIPE.CMD", 0600), 0);
  std::filesystem::create_directory("DIR.CMD");
  ExecuteCommand(session, "REC");
  ExecuteCommand(session, "ABOUT");
  const auto refusedAtOnce = [&] {
    ::alarm(5);
    bool refused = true;
    for (const std::string name : {"PIPE.CMD", "DIR.CMD", "/dev/null"}) {
      ExecuteCommand(session, "REC " + name);
      refused = refused && NewLines().back() == "Error : not a regular file (" + name + ")" &&
                session.Recording();
    }
    ExecuteCommand(session, "REC S.CMD");
    return refused && ReadFile("S.CMD") == "ABOUT\r\n";
  };
  EXPECT_EXIT(std::exit(refusedAtOnce() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST_F(RecordingTest, RecordingIsNeverSavedOverAnOpenArchive) {
  const std::string archive = PakBytes({{"GAME.DAT", "member bytes"}});
  WriteFile("A.PAK", archive);
  std::filesystem::create_symlink("A.PAK", "LINK.PAK");
  ExecuteCommand(session, "OPEN A.PAK");
  ExecuteCommand(session, "REC");
  ExecuteCommand(session, "ABOUT");
  // Under its own name or another that leads to it, the open archive is no
  // place for a script: the archive would lose its members.
  for (const std::string name : {"A.PAK", "LINK.PAK"}) {
    ExecuteCommand(session, "REC " + name);
    EXPECT_EQ(NewLines().back(), "Error : can't create file " + name);
    EXPECT_TRUE(session.Recording());
    EXPECT_EQ(ReadFile("A.PAK"), archive);
  }
  ExecuteCommand(session, "CLOSE");
  EXPECT_EQ(ReadFile("A.PAK"), archive);
  ExecuteCommand(session, "REC S.CMD");
  EXPECT_EQ(ReadFile("S.CMD"), "ABOUT\r\nCLOSE\r\n");
}

// Records a session in the folder "live", saves it as session.cmd beside it,
// and plays it back in the folder "replay" in a session of its own.
class PlaybackTest : public SessionTest {
 protected:
  // Ends the recording made in "live", saving it as session.cmd beside it, and the session.
  void SaveTheRecordingAndQuit() {
    ExecuteCommand(session, "REC ../session.cmd");
    session.CloseAll();
  }
  // Called from inside "live" once the recording is saved; ends back in the parent folder.
  void PlayBackInReplay() {
    std::filesystem::current_path("../replay");
    TSession replay{Reporter(), prompter};
    ExecuteCommand(replay, "RUNSCRIPT ../session.cmd");
    replay.CloseAll();
    std::filesystem::current_path("..");
  }
  // The same file in "live" and in "replay".
  static void WriteInBoth(const std::string& name, const std::string& bytes) {
    for (const std::string folder : {"live", "replay"}) {
      std::filesystem::create_directories(folder);
      WriteFile(folder + "/" + name, bytes);
    }
  }
};

TEST_F(PlaybackTest, RecordedSessionPlayedBackReproducesTheArchiveAndTheExtractedFiles) {
  std::filesystem::create_directories("src");
  WriteFile("src/one.txt", "the first file\n");
  WriteFile("src/two.bin", std::string(70000, '\x07'));
  std::filesystem::create_directories("live/out");
  std::filesystem::create_directories("replay/out");

  std::filesystem::current_path("live");
  ExecuteCommand(session, "REC");
  ExecuteCommand(session, "CREATE game.pak");
  ExecuteCommand(session, "ADD ../src/one.txt docs/one.txt");
  ExecuteCommand(session, "ADD ../src/two.bin two.bin");
  ExecuteCommand(session, "ADD ../src/one.txt docs/one.txt");
  ExecuteCommand(session, "EXTRACT *.* out/");
  ExecuteCommand(session, "CLOSE");
  SaveTheRecordingAndQuit();

  PlayBackInReplay();

  const auto live = FilesBelow("live");
  ASSERT_EQ(live.size(), 3u);
  EXPECT_EQ(live.at("out/one.txt"), "the first file\n");
  EXPECT_EQ(FilesBelow("replay"), live);
}

TEST_F(PlaybackTest, ASessionThatRanAScriptPlaysBackTheSame) {
  WriteInBoth("a.txt", "hello\n");
  WriteInBoth("job.cmd", "OPEN g.pak\r\nADD a.txt\r\n");

  std::filesystem::current_path("live");
  ExecuteCommand(session, "REC");
  ExecuteCommand(session, "RUNSCRIPT job.cmd");
  ExecuteCommand(session, "CLOSE");
  SaveTheRecordingAndQuit();
  PlayBackInReplay();

  EXPECT_EQ(ReadFile("replay/g.pak"), ReadFile("live/g.pak")) << "the script's ADD ran twice";
}

}  // namespace
