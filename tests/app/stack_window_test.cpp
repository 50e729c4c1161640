// File > Open game folder... and GAME in pakdesk: the stack window shows the
// merged tree with the source of each file, the copies the focused file
// shadows, the missing files in their colour; Enter views the copy that
// wins; U writes what the engine would see; GAME is journalled.
#include "app/app_fixture.h"
#include "framework/desktop.h"
#include "framework/event.h"
#include "support/reference_files.h"
#include "ui/stackwindow.h"

namespace {

class StackWindowTest : public AppTest {
 protected:
  // id1's pak holds a map that asks for a sound nobody has, and a readme the
  // mod's loose copy shadows.
  void MakeGame() {
    std::filesystem::create_directories("game/id1");
    std::filesystem::create_directories("game/mod");
    WriteFile(
        "game/id1/pak0.pak",
        PakBytes({{"maps/start.bsp", TReferenceFiles::Map(TReferenceFiles::TMap::Quake,
                                                          "{ \"classname\" \"worldspawn\" }\n"
                                                          "{ \"noise\" \"ambience/gone.wav\" }")},
                  {"readme.txt", "from id1\n"}}));
    WriteFile("game/mod/readme.txt", "from the mod\n");
  }

  TStackWindow* StackWindow() {
    TStackWindow* found = nullptr;
    TProgram::DeskTop->ForEach([&](TView* view) {
      if (auto* window = dynamic_cast<TStackWindow*>(view)) found = window;
    });
    return found;
  }

  // The row of the screen that holds text, or -1.
  int RowWith(const std::string& text) {
    for (int y = 0; y < 25; ++y)
      if (Row(y).find(text) != std::string::npos) return y;
    return -1;
  }
};

}  // namespace

TEST_F(StackWindowTest, GameShowsTheStackItsShadowsAndWhatIsMissing) {
  MakeGame();
  Start();
  ExecuteCommand("GAME game mod");
  const std::vector<std::string> lines = CommandLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Command>GAME game mod");
  EXPECT_EQ(lines[1], "Opening game folder game for quake, mod mod");
  EXPECT_EQ(lines[2], "2 files from 3 sources, 1 shadowed, 1 missing");
  TStackWindow* window = StackWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_NE(RowWith("Game game (quake, mod mod)"), -1);
  const std::string pad(TStackRows::NameWidth, ' ');
  EXPECT_EQ(RowText(2, 1, 70), ("Filename" + pad).substr(0, TStackRows::NameWidth) + "Source" +
                                   std::string(70 - TStackRows::NameWidth - 6, ' '));
  const int width = TStackRows::NameWidth + 18;
  EXPECT_EQ(RowText(3, 2, width),
            ("maps/start.bsp" + pad).substr(0, TStackRows::NameWidth) + "id1/pak0.pak      ");
  EXPECT_EQ(RowText(4, 2, width),
            ("readme.txt" + pad).substr(0, TStackRows::NameWidth) + "mod/readme.txt  +1");
  // The status row follows the focus: the map shadows nothing, the readme id1's.
  EXPECT_NE(RowWith("shadows no copy"), -1);
  Screen().PushKey(kbDown);
  Run();
  EXPECT_EQ(RowWith("shadows no copy"), -1);
  EXPECT_NE(RowWith("shadows id1/pak0.pak"), -1);

  // Tab: shadowed only, then missing, in the warning colour with who asks.
  Screen().PushKey(kbTab);
  Run();
  EXPECT_NE(RowWith("shadowed only"), -1);
  EXPECT_EQ(RowWith("maps/start.bsp"), -1);
  Screen().PushKey(kbTab);
  Screen().PushKey(kbDown);  // the one row stays focused
  Run();
  const int missing = RowWith("sound/ambience/gone.wav");
  ASSERT_NE(missing, -1) << ScreenDump(Screen());
  EXPECT_NE(Row(missing).find("missing: maps/start.bsp: entity 1"), std::string::npos)
      << Row(missing);
  EXPECT_NE(RowWith("asked for by maps/start.bsp: entity 1 noise"), -1);
  Screen().PushKey(kbTab);
  Run();
  EXPECT_NE(RowWith("maps/start.bsp"), -1);
  EXPECT_EQ(RowWith("sound/ambience/gone.wav"), -1);
}

TEST_F(StackWindowTest, MissingRowsTakeTheWarningColour) {
  MakeGame();
  // A second map asks for two more files.
  std::filesystem::create_directories("game/mod/maps");
  WriteFile("game/mod/maps/two.bsp",
            TReferenceFiles::Map(TReferenceFiles::TMap::Quake,
                                 "{ \"classname\" \"worldspawn\" }\n"
                                 "{ \"model\" \"progs/gone.mdl\" \"noise\" \"x.wav\" }"));
  Start();
  ExecuteCommand("GAME game mod");
  Run();
  // Row 4 of the screen is the list's second row, not focused.
  TScreen::Flush(true);
  const std::uint8_t normal = Screen().AttrAt(3, 4);
  Screen().PushKey(kbTab);
  Screen().PushKey(kbTab);
  Run();
  EXPECT_NE(Row(4).find("sound/ambience/gone.wav"), std::string::npos) << ScreenDump(Screen());
  TScreen::Flush(true);
  EXPECT_EQ(Screen().AttrAt(3, 4), (normal & 0xF0) | 0x0E);
  EXPECT_NE(Screen().AttrAt(3, 3), Screen().AttrAt(3, 4));  // the focused row
}

