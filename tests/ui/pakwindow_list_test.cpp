// The archive window's list at work: marks, filter, sort, folders and
// type-ahead find, by keys and by mouse, as the screen shows them.
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "app/app_fixture.h"
#include "command/session.h"
#include "ui/pakwindow.h"

namespace {

class PakListTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    WriteFile("G.PAK", PakBytes({{"maps/e1m1.bsp", std::string(50, 'm')},
                                 {"maps/e1m2.bsp", std::string(70, 'n')},
                                 {"sound/hit.wav", std::string(10, 'h')},
                                 {"sound/env/wind.wav", std::string(5, 'w')},
                                 {"readme.txt", std::string(20, 'r')}}));
    Start("G.PAK");
  }
  TPakListBox& List() { return *CurrentWindow()->ListBox; }
  // The name column of list row n (screen row 3 + n).
  std::string Name(int n) { return RowText(3 + n, 2, 20); }
  std::string RowText(int y, int x, int width) {
    TScreen::Flush(true);
    return Screen().RowText(y, x, width);
  }
  std::string Frame() { return RowText(1, 0, 80); }
  std::string FocusedName() { return std::string(List().Members().ShownName(List().Focused)); }
};

TEST_F(PakListTest, InsAndSpaceMarkAndMoveOnInTheirOwnColour) {
  Screen().PushKey(kbIns);
  Screen().PushText(" ");
  Run();
  RowText(0, 0, 1);  // flushes the screen
  const std::uint8_t normal = Screen().AttrAt(2, 6);
  EXPECT_EQ(List().Focused, 2);
  EXPECT_EQ(List().Members().MarkedCount(), 2);
  EXPECT_NE(Frame().find(" G.PAK: 2 marked, 120 bytes "), std::string::npos) << Frame();
  const std::uint8_t marked = Screen().AttrAt(2, 3);
  EXPECT_NE(marked, normal);
  EXPECT_EQ(Screen().AttrAt(2, 4), marked);
  EXPECT_NE(Screen().AttrAt(2, 5), marked) << "the focused row";
  // Unmarking the second.
  Screen().PushKey(kbUp);
  Screen().PushKey(kbIns);
  Run();
  EXPECT_EQ(List().Members().MarkedCount(), 1);
  RowText(0, 0, 1);
  EXPECT_EQ(Screen().AttrAt(2, 4), normal);
  EXPECT_NE(Frame().find(" G.PAK: 1 marked, 50 bytes "), std::string::npos) << Frame();
}

TEST_F(PakListTest, AnAddKeepsTheMarksOnTheirMembersAndTheFrameCountsThem) {
  Screen().PushKey(kbDown);
  Screen().PushKey(kbIns);  // maps/e1m2.bsp
  Run();
  WriteFile("aaa.txt", "a");
  ExecuteCommand("ADD aaa.txt");  // the first row now
  ASSERT_EQ(Name(0), "aaa.txt             ");
  EXPECT_EQ(List().Members().MarkedPlaces(), (std::vector<int>{2}));
  ExecuteCommand("ADD aaa.txt readme.txt");  // replaced: marks on others stay
  EXPECT_EQ(List().Members().MarkedPlaces(), (std::vector<int>{2}));
  RowText(0, 0, 1);
  EXPECT_NE(Screen().AttrAt(2, 5), Screen().AttrAt(2, 6)) << "maps/e1m2.bsp in the marked colour";
  EXPECT_NE(Frame().find(" G.PAK: 1 marked, 70 bytes "), std::string::npos) << Frame();
  ExecuteCommand("ADD aaa.txt maps/e1m2.bsp");  // the marked member replaced is another member
  EXPECT_EQ(List().Members().MarkedCount(), 0);
  EXPECT_EQ(Frame().find("marked"), std::string::npos) << Frame();
}

TEST_F(PakListTest, TheFocusStaysOnItsMemberOrItsRowWhenTheDirectoryChanges) {
  for (int i = 0; i < 3; ++i) Screen().PushKey(kbDown);
  Run();
  ASSERT_EQ(FocusedName(), "sound/env/wind.wav");
  WriteFile("aaa.txt", "a");
  ExecuteCommand("ADD aaa.txt");  // sorts first
  EXPECT_EQ(FocusedName(), "sound/env/wind.wav");
  ExecuteCommand("DELETE sound/env/wind.wav");
  EXPECT_EQ(FocusedName(), "sound/hit.wav") << "the row the deleted member had";
  ExecuteCommand("DELETE sound/hit.wav");
  EXPECT_EQ(FocusedName(), "readme.txt") << "the last row";
}

