// Pak > Add folder... as a modder uses it: the folder chosen in the file
// dialog, then the prefix the Add folder dialog offers for it (none for a game
// folder, whose contents go where engines look), and the journal line that
// plays back the same archive in another folder.
#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "command/interpreter.h"
#include "framework/hotkey.h"
#include "pak/membername.h"

namespace {

class AddFolderTest : public AppTest {
 protected:
  // Pak > Add folder..., the folder typed into the file dialog, then the Add
  // folder dialog: its prefix line replaced by prefix unless null, then OK.
  void AddFolder(const std::string& folder, const char* prefix = nullptr) {
    Screen().PushKey(kbAltP);
    Screen().PushKey(GetCharCode('f'));
    Screen().PushText(folder);
    Screen().PushKey(kbEnter);
    if (prefix != nullptr) {
      Screen().PushKey(kbTab);
      Screen().PushKey(kbCtrlY);
      Screen().PushText(prefix);
    }
    Screen().PushKey(kbEnter);
    Run();
  }

  static void WriteFileIn(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteFile(path, bytes);
  }

  // The current archive's member names, in the index's order.
  std::vector<std::string> MemberNames() {
    std::vector<std::string> names;
    Session().Current()->Index().ForEach(
        [&](const TPakEntry& entry) { names.push_back(StoredNamePath(entry.Name)); });
    return names;
  }

  std::vector<std::string> Journal() {
    std::vector<std::string> lines;
    if (Session().Journal)
      Session().Journal->ForEach([&](const std::string& l) { lines.push_back(l); });
    return lines;
  }
};

TEST_F(AddFolderTest, AGameFolderGoesAtTheRootAndAnyOtherUnderItsOwnName) {
  WriteFileIn("mymod/maps/e1m1.bsp", "map");
  WriteFileIn("mymod/progs.dat", "progs");
  WriteFileIn("soundonly/Sound/a.wav", "wav");  // a folder engines read, in any case
  WriteFileIn("mods/art/wall.txt", "art");
  Start("mod.pak");
  Session().StartRecording();
  AddFolder("mymod");
  AddFolder("soundonly");
  AddFolder("mods/art");
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"ADD mymod .", "ADD soundonly .", "ADD mods/art art"}));
  const std::vector<std::string> lines = CommandLines();
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "Adding file mymod/maps/e1m1.bsp as maps/e1m1.bsp"),
      lines.end());
  EXPECT_EQ(MemberNames(), (std::vector<std::string>{"Sound/a.wav", "art/wall.txt", "maps/e1m1.bsp",
                                                     "progs.dat"}));
}

TEST_F(AddFolderTest, TheOfferedPrefixCanBeChangedAndTheFolderHereIsNamedByItsName) {
  WriteFileIn("art/wall.txt", "art");
  Start("a.pak");
  Session().StartRecording();
  AddFolder("art", "textures/walls");
  // The folder the file dialog shows is "."; inside art it stands for art.
  std::filesystem::current_path("art");
  AddFolder(".");
  std::filesystem::current_path("..");
  EXPECT_EQ(Journal(), (std::vector<std::string>{"ADD art textures/walls", "ADD . art"}));
  EXPECT_EQ(MemberNames(), (std::vector<std::string>{"art/wall.txt", "textures/walls/wall.txt"}));
}

// The file dialog hands back full paths: journalled, they would tie a
// recording to the folder it was made in.
TEST_F(AddFolderTest, ARecordingOfTheDialogsPlaysBackTheSameArchiveInAnotherFolder) {
  WriteFileIn("game/maps/e1m1.bsp", "map");
  WriteFileIn("game/progs.dat", "progs");
  Start();
  ExecuteCommand("REC");
  Screen().PushKey(kbF3);
  Screen().PushText("new.pak");
  Screen().PushKey(kbEnter);
  Run();
  AddFolder("game");
  ExecuteCommand("REC rec.cmd");
  Quit();
  EXPECT_EQ(ReadFile("rec.cmd"), "OPEN new.pak\r\nADD game .\r\n");
  std::filesystem::create_directory("elsewhere");
  std::filesystem::copy("game", "elsewhere/game", std::filesystem::copy_options::recursive);
  std::filesystem::current_path("elsewhere");
  Start();
  ExecuteCommand("RUNSCRIPT ../rec.cmd");
  Quit();
  std::filesystem::current_path("..");
  EXPECT_EQ(ReadFile("elsewhere/new.pak"), ReadFile("new.pak"));
  EXPECT_EQ(ReadFile("new.pak"), PakBytes({{"maps/e1m1.bsp", "map"}, {"progs.dat", "progs"}}));
}

TEST_F(AddFolderTest, CancellingEitherDialogAddsAndJournalsNothing) {
  WriteFileIn("art/wall.txt", "art");
  Start("a.pak");
  Session().StartRecording();
  for (const int escapes : {1, 2}) {
    Screen().PushKey(kbAltP);
    Screen().PushKey(GetCharCode('f'));
    if (escapes == 2) {
      Screen().PushText("art");
      Screen().PushKey(kbEnter);
    }
    Screen().PushKey(kbEsc);
    Run();
  }
  EXPECT_EQ(Journal(), std::vector<std::string>{});
  EXPECT_EQ(CommandLines(),
            (std::vector<std::string>{"Command>OPEN a.pak", "Opening PAK file a.pak",
                                      "Creating PAK file a.pak"}));
}

}  // namespace
