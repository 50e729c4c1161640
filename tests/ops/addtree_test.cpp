// ADD of a folder on its own: the files in byte order of their paths, the
// member names, what is skipped or refused, and the summary.
#include "ops/addtree.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ops/ops_fixture.h"

namespace {

using AddTreeTest = OpsTest;
namespace fs = std::filesystem;

void Write(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(AddTreeTest, EveryFileGoesInUnderItsPathInByteOrderWithOneSummary) {
  Write("mod/progs/m000.mdl", "new");
  Write("mod/progs/old/m000.mdl", "old");
  Write("mod/empty.txt", "");
  Write("mod/maps/e1m1.bsp", "bsp!");
  TArchive& archive = OpenArchive({});
  AddTree(archive, Reporter(), "mod", "mod");
  EXPECT_EQ(NewLines(), (std::vector<std::string>{
                            "Adding file mod/empty.txt as mod/empty.txt",
                            "Adding file mod/maps/e1m1.bsp as mod/maps/e1m1.bsp",
                            "Adding file mod/progs/m000.mdl as mod/progs/m000.mdl",
                            "Adding file mod/progs/old/m000.mdl as mod/progs/old/m000.mdl",
                            "4 files added, 0 replaced (10 bytes), 0 refused",
                        }));
  EXPECT_EQ(Changes(), 1);  // the list is shown anew once
  EXPECT_EQ(Listed(archive).size(), 4u);
  // The progress window: which file, how many of how many, and the bytes.
  ASSERT_FALSE(Reporter().Log.empty());
  EXPECT_EQ(Reporter().Log.front(), "begin: Adding");
  EXPECT_NE(std::find(Reporter().Log.begin(), Reporter().Log.end(),
                      "status: File 3 of 4: mod/progs/m000.mdl"),
            Reporter().Log.end());
  EXPECT_NE(std::find(Reporter().Log.begin(), Reporter().Log.end(), "total: 10"),
            Reporter().Log.end());

  Mark();
  AddTree(archive, Reporter(), "mod/", "");  // at the root, and over what it holds
  EXPECT_EQ(NewLines().back(), "4 files added, 0 replaced (10 bytes), 0 refused");
  Mark();
  AddTree(archive, Reporter(), "./mod", "");
  EXPECT_EQ(NewLines().front(), "Adding file ./mod/empty.txt as empty.txt");
  EXPECT_EQ(NewLines().back(), "0 files added, 4 replaced (10 bytes), 0 refused");
  EXPECT_EQ(archive.Index().Count(), 8);
}

TEST_F(AddTreeTest, BadNamesLinksAndPipesGetALineEachAndTheWalkGoesOn) {
  const std::string long60 = std::string(56, 'l') + ".txt";
  Write("mod/a.txt", "a");
  Write("mod/" + long60, "too long");
  Write("outside/o.txt", "outside");
  fs::create_directory_symlink("../outside", "mod/folderlink");
  fs::create_symlink("../outside/o.txt", "mod/filelink.txt");
  ASSERT_EQ(::mkfifo("mod/pipe", 0600), 0);
  Write("mod/z.txt", "z");
  TArchive& archive = OpenArchive({});
  AddTree(archive, Reporter(), "mod", "");
  EXPECT_EQ(NewLines(), (std::vector<std::string>{
                            "Adding file mod/a.txt as a.txt",
                            "Adding file mod/filelink.txt as filelink.txt",
                            "mod/folderlink was skipped: a link to a folder",
                            "Error : name over 56 bytes (" + long60 + ")",
                            "mod/pipe was skipped: not a file",
                            "Adding file mod/z.txt as z.txt",
                            "3 files added, 0 replaced (9 bytes), 1 refused",
                        }));
  // One line each, no box: the walk is not held up by each refusal.
  EXPECT_TRUE(NewBoxes().empty());
  EXPECT_EQ(NewOfKind(TReportKind::Warning).size(), 1u);
}

TEST_F(AddTreeTest, TheArchiveInTheFolderIsNotAddedToItself) {
  TArchive& archive = OpenArchive({{"old.txt", "old"}});
  Write("sub/a.txt", "a");
  fs::create_symlink("TEST.PAK", "link.pak");
  AddTree(archive, Reporter(), ".", "");
  const std::vector<std::string> skipped = NewOfKind(TReportKind::Skip);
  EXPECT_EQ(skipped, (std::vector<std::string>{"./TEST.PAK was skipped: the archive itself",
                                               "./link.pak was skipped: the archive itself"}));
  EXPECT_EQ(Listed(archive).size(), 2u);  // old.txt and sub/a.txt
  EXPECT_NE(archive.Index().Find(DosToPakName("sub/a.txt")), nullptr);
}

TEST_F(AddTreeTest, APrefixThatBreaksTheRulesIsRefusedOnceAndNothingIsAdded) {
  Write("mod/a.txt", "a");
  TArchive& archive = OpenArchive({});
  for (const char* prefix : {"../up", "/abs", "a//b"}) {
    Mark();
    AddTree(archive, Reporter(), "mod", prefix);
    EXPECT_EQ(NewBoxes().size(), 1u) << prefix;
    EXPECT_EQ(NewLines().size(), 1u) << prefix;
  }
  EXPECT_EQ(archive.Index().Count(), 0);
}

}  // namespace