TEST_F(PakListTest, ARightClickMarksTheMemberUnderTheMouse) {
  Screen().PushClick({5, 5}, mbRightButton);
  Run();
  EXPECT_EQ(List().Members().MarkedCount(), 1);
  EXPECT_EQ(List().Focused, 2);
  EXPECT_TRUE(List().Members().Marked(2));
  Screen().PushClick({5, 5}, mbRightButton);
  Run();
  EXPECT_EQ(List().Members().MarkedCount(), 0);
}

TEST_F(PakListTest, PlusMarksByPatternAndMinusClears) {
  Screen().PushText("+");
  Screen().PushText("**/*.wav");
  Screen().PushKey(kbEnter);
  Run();
  EXPECT_EQ(List().Members().MarkedCount(), 2);
  EXPECT_EQ(List().Members().MarkedBytes(), 15);
  Screen().PushText("-");
  Run();
  EXPECT_EQ(List().Members().MarkedCount(), 0);
  EXPECT_NE(Frame().find(" G.PAK "), std::string::npos) << Frame();
}

// Marks or a filter that take nothing once said nothing at all.
TEST_F(PakListTest, MarksOrAFilterThatTakeNothingSaySoOnTheConsole) {
  Screen().PushText("+");
  Screen().PushText("*.mdl");
  Screen().PushKey(kbEnter);
  Run();
  EXPECT_EQ(CommandLines().back(), "No member matches *.mdl");
  Screen().PushKey(0x0006);  // Ctrl-F
  Screen().PushText("*.lmp");
  Screen().PushKey(kbEnter);
  Run();
  EXPECT_EQ(CommandLines().back(), "No member matches *.lmp");
  EXPECT_EQ(List().Range, 0);
  EXPECT_FALSE(DryScreenShows("No member matches")) << "no box";
}

TEST_F(PakListTest, CtrlFFiltersByWholeNameAndTheFrameSaysSo) {
  Screen().PushKey(kbDown);
  Screen().PushKey(kbDown);
  Screen().PushKey(kbDown);  // sound/env/wind.wav
  Screen().PushKey(0x0006);  // Ctrl-F
  Screen().PushText("sound/**");
  Screen().PushKey(kbEnter);
  Run();
  EXPECT_EQ(Name(0), "sound/env/wind.wav  ");
  EXPECT_EQ(Name(1), "sound/hit.wav       ");
  EXPECT_EQ(Name(2), std::string(20, ' '));
  EXPECT_EQ(FocusedName(), "sound/env/wind.wav");
  EXPECT_NE(Frame().find(" G.PAK: filter sound/** "), std::string::npos) << Frame();
  // An empty filter shows all again, the focus still on the same member.
  Screen().PushKey(0x0006);
  for (int i = 0; i < 8; ++i) Screen().PushKey(kbBack);
  Screen().PushKey(kbEnter);
  Run();
  EXPECT_EQ(List().Range, 5);
  EXPECT_EQ(FocusedName(), "sound/env/wind.wav");
  EXPECT_EQ(Frame().find("filter"), std::string::npos) << Frame();
}

TEST_F(PakListTest, SortKeysAndHeadingClicksKeepTheFocusedMember) {
  Screen().PushKey(kbDown);  // maps/e1m2.bsp, the largest
  Screen().PushKey(0x6100);  // Ctrl-F4: by size
  Run();
  EXPECT_EQ(Name(0), "sound/env/wind.wav  ");
  EXPECT_EQ(Name(4), "maps/e1m2.bsp       ");
  EXPECT_EQ(List().Focused, 4);
  EXPECT_NE(Frame().find(" G.PAK: by size "), std::string::npos) << Frame();
  // A click on "Startpos": by position, the order the data lies in.
  Screen().PushClick({60, 2});
  Run();
  EXPECT_EQ(Name(0), "maps/e1m1.bsp       ");
  EXPECT_EQ(Name(2), "sound/hit.wav       ");
  EXPECT_EQ(FocusedName(), "maps/e1m2.bsp");
  Screen().PushClick({72, 2});  // "Size"
  Run();
  EXPECT_EQ(List().Members().Sort(), TSortKey::size);
  Screen().PushClick({3, 2});  // "Filename"
  Run();
  EXPECT_EQ(Name(0), "maps/e1m1.bsp       ");
  EXPECT_EQ(Name(2), "readme.txt          ");
  EXPECT_EQ(FocusedName(), "maps/e1m2.bsp");
  Screen().PushKey(0x6300);  // Ctrl-F6: by position
  Run();
  EXPECT_EQ(List().Members().Sort(), TSortKey::position);
  Screen().PushKey(0x6000);  // Ctrl-F3: by name
  Run();
  EXPECT_EQ(List().Members().Sort(), TSortKey::name);
}

