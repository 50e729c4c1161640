// Recording on the whole application: the save dialog, the menu's check mark,
// QUIT while recording, and playing back what was done in windows and dialogs.
#include <unistd.h>

#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

#include "app/app_fixture.h"
#include "command/interpreter.h"
#include "command/session.h"
#include "framework/menu.h"
#include "ui/pakwindow.h"

namespace {

using RecordingTest = AppTest;

std::string RecordKeyText() { return FindMenuItem(TProgram::MenuBar->Menu, 114)->Param; }

TEST_F(RecordingTest, CheckMarkFollowsTheRecordingStateWhateverWayRecWasGiven) {
  Start();
  EXPECT_EQ(RecordKeyText(), " ");
  // From the CMD menu: Alt-C opens it, R chooses "Record CMD file".
  Screen().PushKey(kbAltC);
  Screen().PushKey(GetCharCode('r'));
  Run();
  EXPECT_TRUE(Session().Recording());
  EXPECT_EQ(RecordKeyText(), "√");
  // Typed, it stops; the save dialog runs dry and is cancelled.
  ExecuteCommand("REC");
  EXPECT_FALSE(Session().Recording());
  EXPECT_EQ(RecordKeyText(), " ");
  ExecuteCommand("REC");
  EXPECT_EQ(RecordKeyText(), "√");
  // The menu shows the mark in the item's key-text column.
  Screen().DryScreens.clear();
  Screen().PushKey(kbAltC);
  Run();
  const int shown = DryScreenWith("Record CMD file");
  ASSERT_GE(shown, 0);
  bool marked = false;
  for (const std::string& row : Screen().DryScreens[shown])
    if (row.find("Record CMD file") != std::string::npos)
      marked = row.find("√") != std::string::npos;
  EXPECT_TRUE(marked);
}

TEST_F(RecordingTest, CancelledSaveDiscardsTheJournal) {
  Start();
  ExecuteCommand("REC");
  ExecuteCommand("ABOUT");
  Screen().DryScreens.clear();
  ExecuteCommand("REC");
  EXPECT_TRUE(DryScreenShows("Filename for CMD file"));
  EXPECT_FALSE(Session().Recording());
  EXPECT_EQ(Session().Journal, nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(Folder()));
}

TEST_F(RecordingTest, ScriptFileThatCannotBeCreatedKeepsTheRecordingGoing) {
  Start();
  ExecuteCommand("REC");
  ExecuteCommand("ABOUT");
  ExecuteCommand("REC NODIR/S.CMD");
  EXPECT_EQ(CommandLines().back(), "Error : can't create file NODIR/S.CMD");
  EXPECT_TRUE(Session().Recording());
  EXPECT_EQ(RecordKeyText(), "√");
  ExecuteCommand("ABOUT");
  ExecuteCommand("REC S.CMD");
  EXPECT_EQ(ReadFile("S.CMD"), "ABOUT\r\nABOUT\r\n");
  EXPECT_EQ(RecordKeyText(), " ");
}

TEST_F(RecordingTest, QuitWhileRecordingAsksForTheFileFirstAndSavesTheQuitLine) {
  WriteFile("A.PAK", PakBytes({}));
  Start();
  ExecuteCommand("REC");
  ExecuteCommand("OPEN A.PAK");
  Screen().PushKey(kbAltX);
  Screen().PushText("SAVED");
  Screen().PushKey(kbEnter);
  Screen().PushKey(kbF9);  // never read: the program has ended
  Run();
  EXPECT_EQ(ReadFile("SAVED.CMD"), "OPEN A.PAK\r\nQUIT\r\n");
  EXPECT_FALSE(Screen().QueueEmpty());
}

TEST_F(RecordingTest, QuitWithTheSaveDialogCancelledStillEnds) {
  Start();
  ExecuteCommand("REC");
  Screen().PushKey(kbAltX);
  Run();  // the save dialog waits in vain and is cancelled
  EXPECT_TRUE(DryScreenShows("Filename for CMD file"));
  EXPECT_EQ(CommandLines().back(), "Command>QUIT");
  EXPECT_FALSE(Session().Recording());
  EXPECT_TRUE(std::filesystem::is_empty(Folder()));
  EXPECT_EQ(app_->EndState, cmQuit);
}

TEST_F(RecordingTest, QuitThatCannotSaveTheRecordingKeepsTheProgramRunning) {
  Start();
  ExecuteCommand("REC");
  ExecuteCommand("ABOUT");
  // /proc takes no new files, not even from root.
  Screen().PushKey(kbAltX);
  Screen().PushText("/proc/S.CMD");
  Screen().PushKey(kbEnter);
  Screen().PushKey(kbEnter);  // closes the error box
  Screen().PushKey(kbF9);     // read: the program still runs
  Run();
  EXPECT_EQ(CommandLines().back(), "Error : can't create file /proc/S.CMD");
  EXPECT_TRUE(Session().Recording());
  EXPECT_TRUE(Screen().QueueEmpty());
  EXPECT_TRUE(DryScreenShows("Please enter a command to execute"));
  // The QUIT that did not end the program is not in the script, or its
  // playback would end there.
  ExecuteCommand("ABOUT");
  ExecuteCommand("REC S.CMD");
  EXPECT_EQ(ReadFile("S.CMD"), "ABOUT\r\nABOUT\r\n");
}

// Records a session in the folder "live", saves it as session.cmd beside it,
// and plays it back in the folder "replay" by starting the program on it.
class PlaybackTest : public AppTest {
 protected:
  // Ends the recording made in "live", saving it as session.cmd beside it, and the program.
  void SaveTheRecordingAndQuit() {
    ExecuteCommand("REC ../session.cmd");
    Quit();
  }
  // Called from inside "live" once the recording is saved; ends back in the parent folder.
  void PlayBackInReplay() {
    std::filesystem::current_path("../replay");
    Start("/F=../session.cmd");
    Quit();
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

TEST_F(PlaybackTest, TurningToAnotherArchiveWindowPlaysBackAsItsOpen) {
  WriteInBoth("a.txt", "for a\n");
  WriteInBoth("b.txt", "for b\n");

  std::filesystem::current_path("live");
  Start();
  ExecuteCommand("REC");
  ExecuteCommand("OPEN a.pak");
  TPakWindow* first = CurrentWindow();
  ExecuteCommand("OPEN b.pak");
  first->Select();
  ExecuteCommand("ADD a.txt");
  SaveTheRecordingAndQuit();
  EXPECT_EQ(ReadFile("../session.cmd"),
            "OPEN a.pak\r\nOPEN b.pak\r\nOPEN a.pak\r\nADD a.txt a.txt\r\n");
  PlayBackInReplay();

  EXPECT_EQ(ReadFile("replay/a.pak"), ReadFile("live/a.pak"));
  EXPECT_EQ(ReadFile("replay/b.pak"), ReadFile("live/b.pak"));
}

TEST_F(PlaybackTest, DelRenameAndCompactFromTheMenusPlayBackTheSame) {
  WriteInBoth("a.txt", "aaaa\n");
  WriteInBoth("b.txt", std::string(70000, 'b'));

  std::filesystem::current_path("live");
  Start();
  ExecuteCommand("REC");
  ExecuteCommand("CREATE game.pak");
  ExecuteCommand("ADD a.txt docs/a.txt");
  ExecuteCommand("ADD b.txt maps/b.bsp");
  ExecuteCommand("ADD a.txt maps/c.bsp");
  // Del on the focused member, the first; Esc in its box keeps it, Enter (Yes) deletes it.
  Screen().PushKey(kbDel);
  Screen().PushKey(kbEsc);
  Screen().PushKey(kbDel);
  Screen().PushKey(kbEnter);
  // Pak, Rename: the box holds the focused name, which typing replaces.
  Screen().PushKey(kbAltP);
  Screen().PushText("r");
  Screen().PushText("levels/b.bsp");
  Screen().PushKey(kbEnter);
  // Pak, Compact, and Yes (Enter) to ending the undo of those edits.
  Screen().PushKey(kbAltP);
  Screen().PushText("m");
  Screen().PushKey(kbEnter);
  Run();
  EXPECT_EQ(CurrentWindow()->Archive().Index().Count(), 2);
  // The frame's bottom row: members, their bytes, nothing unused once compacted.
  EXPECT_NE(Row(23).find(" 2 members, 70005 bytes, 0 bytes unused "), std::string::npos) << Row(23);
  ExecuteCommand("CLOSE");
  SaveTheRecordingAndQuit();
  EXPECT_EQ(
      ReadFile("../session.cmd"),
      "OPEN game.pak\r\nADD a.txt docs/a.txt\r\nADD b.txt maps/b.bsp\r\nADD a.txt maps/c.bsp\r\n"
      "DELETE docs/a.txt\r\nRENAME maps/b.bsp levels/b.bsp\r\nCOMPACT\r\nCLOSE\r\n");
  // The 70,000-byte member on the first 4 KiB block, the other packed behind it.
  EXPECT_EQ(ReadFile("game.pak").size(), 4096 + 70005 + 128u);
  PlayBackInReplay();
  EXPECT_EQ(ReadFile("replay/game.pak"), ReadFile("live/game.pak"));
}

TEST_F(PlaybackTest, NamesWithBlanksTypedIntoTheDialogsPlayBackTheSame) {
  std::filesystem::create_directories("live/my out");
  std::filesystem::create_directories("replay/my out");
  WriteFile("live/my file.txt", "blank in the name\n");
  WriteFile("replay/my file.txt", "blank in the name\n");
  WriteFile("live/my", "a file that only the first word names\n");
  WriteFile("replay/my", "a file that only the first word names\n");

  std::filesystem::current_path("live");
  Start();
  ExecuteCommand("REC");
  ExecuteCommand("OPEN game.pak");
  Screen().PushText("my file.txt");
  Screen().PushKey(kbTab);
  Screen().PushText("docs/my file.txt");
  Screen().PushKey(kbEnter);
  ExecuteCommand("ADD");
  Screen().PushKey(kbTab);
  Screen().PushText("my out");
  Screen().PushKey(kbEnter);
  ExecuteCommand("EXTRACT");
  ExecuteCommand("CLOSE");
  SaveTheRecordingAndQuit();
  EXPECT_EQ(ReadFile("../session.cmd"),
            "OPEN game.pak\r\nADD \"my file.txt\" \"docs/my file.txt\"\r\nEXTRACT *.* \"my "
            "out\"\r\nCLOSE\r\n");

  PlayBackInReplay();

  const auto live = FilesBelow("live");
  EXPECT_EQ(live.at("my out/my file.txt"), "blank in the name\n");
  EXPECT_EQ(FilesBelow("replay"), live);
}

TEST_F(PlaybackTest, NamesWithBlanksAndQuotesTypedIntoTheDialogsPlayBackTheSame) {
  WriteInBoth("x \"y.txt", "blank and quote\n");
  WriteInBoth("\"x", "the file the first word would name\n");
  std::filesystem::current_path("live");
  Start();
  ExecuteCommand("REC");
  ExecuteCommand("OPEN game.pak");
  Screen().PushText("x \"y.txt");
  Screen().PushKey(kbTab);
  Screen().PushText("m \"n.txt");
  Screen().PushKey(kbEnter);
  ExecuteCommand("ADD");
  ExecuteCommand("CLOSE");
  SaveTheRecordingAndQuit();
  EXPECT_EQ(ReadFile("../session.cmd"),
            "OPEN game.pak\r\nADD \"x \"\"y.txt\" \"m \"\"n.txt\"\r\nCLOSE\r\n");
  PlayBackInReplay();
  EXPECT_EQ(ReadFile("live/game.pak"), PakBytes({{"m \"n.txt", "blank and quote\n"}}));
  EXPECT_EQ(ReadFile("replay/game.pak"), ReadFile("live/game.pak"));
}

TEST_F(PlaybackTest, DialogAnswersWithTheFirstFieldEmptiedPlayBackAsNoAddAndNoExtraction) {
  WriteInBoth("a.txt", "hello\n");
  WriteInBoth("x.txt", "a file named like the member\n");

  std::filesystem::current_path("live");
  Start();
  ExecuteCommand("REC");
  ExecuteCommand("OPEN game.pak");
  ExecuteCommand("ADD a.txt m/x.txt");
  // The DOS name left empty and only the member name given: nothing to add.
  Screen().PushKey(kbTab);
  Screen().PushText("x.txt");
  Screen().PushKey(kbEnter);
  ExecuteCommand("ADD");
  // The wildcard rubbed out and only a directory given: nothing matches.
  for (int i = 0; i < 3; ++i) Screen().PushKey(kbBack);
  Screen().PushKey(kbTab);
  Screen().PushText("x.txt");
  Screen().PushKey(kbEnter);
  ExecuteCommand("EXTRACT");
  ExecuteCommand("CLOSE");
  SaveTheRecordingAndQuit();
  // Read back as "ADD x.txt" and "EXTRACT x.txt", these would add the file
  // x.txt and extract the member x.txt into ./ on playback.
  EXPECT_EQ(
      ReadFile("../session.cmd"),
      "OPEN game.pak\r\nADD a.txt m/x.txt\r\nADD \"\" x.txt\r\nEXTRACT \"\" x.txt\r\nCLOSE\r\n");

  PlayBackInReplay();

  EXPECT_EQ(FilesBelow("replay"), FilesBelow("live"));
}

}  // namespace
