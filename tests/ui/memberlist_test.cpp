// The rows the archive window's list shows: order, filter, marks, folders and
// type-ahead find, on an index built in memory.
#include "ui/memberlist.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Builds an index from name, position and length. The entries end up in name order whatever order
// they are given in, and the tests count places in that order.
TPakIndex MakeIndex(const std::vector<std::tuple<std::string, int, int>>& members) {
  TPakIndex index;
  for (const auto& [name, position, length] : members) {
    TPakEntry e;
    e.Name = DosToPakName(name);
    e.Position = position;
    e.Length = length;
    index.Insert(e);
  }
  return index;
}

// Copies the names in row order, so one comparison checks both which rows are shown and how they
// are sorted.
std::vector<std::string> Shown(const TMemberList& list) {
  std::vector<std::string> names;
  for (int row = 0; row < list.Count(); ++row) names.emplace_back(list.ShownName(row));
  return names;
}

// By place: 0 maps/e1m1.bsp, 1 maps/e1m2.bsp, 2 readme.txt, 3 sound/env/wind.wav, 4 sound/hit.wav.
// Name, size and position give three different orders, so a sort by the wrong key shows up.
const TPakIndex sample = MakeIndex({{"maps/e1m1.bsp", 300, 50},
                                    {"maps/e1m2.bsp", 12, 70},
                                    {"sound/hit.wav", 100, 10},
                                    {"sound/env/wind.wav", 200, 5},
                                    {"readme.txt", 400, 20}});

TEST(MemberList, SortsByNameSizeAndPosition) {
  TMemberList list;
  list.Reset(&sample);
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"maps/e1m1.bsp", "maps/e1m2.bsp", "readme.txt",
                                                   "sound/env/wind.wav", "sound/hit.wav"}));
  list.SetSort(TSortKey::size);
  EXPECT_EQ(Shown(list),
            (std::vector<std::string>{"sound/env/wind.wav", "sound/hit.wav", "readme.txt",
                                      "maps/e1m1.bsp", "maps/e1m2.bsp"}));
  list.SetSort(TSortKey::position);
  EXPECT_EQ(Shown(list),
            (std::vector<std::string>{"maps/e1m2.bsp", "sound/hit.wav", "sound/env/wind.wav",
                                      "maps/e1m1.bsp", "readme.txt"}));
  // A place is a member's number in the index and does not change with the sort; the row does.
  // Sorted by position, place 0 is in row 3.
  EXPECT_EQ(list.RowOfPlace(0), 3);  // maps/e1m1.bsp
}

TEST(MemberList, DiskOrderPutsMembersWithoutARankLast) {
  TMemberList list;
  list.Reset(&sample);
  // Ranks go by place: maps/e1m2.bsp has 0, maps/e1m1.bsp 1 and wind.wav 2. The two with -1 follow
  // in name order.
  list.SetDiskRanks({1, 0, -1, 2, -1});
  list.SetSort(TSortKey::disk);
  EXPECT_EQ(Shown(list),
            (std::vector<std::string>{"maps/e1m2.bsp", "maps/e1m1.bsp", "sound/env/wind.wav",
                                      "readme.txt", "sound/hit.wav"}));
}

TEST(MemberList, FilterKeepsWholeNameMatchesInTheChosenOrder) {
  TMemberList list;
  list.Reset(&sample);
  list.SetSort(TSortKey::size);
  // The pattern reaches wind.wav two folders down, and the size order set before it still holds: 5
  // bytes, then 10.
  list.SetFilter("**/*.wav");
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"sound/env/wind.wav", "sound/hit.wav"}));
  list.SetFilter("*.txt");
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"readme.txt"}));
  list.SetFilter("maps/*");
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.RowOfPlace(2), -1);  // readme.txt is not shown
  list.SetFilter("");
  EXPECT_EQ(list.Count(), 5);
}

TEST(MemberList, MarksCountMembersAndBytesAndSurviveAReset) {
  TMemberList list;
  list.Reset(&sample);
  // ToggleMark takes a row. Here the list is unfiltered and in name order, so row and place are
  // the same number.
  list.ToggleMark(0);
  list.ToggleMark(2);
  EXPECT_EQ(list.MarkedCount(), 2);
  EXPECT_EQ(list.MarkedBytes(), 70);
  list.ToggleMark(2);
  EXPECT_EQ(list.MarkedCount(), 1);
  // The result counts newly marked members, which is why the same pattern gives 0 the second time.
  EXPECT_EQ(list.MarkMatching("sound/**"), 2);
  EXPECT_EQ(list.MarkMatching("sound/**"), 0);  // already marked
  EXPECT_EQ(list.MarkedCount(), 3);
  // 50 + 5 + 10: maps/e1m1.bsp and the two sounds, with readme.txt unmarked again.
  EXPECT_EQ(list.MarkedBytes(), 65);
  EXPECT_EQ(list.MarkedPlaces(), (std::vector<int>{0, 3, 4}));

  // A member added in front: the marks stay on their members.
  TPakIndex grown = sample;
  TPakEntry added;
  added.Name = DosToPakName("aaa.txt");
  grown.Insert(added);
  list.Reset(&grown);
  // aaa.txt takes place 0 and moves the others up by one, so the marks go from 0, 3, 4 to 1, 4, 5.
  EXPECT_EQ(list.MarkedPlaces(), (std::vector<int>{1, 4, 5}));
  EXPECT_TRUE(list.Marked(1));
  EXPECT_FALSE(list.Marked(0));
  list.ClearMarks();
  EXPECT_EQ(list.MarkedCount(), 0);
  EXPECT_EQ(list.MarkedBytes(), 0);
}