TEST_F(PakListTest, CtrlF7ShowsTheOrderOfTheDirectoryInTheFile) {
  Screen().PushKey(0x6400);
  Run();
  EXPECT_EQ(Name(0), "maps/e1m1.bsp       ");
  EXPECT_EQ(Name(2), "sound/hit.wav       ");
  EXPECT_EQ(Name(3), "sound/env/wind.wav  ");
  EXPECT_EQ(Name(4), "readme.txt          ");
  EXPECT_NE(Frame().find(" G.PAK: in disk order "), std::string::npos) << Frame();
}

TEST_F(PakListTest, FolderViewWithCountsEnterOpensBackspaceGoesUp) {
  Screen().PushKey(0x0014);  // Ctrl-T
  Run();
  EXPECT_EQ(RowText(3, 2, 74), "maps/" + std::string(51, ' ') + "      <2>      120");
  EXPECT_EQ(RowText(4, 2, 74), "sound/" + std::string(50, ' ') + "      <2>       15");
  EXPECT_EQ(Name(2), "readme.txt          ");
  EXPECT_NE(Frame().find(" G.PAK: folder / "), std::string::npos) << Frame();
  Screen().PushKey(kbDown);
  Screen().PushKey(kbEnter);
  Run();
  EXPECT_EQ(Name(0), "..                  ");
  EXPECT_EQ(Name(1), "env/                ");
  EXPECT_EQ(Name(2), "hit.wav             ");
  EXPECT_NE(Frame().find(" G.PAK: folder sound/ "), std::string::npos) << Frame();
  // A double click on a folder opens it too.
  Screen().PushClick({3, 4}, mbLeftButton, true);
  Run();
  EXPECT_EQ(Name(1), "wind.wav            ");
  Screen().PushKey(kbBack);
  Run();
  EXPECT_EQ(FocusedName(), "env/") << "the folder just left";
  Screen().PushKey(kbBack);
  Run();
  EXPECT_EQ(Name(0), "maps/               ");
  EXPECT_EQ(FocusedName(), "sound/");
  Screen().PushKey(0x0014);
  Run();
  EXPECT_EQ(List().Range, 5);
  EXPECT_EQ(Name(0), "maps/e1m1.bsp       ");
}

TEST_F(PakListTest, TypedLettersFindTheNextName) {
  Screen().PushText("re");
  Run();
  EXPECT_EQ(FocusedName(), "readme.txt");
  // Any other key ends the word: "h" alone then finds hit.wav by its base name.
  Screen().PushKey(kbHome);
  Screen().PushText("h");
  Run();
  EXPECT_EQ(FocusedName(), "sound/hit.wav");
  // A letter that matches nothing leaves the focus where it is.
  Screen().PushText("q");
  Run();
  EXPECT_EQ(FocusedName(), "sound/hit.wav");
}

TEST_F(PakListTest, TheListMenuReachesTheListWhileTheConsoleIsInFront) {
  Screen().PushKey(kbAltO);  // the console comes to the front
  Screen().PushKey(kbAltL);
  Screen().PushText("s");  // Sort by size
  Run();
  EXPECT_EQ(List().Members().Sort(), TSortKey::size);
}

}  // namespace

