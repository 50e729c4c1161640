// UNDO and REDO in pakdesk: Alt-Backspace and the Pak menu's items, which
// name the edit they would take; the frame row's bytes held for undo; and
// COMPACT, which asks before it ends the history.
#include "app/app_fixture.h"
#include "framework/event.h"

namespace {

class UndoMenuTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    WriteFile("G.PAK", PakBytes({{"maps/a.bsp", "aaa"}, {"maps/b.bsp", "b"}, {"readme", "r"}}));
    Start("G.PAK");
  }
  // The Pak menu as it stands, closed again.
  std::vector<std::string> PakMenu() {
    Screen().DryScreens.clear();
    Screen().PushKey(kbAltP);
    Run();
    const int shown = DryScreenWith("Console");
    std::vector<std::string> rows;
    if (shown >= 0) rows = Screen().DryScreens[static_cast<std::size_t>(shown)];
    Screen().PushKey(kbEsc);
    Run();
    return rows;
  }
  static bool Shows(const std::vector<std::string>& rows, const std::string& text) {
    for (const std::string& row : rows)
      if (row.find(text) != std::string::npos) return true;
    return false;
  }
  TPakFile& File() { return Session().Current()->File(); }
};

TEST_F(UndoMenuTest, AltBackspaceUndoesTheEditThePakMenuNames) {
  ExecuteCommand("DELETE maps/**");
  // The directory before the DELETE still names the 4 bytes of maps/.
  EXPECT_NE(Row(23).find(" 1 members, 1 bytes, "), std::string::npos) << Row(23);
  EXPECT_NE(Row(23).find(" bytes unused (4 for undo)"), std::string::npos) << Row(23);
  std::vector<std::string> menu = PakMenu();
  EXPECT_TRUE(Shows(menu, " Undo DELETE maps/** "));
  EXPECT_FALSE(Shows(menu, " Redo DELETE"));

  Screen().PushKey(kbAltBack);
  Run();
  const std::vector<std::string> lines = CommandLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "Command>UNDO");
  EXPECT_EQ(lines.back(), "Undoing DELETE maps/**");
  EXPECT_EQ(Session().Current()->Index().Count(), 3);
  EXPECT_FALSE(File().Modified()) << "written back at once";
  menu = PakMenu();
  EXPECT_TRUE(Shows(menu, " Redo DELETE maps/** "));
  EXPECT_FALSE(Shows(menu, " Undo DELETE"));

  // The menu's Redo item takes it forward again.
  Screen().PushKey(kbAltP);
  Screen().PushText("e");
  Run();
  EXPECT_EQ(CommandLines().back(), "Redoing DELETE maps/**");
  EXPECT_EQ(Session().Current()->Index().Count(), 1);
}

TEST_F(UndoMenuTest, CompactAsksBeforeItEndsTheHistory) {
  Session().Journal = std::make_unique<TJournal>();
  ExecuteCommand("RENAME readme docs/readme");
  // No: nothing compacted, the history kept, no COMPACT journalled.
  Screen().DryScreens.clear();
  ExecuteCommand("COMPACT");
  // The box wraps the question: "Compacting ends undo for G.PAK. Go on?".
  EXPECT_TRUE(DryScreenShows("  Compacting ends undo for G.PAK. Go  "));
  EXPECT_EQ(File().UndoDepth(), 1u);
  EXPECT_EQ(Session().Journal->Count(), 1);
  // Yes.
  Screen().PushKey(kbEnter);
  ExecuteCommand("COMPACT");
  EXPECT_EQ(File().UndoDepth(), 0u);
  EXPECT_EQ(Session().Journal->Count(), 2);
  EXPECT_EQ(Session().Journal->At(1), "COMPACT");
  // With nothing to undo it does not ask.
  Screen().DryScreens.clear();
  ExecuteCommand("COMPACT");
  EXPECT_EQ(DryCount(), 0);
  ExecuteCommand("UNDO");
  EXPECT_EQ(CommandLines().back(), "Error : nothing to undo in G.PAK");
}

}  // namespace