// Here the list cannot compare with the old index at Reset, since the same object has already
// changed. Marks kept as bare places would land on other members.
TEST(MemberList, MarksStayOnTheirMembersWhenTheIndexChangesInPlace) {
  // The archive window shows the archive's own index, which an ADD or a
  // DELETE changes under the list before it is reset.
  TPakIndex index = sample;
  TMemberList list;
  list.Reset(&index);
  list.ToggleMark(list.RowOfPlace(2));  // readme.txt
  list.ToggleMark(list.RowOfPlace(4));  // sound/hit.wav
  TPakEntry added;
  added.Name = DosToPakName("aaa.txt");
  added.Position = 500;
  added.Length = 1;
  index.Insert(added);
  list.Reset(&index);
  // The insertion moves readme.txt from place 2 to 3 and sound/hit.wav from 4 to 5.
  EXPECT_EQ(list.MarkedPlaces(), (std::vector<int>{3, 5}));
  EXPECT_EQ(list.MarkedBytes(), 30);

  // Members removed behind the marked ones: the marks read no place beyond the index.
  index.RemoveIf([](const TPakEntry& e) { return e.Position != 400 && e.Position != 500; });
  // Two members are left, so the marked places 3 and 5 no longer exist. The mark of sound/hit.wav
  // goes with its member, and readme.txt keeps its own at place 1.
  list.Reset(&index);
  EXPECT_EQ(list.MarkedPlaces(), (std::vector<int>{1}));  // readme.txt, behind aaa.txt
  EXPECT_EQ(list.MarkedBytes(), 20);
}

TEST(MemberList, FolderViewShowsFoldersWithTotalsThenMembers) {
  TMemberList list;
  list.Reset(&sample);
  list.SetFolderView(true);
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"maps/", "sound/", "readme.txt"}));
  EXPECT_TRUE(list.Row(1).IsFolder);
  EXPECT_EQ(list.Row(1).Members, 2);
  // 10 + 5: a folder's totals include members in the folders below it, here wind.wav in env/.
  EXPECT_EQ(list.Row(1).Bytes, 15);
  // A folder row has no index entry behind it, so callers must expect null here.
  EXPECT_EQ(list.EntryAt(1), nullptr);
  list.OpenFolder("sound/");
  EXPECT_EQ(list.Folder(), "sound/");
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"..", "env/", "hit.wav"}));
  // The name is taken relative to the open folder, as the row shows it: env/ opens sound/env/.
  list.OpenFolder("env/");
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"..", "wind.wav"}));
  // True means there was a folder to leave. This step returns to sound/, the .. below goes to the
  // top, and from there FolderUp gives false.
  EXPECT_TRUE(list.FolderUp());
  list.OpenFolder("..");
  EXPECT_EQ(list.Folder(), "");
  EXPECT_FALSE(list.FolderUp());
  // Folders count only the members the filter keeps.
  list.SetFilter("**/hit.wav");
  // maps/ disappears altogether, because no member in it passes the filter.
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"sound/"}));
  EXPECT_EQ(list.Row(0).Members, 1);
  list.SetFolderView(false);
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"sound/hit.wav"}));
}

TEST(MemberList, FindPrefixMatchesTheShownOrBaseNameFromARowOnGoingRound) {
  TMemberList list;
  list.Reset(&sample);
  // Case does not matter: R finds readme.txt in row 2.
  EXPECT_EQ(list.FindPrefix("R", 0), 2);
  EXPECT_EQ(list.FindPrefix("e1", 0), 0);  // the base name e1m1.bsp
  // The search includes the row it starts from, so maps/e1m2.bsp in row 1 is found at once.
  EXPECT_EQ(list.FindPrefix("e1", 1), 1);
  EXPECT_EQ(list.FindPrefix("maps/", 2), 0);  // round past the end
  EXPECT_EQ(list.FindPrefix("zzz", 0), -1);
  // An empty text finds nothing, although it is a prefix of any name.
  EXPECT_EQ(list.FindPrefix("", 0), -1);
}

}  // namespace