namespace {

std::vector<std::string> JournalLines(TSession& session) {
  std::vector<std::string> lines;
  session.Journal->ForEach([&](const std::string& line) { lines.push_back(line); });
  return lines;
}

// Extract (F5) and Unpack while members are marked: one UNPACK of them all,
// echoed and journalled as one line, which played back writes the same files.
TEST_F(PakListTest, ExtractOfMarkedMembersRunsAndJournalsOneUnpack) {
  Session().Journal = std::make_unique<TJournal>();
  Screen().PushKey(kbDown);
  Screen().PushKey(kbIns);  // maps/e1m2.bsp
  Screen().PushKey(kbDown);
  Screen().PushKey(kbDown);
  Screen().PushKey(kbIns);  // sound/hit.wav
  Screen().PushKey(kbF5);
  Screen().PushText("out");
  Screen().PushKey(kbEnter);
  Run();
  EXPECT_EQ(ReadFile("out/maps/e1m2.bsp"), std::string(70, 'n'));
  EXPECT_EQ(ReadFile("out/sound/hit.wav"), std::string(10, 'h'));
  EXPECT_FALSE(std::filesystem::exists("out/maps/e1m1.bsp"));
  EXPECT_EQ(JournalLines(Session()),
            std::vector<std::string>{"UNPACK {maps/e1m2.bsp,sound/hit.wav} out"});
  EXPECT_EQ(List().Members().MarkedCount(), 0);
  const std::vector<std::string> lines = CommandLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.starts_with("Command>"); }),
            2)
      << "the OPEN and one UNPACK";

  // Played back, the line writes the same two files and no other.
  std::filesystem::remove_all("out");
  ExecuteCommand(JournalLines(Session()).back());
  EXPECT_EQ(ReadFile("out/maps/e1m2.bsp"), std::string(70, 'n'));
  EXPECT_EQ(ReadFile("out/sound/hit.wav"), std::string(10, 'h'));
  EXPECT_FALSE(std::filesystem::exists("out/readme.txt"));
}

// A name is its own pattern however it reads: "a*.txt" marked takes only itself.
TEST_F(PakListTest, AMarkedNameWithWildcardsOrAListsCharactersTakesOnlyItself) {
  WriteFile("S.PAK", PakBytes({{"a*.txt", "star"},
                               {"ab.txt", "ab"},
                               {"{x,y}", "list"},
                               {"x", "x"},
                               {"d/ab.txt", "deep"}}));
  ExecuteCommand("CLOSE");
  ExecuteCommand("OPEN S.PAK");
  Screen().PushKey(kbIns);  // "a*.txt"
  Screen().PushKey(kbIns);  // ab.txt, at the root only
  Screen().PushKey(kbDown);
  Screen().PushKey(kbDown);
  Screen().PushKey(kbIns);  // "{x,y}", not x
  Screen().PushKey(kbF5);
  Screen().PushText("out");
  Screen().PushKey(kbEnter);
  Run();
  EXPECT_EQ(FilesBelow("out"), (std::map<std::string, std::string>{
                                   {"a*.txt", "star"}, {"ab.txt", "ab"}, {"{x,y}", "list"}}));
}

// 100 marked of 2,000 once ran 100 UNPACK commands and printed some 200,000
// lines, most of them "was skipped".
TEST_F(PakListTest, HundredMarkedOfTwoThousandAreOneCommandWithALineEach) {
  std::vector<TMember> members;
  for (int i = 0; i < 2000; ++i)
    members.push_back({"sound/level" + std::to_string(i % 7) + "/s" + std::to_string(i) + ".wav",
                       std::to_string(i)});
  WriteFile("BIG.PAK", PakBytes(members));
  ExecuteCommand("CLOSE");
  ExecuteCommand("OPEN BIG.PAK");
  Session().Journal = std::make_unique<TJournal>();
  for (int i = 0; i < 100; ++i) {
    Screen().PushKey(kbIns);
    for (int k = 0; k < 18; ++k) Screen().PushKey(kbDown);
  }
  Run();
  const std::size_t before = CommandLines().size();
  Screen().PushKey(kbF5);
  Screen().PushText("out");
  Screen().PushKey(kbEnter);
  Run();
  const std::vector<std::string> journal = JournalLines(Session());
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_TRUE(journal[0].starts_with("UNPACK {sound/level")) << journal[0];
  EXPECT_EQ(FilesBelow("out").size(), 100u);
  // The echo, the opening line, a line a member, the summary.
  EXPECT_EQ(CommandLines().size() - before, 103u);
  EXPECT_EQ(CommandLines().back(), "100 members unpacked (340 bytes), 0 not unpacked");

  std::filesystem::remove_all("out");
  WriteFile("replay.cmd", journal[0] + "\r\n");
  const std::size_t replayed = CommandLines().size();
  ExecuteCommand("RUNSCRIPT replay.cmd");
  EXPECT_EQ(FilesBelow("out").size(), 100u);
  EXPECT_EQ(CommandLines().size() - replayed, 104u) << "and the RUNSCRIPT echo";
}