TEST_F(StackWindowTest, EnterViewsTheCopyThatWinsAndUnpackWritesWhatTheEngineSees) {
  MakeGame();
  Start();
  ExecuteCommand("GAME game mod");
  Screen().PushKey(kbDown);
  Screen().PushKey(kbEnter);
  Run();
  EXPECT_NE(RowWith("readme.txt ("), -1);
  EXPECT_NE(RowWith("from the mod"), -1);
  EXPECT_EQ(RowWith("from id1"), -1);
  Screen().PushKey(kbEsc);
  // U: every file shown, into the folder asked for.
  Screen().PushText("u");
  Screen().PushText("out");
  Screen().PushKey(kbEnter);
  Run();
  EXPECT_EQ(ReadFile("out/readme.txt"), "from the mod\n");
  EXPECT_TRUE(std::filesystem::exists("out/maps/start.bsp"));
  EXPECT_EQ(CommandLines().back(),
            "2 members unpacked (" +
                std::to_string(std::filesystem::file_size("out/maps/start.bsp") + 13) +
                " bytes), 0 not unpacked");
  // Marked files alone, the rest left out.
  std::filesystem::remove_all("out");
  Screen().PushKey(kbUp);
  Screen().PushKey(kbIns);  // marks the map, the focus goes to the readme
  Screen().PushText("u");
  Screen().PushText("out");
  Screen().PushKey(kbEnter);
  Run();
  EXPECT_TRUE(std::filesystem::exists("out/maps/start.bsp"));
  EXPECT_FALSE(std::filesystem::exists("out/readme.txt"));
}

TEST_F(StackWindowTest, GameIsJournalledAndPlaysBackTheSame) {
  MakeGame();
  Start();
  ExecuteCommand("REC");
  ExecuteCommand("GAME game darkplaces:mod");
  ExecuteCommand("REC game.cmd");
  EXPECT_NE(ReadFile("game.cmd").find("GAME game darkplaces:mod\r\n"), std::string::npos);
  for (TStackWindow* window = StackWindow(); window != nullptr; window = StackWindow())
    delete window;
  ExecuteCommand("RUNSCRIPT game.cmd");
  TStackWindow* window = StackWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Game().Title(), "game (darkplaces, mod mod)");
  // A profile of no engine, or a folder that is none, is an error line.
  ExecuteCommand("GAME game doom:mod");
  EXPECT_EQ(CommandLines().back(), "Error : unknown profile doom (quake, quake2, darkplaces)");
  ExecuteCommand("GAME nowhere");
  EXPECT_EQ(CommandLines().back().substr(0, 8), "Error : ");
}

TEST_F(StackWindowTest, FileOpenGameFolderAsksForTheFolder) {
  Start();
  Screen().PushKey(kbAltF);
  Screen().PushText("g");
  Run();
  EXPECT_TRUE(DryScreenShows("Open a game folder"));
  // Left unanswered, the question is cancelled as OPEN's is.
  const std::vector<std::string> lines = CommandLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "Command>GAME");
  EXPECT_EQ(lines.back(), "Opening was canceled");
}

TEST_F(StackWindowTest, TheFolderViewShowsTheTreeAFolderAtATime) {
  MakeGame();
  std::filesystem::create_directories("game/mod/maps");
  WriteFile("game/mod/maps/two.bsp", "not read as a map: a test of rows");
  Start();
  ExecuteCommand("GAME game mod");
  Screen().PushKey(0x0014);  // Ctrl-T
  Run();
  EXPECT_NE(RowWith("Game game (quake, mod mod), folder /"), -1);
  const std::string pad(TStackRows::NameWidth, ' ');
  const int width = TStackRows::NameWidth + 18;
  EXPECT_EQ(RowText(3, 2, width),
            ("maps/" + pad).substr(0, TStackRows::NameWidth) + "2 files           ");
  EXPECT_EQ(RowText(4, 2, width),
            ("readme.txt" + pad).substr(0, TStackRows::NameWidth) + "mod/readme.txt  +1");
  EXPECT_NE(RowWith("maps/: 2 files"), -1);
  Screen().PushKey(kbEnter);
  Run();
  EXPECT_NE(RowWith("folder maps/"), -1);
  EXPECT_EQ(RowText(3, 2, width),
            ("start.bsp" + pad).substr(0, TStackRows::NameWidth) + "id1/pak0.pak      ");
  EXPECT_EQ(RowText(4, 2, width),
            ("two.bsp" + pad).substr(0, TStackRows::NameWidth) + "mod/maps/two.bsp  ");
  // U in a folder: what it holds.
  Screen().PushText("u");
  Screen().PushText("out");
  Screen().PushKey(kbEnter);
  Run();
  EXPECT_TRUE(std::filesystem::exists("out/maps/two.bsp"));
  EXPECT_FALSE(std::filesystem::exists("out/readme.txt"));
  Screen().PushKey(kbBack);
  Run();
  EXPECT_NE(RowWith("folder /"), -1);
  EXPECT_NE(RowWith("readme.txt"), -1);
}
