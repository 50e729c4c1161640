// The editing operations on their own: DELETE by whole-name pattern, RENAME of
// a member or a folder and its refusals, COMPACT with its progress; their
// lines and kinds, the directory after write-back, and the observers told.
#include "ops/edit.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ops/ops_fixture.h"

namespace {

// Drives delete, rename and compact on a four-member archive and checks the reported lines, the
// boxes and the directory that results. Open builds the archive, an operation changes it, and
// ReopenArchive or CloseArchive writes it back, so that later checks see what reached the disk.
// Names turns the listing into bare names for comparison. It reads through archive_, which is null
// until a test assigns it and has to be assigned again after each reopening.
class EditTest : public OpsTest {
 protected:
  TArchive& Open() {
    // The data lies in this order from offset 12, behind the header: 3 bytes at 12, 5 at 15, 4 at
    // 20 and 6 at 24. The offsets and byte counts expected in the tests follow from this.
    return OpenArchive({{"maps/e1m1.bsp", "aaa"},
                        {"maps/e1m2.bsp", "bbbbb"},
                        {"readme.txt", "cccc"},
                        {"sound/a.wav", "dddddd"}});
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const std::string& line : Listed(*archive_))
      names.push_back(line.substr(0, line.find(' ')));
    return names;
  }
  TArchive* archive_ = nullptr;
};

TEST_F(EditTest, DeleteRemovesEveryMemberTheWholeNameMatchesOneLineEach) {
  archive_ = &Open();
  DeleteMembers(*archive_, Reporter(), "maps/*.bsp");
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"Deleting member maps/e1m1.bsp",
                                                  "Deleting member maps/e1m2.bsp",
                                                  "2 members deleted (8 bytes)"}));
  EXPECT_TRUE(NewBoxes().empty());
  // The observers are told once for the whole operation, not once for each of the two members.
  EXPECT_EQ(Changes(), 1);
  archive_ = &ReopenArchive();
  EXPECT_EQ(Names(), (std::vector<std::string>{"readme.txt", "sound/a.wav"}));
  // The deleted bytes and the old directory are unused until compaction.
  EXPECT_EQ(archive_->File().UnusedBytes(), 8 + 256);

  // A pattern that matches nothing.
  Mark();
  DeleteMembers(*archive_, Reporter(), "*.mdl");
  EXPECT_EQ(NewBoxes(), (std::vector<std::string>{"Error : no member matches *.mdl"}));
  // A pattern without a match leaves the archive unmodified, so closing it has nothing to write
  // back.
  EXPECT_FALSE(archive_->File().Modified());
  // Without a '/' a pattern takes the base name in any folder.
  DeleteMembers(*archive_, Reporter(), "*.wav");
  EXPECT_EQ(Names(), (std::vector<std::string>{"readme.txt"}));
  // This matches both remaining parts of the name space at once and may empty the archive; no last
  // member is kept back.
  DeleteMembers(*archive_, Reporter(), "**");
  EXPECT_TRUE(Names().empty());
}

TEST_F(EditTest, RenameOfAMemberOrAFolderAndItsRefusals) {
  struct Case {
    const char* what;
    std::string from, to;
    std::vector<std::string> lines;  // reported
    std::vector<std::string> names;  // after write-back
  };
  // This list also marks a refusal: the loop takes a case whose names equal it as refused. A case
  // that should succeed must therefore change at least one name.
  const std::vector<std::string> unchanged = {"maps/e1m1.bsp", "maps/e1m2.bsp", "readme.txt",
                                              "sound/a.wav"};
  // One byte more than the 56-byte name field of a directory entry can hold.
  const std::string long57(57, 'x');
  // A source ending in a slash means a folder, and the target then counts as a folder even without
  // its slash ("fx" gives fx/a.wav). The limits are checked on the resulting full name, which is
  // why the refusal of "../" quotes ../e1m1.bsp.
  const Case cases[] = {
      {"a member",
       "readme.txt",
       "docs/readme.txt",
       {"Renaming member readme.txt as docs/readme.txt", "1 member renamed"},
       {"docs/readme.txt", "maps/e1m1.bsp", "maps/e1m2.bsp", "sound/a.wav"}},
      {"a folder",
       "maps/",
       "levels/",
       {"Renaming member maps/e1m1.bsp as levels/e1m1.bsp",
        "Renaming member maps/e1m2.bsp as levels/e1m2.bsp", "2 members renamed"},
       {"levels/e1m1.bsp", "levels/e1m2.bsp", "readme.txt", "sound/a.wav"}},
      {"a folder named without its slash",
       "sound/",
       "fx",
       {"Renaming member sound/a.wav as fx/a.wav", "1 member renamed"},
       {"fx/a.wav", "maps/e1m1.bsp", "maps/e1m2.bsp", "readme.txt"}},
      {"a name another member keeps",
       "readme.txt",
       "sound/a.wav",
       {"Error : name already in use (sound/a.wav)"},
       unchanged},
      {"to exactly 56 bytes, which engines misread: done, with a warning",
       "readme.txt",
       std::string(56, 'f'),
       {"Renaming member readme.txt as " + std::string(56, 'f'),
        "Warning : " + std::string(56, 'f') + " has 56 bytes, no NUL: engines miss it",
        "1 member renamed"},
       {std::string(56, 'f'), "maps/e1m1.bsp", "maps/e1m2.bsp", "sound/a.wav"}},
      {"over 56 bytes",
       "readme.txt",
       long57,
       {"Error : name over 56 bytes (" + long57 + ")"},
       unchanged},
      {"a name beginning with /",
       "readme.txt",
       "/etc/passwd",
       {"Error : name begins with / (/etc/passwd)"},
       unchanged},
      {"a '..' component", "maps/", "../", {"Error : bad name component (../e1m1.bsp)"}, unchanged},
      {"no such member", "nothing", "x", {"Error : no member matches nothing"}, unchanged},
      {"no such folder", "music/", "x/", {"Error : no member matches music/"}, unchanged},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh archive, since the case before may have renamed and written
    // back its members.
    archive_ = &Open();
    RenameMembers(*archive_, Reporter(), c.from, c.to);
    EXPECT_EQ(NewLines(), c.lines) << c.what;
    const bool refused = c.names == unchanged;
    // A refusal shows all its lines as boxes, while a successful rename raises none. The warning
    // about a 56-byte name is thus a line without a box.
    EXPECT_EQ(NewBoxes().size(), refused ? c.lines.size() : 0u) << c.what;
    EXPECT_EQ(archive_->File().Modified(), !refused) << c.what;
    archive_ = &ReopenArchive();
    EXPECT_EQ(Names(), c.names) << c.what;
  }
}