// Del while members are marked: one confirmation, then one DELETE of them all,
// journalled; played back on the archive as it was, the same go.
TEST_F(PakListTest, DelOfMarkedMembersDeletesThemInOneJournalledDelete) {
  const std::string before = ReadFile("G.PAK");
  Session().Journal = std::make_unique<TJournal>();
  Screen().PushKey(kbIns);  // maps/e1m1.bsp
  Screen().PushKey(kbIns);  // maps/e1m2.bsp
  Screen().PushKey(kbDown);
  Screen().PushKey(kbIns);  // sound/env/wind.wav
  Screen().PushKey(kbDel);
  Run();
  EXPECT_TRUE(DryScreenShows("Delete the 3 marked members?"));
  Screen().PushKey(kbDel);
  Screen().PushText("y");
  Run();
  EXPECT_EQ(List().Range, 2);
  EXPECT_EQ(Name(0), "readme.txt          ");
  EXPECT_EQ(Name(1), "sound/hit.wav       ");
  EXPECT_NE(RowText(23, 0, 80).find(" 2 members, 30 bytes"), std::string::npos)
      << RowText(23, 0, 80);
  const std::vector<std::string> journal = JournalLines(Session());
  EXPECT_EQ(journal,
            std::vector<std::string>{"DELETE {maps/e1m1.bsp,maps/e1m2.bsp,sound/env/wind.wav}"});

  // Played back on a copy of the archive as it was.
  WriteFile("P.PAK", before);
  ExecuteCommand("OPEN P.PAK");
  ExecuteCommand(journal[0]);
  EXPECT_EQ(CurrentWindow()->ListBox->Range, 2);
  EXPECT_EQ(CurrentWindow()->ListBox->Members().ShownName(0), "readme.txt");
}

// On a folder row of the folder view, Del, Rename, Unpack and Extract act on
// the folder; Del once did nothing (a bare "Command>DELETE").
TEST_F(PakListTest, OnAFolderRowDelRenameUnpackAndExtractTakeTheFolder) {
  Session().Journal = std::make_unique<TJournal>();
  Screen().PushKey(0x0014);  // Ctrl-T: maps/ is focused
  Screen().PushKey(kbF5);
  Screen().PushText("out");
  Screen().PushKey(kbEnter);
  Screen().PushKey(kbAltP);
  Screen().PushText("u");  // the Unpack dialog offers maps/**
  Screen().PushKey(kbTab);
  Screen().PushText("again");
  Screen().PushKey(kbEnter);
  Run();
  EXPECT_EQ(FilesBelow("out").size(), 2u);
  EXPECT_EQ(FilesBelow("again").size(), 2u);
  EXPECT_TRUE(std::filesystem::exists("again/maps/e1m2.bsp"));
  Screen().PushKey(kbAltP);
  Screen().PushText("r");
  Screen().PushKey(kbCtrlY);
  Screen().PushText("levels/");
  Screen().PushKey(kbEnter);
  Run();
  EXPECT_EQ(Name(0), "levels/             ");
  Screen().PushKey(kbDel);
  Run();
  EXPECT_TRUE(DryScreenShows("Delete the 2 members under levels/?"));
  Screen().PushKey(kbDel);
  Screen().PushText("y");
  Run();
  EXPECT_EQ(List().Range, 2) << "sound/ and readme.txt";
  EXPECT_EQ(JournalLines(Session()),
            (std::vector<std::string>{"UNPACK maps/** out", "UNPACK maps/** again",
                                      "RENAME maps/ levels/", "DELETE levels/**"}));
}

TEST_F(PakListTest, DelWithoutMarksStillAsksForTheFocusedMemberOnly) {
  Screen().PushKey(kbDel);
  Run();
  EXPECT_TRUE(DryScreenShows("Delete member maps/e1m1.bsp?"));
  EXPECT_EQ(List().Range, 5);
}

}  // namespace