// A typed '\\' is a '/' in the old name too; two entries that show as one
// name (a stored "a\\b.txt" beside "a/b.txt") are refused by that name, not
// as the archive's fault.
TEST_F(EditTest, RenameReadsABackslashAsASlashAndRefusesTwoEntriesOfOneShownName) {
  archive_ = &Open();
  RenameMembers(*archive_, Reporter(), "maps\\e1m1.bsp", "e1m1.bsp");
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"Renaming member maps/e1m1.bsp as e1m1.bsp",
                                                  "1 member renamed"}));
  CloseArchive();
  Mark();
  // The first and last entries are stored under different bytes but both show as a/b.txt, so a
  // typed name cannot tell them apart.
  TArchive& two = OpenArchive({{"a/b.txt", "slash"}, {"a/c.txt", "c"}, {"a\\b.txt", "back"}});
  // Once by the member's name and once by its folder. In the second case a/c.txt is not renamed
  // either: the whole request is refused before anything changes.
  for (const auto& [from, to] : {std::pair{"a/b.txt", "x.txt"}, {"a/", "z/"}}) {
    RenameMembers(two, Reporter(), from, to);
    EXPECT_EQ(NewBoxes(), (std::vector<std::string>{"Error : two entries answer to a/b.txt"}))
        << from;
    Mark();
  }
  EXPECT_FALSE(two.File().Modified());
}

TEST_F(EditTest, RenamedMembersKeepTheirBytes) {
  archive_ = &Open();
  RenameMembers(*archive_, Reporter(), "maps/", "levels/");
  archive_ = &ReopenArchive();
  // Offset 12 and length 3, then 15 and 5, are the values Open gave these members. A rename
  // touches the directory and moves no data.
  EXPECT_EQ(Listed(*archive_)[0],
            FormatMsg("%-56s %8d %8d", {std::string("levels/e1m1.bsp"), 12, 3}));
  EXPECT_EQ(Listed(*archive_)[1],
            FormatMsg("%-56s %8d %8d", {std::string("levels/e1m2.bsp"), 15, 5}));
}

TEST_F(EditTest, CompactShowsMembersAndBytesAndReportsWhatItGaveBack) {
  archive_ = &Open();
  DeleteMembers(*archive_, Reporter(), "maps/e1m1.bsp");
  Mark();
  CompactArchive(*archive_, Reporter());
  // Write-back first (the old directory and e1m1's 3 bytes unused), then the
  // three members after the gap move in place.
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"TEST.PAK compacted: 259 bytes given back"}));
  ASSERT_FALSE(Reporter().Log.empty());
  EXPECT_EQ(Reporter().Log.front(), "begin: Compacting");
  EXPECT_EQ(Reporter().Log[1], "status: Member 0 of 3 in place");
  // The total counts only the data to be moved: 5 + 4 + 6 = 15 bytes.
  EXPECT_EQ(Reporter().Log[2], "total: 15");
  EXPECT_NE(
      std::find(Reporter().Log.begin(), Reporter().Log.end(), "status: Member 3 of 3 in place"),
      Reporter().Log.end());
  EXPECT_EQ(Reporter().Log.back(), "line: TEST.PAK compacted: 259 bytes given back");
  EXPECT_EQ(Changes(), 2);
  CloseArchive();
  // After compaction the file is byte for byte what a new pak of the three members would be: 12 +
  // 15 + 3 * 64 = 219 bytes, with no gap left.
  EXPECT_EQ(
      ReadFile("TEST.PAK"),
      PakBytes({{"maps/e1m2.bsp", "bbbbb"}, {"readme.txt", "cccc"}, {"sound/a.wav", "dddddd"}}));
}

}  // namespace
