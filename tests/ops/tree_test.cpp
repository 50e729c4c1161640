// The two file-system pieces of folder trees: the walk that ADD makes over a
// folder, and the destination tree that UNPACK writes into, each on a real
// folder of its own.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "ops/desttree.h"
#include "ops/treewalk.h"
#include "pak/pakerror.h"
#include "runtime/stream.h"
#include "support/archive_files.h"

namespace {

namespace fs = std::filesystem;

class TreeTest : public ::testing::Test {
 protected:
  // The process id and the test's name together make the folder name, so tests running at once in
  // separate processes do not share a folder.
  void SetUp() override {
    folder_.Enter("pdtree" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { folder_.Leave(); }
  static void Write(const std::string& path, const std::string& bytes) {
    // A bare name such as "plain" has an empty parent path, which names no folder to create, so
    // "." stands in for it.
    fs::create_directories(fs::path(path).parent_path().empty() ? "."
                                                                : fs::path(path).parent_path());
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before the test goes on.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& path) {
    // A file that cannot be opened reads as an empty string. Expecting some text therefore also
    // proves that the file exists, while expecting "" would not.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  TWorkFolder folder_;
};

std::string Kind(TTreeItemKind kind) {
  switch (kind) {
    case TTreeItemKind::File: return "file";
    case TTreeItemKind::BadName: return "bad name";
    case TTreeItemKind::SameMember: return "same member";
    case TTreeItemKind::FolderLink: return "folder link";
    case TTreeItemKind::NotAFile: return "not a file";
    case TTreeItemKind::Unreadable: return "unreadable";
  }
  return "?";
}

// Each item as "kind path -> member".
std::vector<std::string> Items(const TTreeWalk& walk) {
  // Path and member are both kept in the text, so one comparison of lists checks the kind, the
  // source, the stored name and the order of the walk together.
  std::vector<std::string> items;
  for (const TTreeItem& item : walk.Items)
    items.push_back(Kind(item.Kind) + " " + item.Path + " -> " + item.Member);
  return items;
}

TEST(TreePrefix, TheFolderAsTypedWithoutWhatMustNotBeInAName) {
  // A relative folder keeps its inner folders, with doubled slashes made one, but an absolute one
  // keeps just its last part: "/home/me/mymod" gives "mymod". A ".." takes back the part before
  // it, so "a/../b" gives "b" and "mods/.." gives nothing, and a leading ".." is dropped.
  const std::pair<const char*, const char*> cases[] = {
      {"maps", "maps"},
      {"maps/", "maps"},
      {"./maps", "maps"},
      {"art//textures/", "art/textures"},
      {".", ""},
      {"./", ""},
      {"/home/me/mymod", "mymod"},
      {"/", ""},
      {"../maps", "maps"},
      {"a/../b", "b"},
      {"..", ""},
      {"mods/..", ""},
  };
  for (const auto& [typed, prefix] : cases) EXPECT_EQ(DefaultTreePrefix(typed), prefix) << typed;
}

TEST_F(TreeTest, WalkGivesEveryFileInByteOrderOfItsPathWithItsMemberName) {
  Write("mod/progs/m000.mdl", "new");
  Write("mod/progs/old/m000.mdl", "old");
  Write("mod/progs.dat", "dat");  // '.' sorts before '/'
  // Upper case sorts before lower case in byte order, so Z.txt comes first in the list although it
  // is written fourth.
  Write("mod/Z.txt", "");
  Write("mod/empty/.keep", "");
  fs::create_directory("mod/nothing");  // an empty folder adds nothing
  const TTreeWalk walk = WalkTree("mod", "mod");
  EXPECT_EQ(Items(walk), (std::vector<std::string>{
                             "file mod/Z.txt -> mod/Z.txt",
                             "file mod/empty/.keep -> mod/empty/.keep",
                             "file mod/progs.dat -> mod/progs.dat",
                             "file mod/progs/m000.mdl -> mod/progs/m000.mdl",
                             "file mod/progs/old/m000.mdl -> mod/progs/old/m000.mdl",
                         }));
  EXPECT_EQ(walk.Files, 5);
  // Three files of 3 bytes each, "new", "old" and "dat", and two empty ones that count as files
  // but add no bytes.
  EXPECT_EQ(walk.Bytes, 9);
  // Another prefix, or none, names the same files otherwise.
  EXPECT_EQ(WalkTree("mod/", "").Items[0].Member, "Z.txt");
  // The prefix already ends in a slash and gets no second one. The "./" of the walked folder does
  // not reach the member name, which is built from the prefix and the path below the folder.
  EXPECT_EQ(WalkTree("./mod", "textures/").Items[4].Member, "textures/progs/old/m000.mdl");
}

TEST_F(TreeTest, LinksPipesAndBadNamesAreListedAndTheWalkGoesOn) {
  Write("mod/a.txt", "a");
  Write("outside/secret.txt", "secret");
  // A link's target is resolved from the folder that holds the link, hence the "../" to get out of
  // mod.
  fs::create_symlink("../outside/secret.txt", "mod/filelink");
  fs::create_directory_symlink("../outside", "mod/folderlink");
  // This link leads to the folder that contains mod, so a walk that entered folder links would
  // come back to mod again and again.
  fs::create_directory_symlink("..", "mod/loop");
  fs::create_symlink("nowhere", "mod/dangling");
  // Opening a pipe for reading blocks until a writer comes, so the walk has to tell its kind
  // without opening it that way.
  ASSERT_EQ(::mkfifo("mod/pipe", 0600), 0);
  // With "mod/" in front the member name is 64 bytes, more than the 56 that a directory entry has
  // for it.
  Write("mod/" + std::string(60, 'n'), "long");
  const TTreeWalk walk = WalkTree("mod", "mod");
  EXPECT_EQ(Items(walk),
            (std::vector<std::string>{
                "file mod/a.txt -> mod/a.txt",
                "not a file mod/dangling -> mod/dangling",
                "file mod/filelink -> mod/filelink",
                "folder link mod/folderlink -> mod/folderlink",
                "folder link mod/loop -> mod/loop",
                "bad name mod/" + std::string(60, 'n') + " -> mod/" + std::string(60, 'n'),
                "not a file mod/pipe -> mod/pipe",
            }));
  EXPECT_EQ(walk.Items[5].NameStatus, pakNameTooLong);
  EXPECT_EQ(walk.Items[2].Size, 6);  // the file the link names
  // Seven items are listed but just two are of kind File: a.txt and the link to a file. The others
  // do not count.
  EXPECT_EQ(walk.Files, 2);
}

// More folders than the walk keeps open for the status calls of their
// entries, each with more entries than one job of the pool looks at, nested:
// every file once, in byte order, whichever thread looked at it.
TEST_F(TreeTest, AWalkOfManyFoldersListsEveryFileOnceInOrder) {
  std::vector<std::string> expected;
  for (int folder = 0; folder < 34; ++folder) {
    const std::string path = "mod/d" + std::to_string(folder);
    for (int file = 0; file < 68; ++file) {
      // Files 0 to 65 lie in the folder itself and files 66 and 67 in its subfolder "in", so each
      // outer folder has 67 entries and the tree has 68 folders below mod.
      const std::string name = path + (file < 66 ? "" : "/in") + "/f" + std::to_string(file);
      // The size equals the file's number, so a file missed or counted twice would also show in
      // the byte total, except for the empty file 0.
      Write(name, std::string(static_cast<std::size_t>(file), 'x'));
      // Dropping the 4 characters of "mod/" gives the member name that the walk makes with an
      // empty prefix.
      expected.push_back("file " + name + " -> " + name.substr(4));
    }
  }
  // The key is the path alone, cut off before the arrow, and it compares bytes, not numbers: d1/
  // comes before d10/ because '/' is below '0', and d10/ comes before d2/.
  std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
    return a.substr(0, a.find(" -> ")) < b.substr(0, b.find(" -> "));
  });
  const TTreeWalk walk = WalkTree("mod", "");
  EXPECT_EQ(Items(walk), expected);
  EXPECT_EQ(walk.Files, 34 * 68);
  // Each outer folder holds 0 + 1 + ... + 67 = 2278 bytes, which makes 77452 for the 34 of them.
  EXPECT_EQ(walk.Bytes, 34 * (67 * 68 / 2));
}

TEST_F(TreeTest, AFolderThatCannotBeReadIsOneItem) {
  const TTreeWalk missing = WalkTree("nothere", "nothere");
  // Stops the test here if the list is empty, since the next lines index into it.
  ASSERT_EQ(missing.Items.size(), 1u);
  EXPECT_EQ(missing.Items[0].Kind, TTreeItemKind::Unreadable);
  EXPECT_EQ(missing.Items[0].Error, ENOENT);
  Write("plain", "x");
  // A plain file given as the folder to walk is an error of its own and is not listed as a file.
  // Error holds the errno value of the failure.
  EXPECT_EQ(WalkTree("plain", "plain").Items.at(0).Error, ENOTDIR);
}

TEST_F(TreeTest, DestinationFoldersAreMadeAndALinkInTheTreeIsNeverPassed) {
  Write("elsewhere/keep.txt", "keep");
  fs::create_directories("out/real");
  fs::create_directory_symlink("../elsewhere", "out/linked");
  fs::create_symlink("../elsewhere/keep.txt", "out/filelink");
  Write("out/afile", "file");
  TDestinationTree tree("out");
  ASSERT_EQ(tree.Error(), 0);
  TPlace place;
  // Place makes the missing folders maps and maps/sub but not the file itself, which is why Exists
  // is still false below.
  EXPECT_EQ(tree.Place("maps/sub/e1m1.bsp", place), TPlaceStatus::Ok);
  EXPECT_TRUE(fs::is_directory("out/maps/sub"));
  EXPECT_EQ(place.FileName, "e1m1.bsp");
  EXPECT_FALSE(place.Exists);
  // The pinned path reaches the folder through its descriptor.
  std::ofstream(place.PinnedPath()) << "bsp";
  EXPECT_EQ(Read("out/maps/sub/e1m1.bsp"), "bsp");
  // The same TPlace is filled again, and now it finds the file written through the pinned path.
  EXPECT_EQ(tree.Place("maps/sub/e1m1.bsp", place), TPlaceStatus::Ok);
  EXPECT_TRUE(place.Exists);

  // A link is refused both as a folder on the way and as the last part of the name. For
  // linked/new/x.txt the refusal must come before "new" is made, or the folder would appear in
  // elsewhere.
  EXPECT_EQ(tree.Place("linked/keep.txt", place), TPlaceStatus::LinkInTheWay);
  EXPECT_EQ(tree.Place("linked/new/x.txt", place), TPlaceStatus::LinkInTheWay);
  EXPECT_EQ(tree.Place("filelink", place), TPlaceStatus::LinkInTheWay);
  // Two clashes that involve no link: a plain file where a folder is needed, and a folder where
  // the file should go.
  EXPECT_EQ(tree.Place("afile/x.txt", place), TPlaceStatus::NotCreated);
  EXPECT_EQ(tree.Place("real", place), TPlaceStatus::NotCreated);
  // A refused name leaves the tree usable, and a name without folders goes straight into the root.
  EXPECT_EQ(tree.Place("top.txt", place), TPlaceStatus::Ok);
  EXPECT_EQ(fs::directory_entry("elsewhere").path(), "elsewhere");
  EXPECT_FALSE(fs::exists("elsewhere/new"));
  EXPECT_EQ(Read("elsewhere/keep.txt"), "keep");
}

TEST_F(TreeTest, AFolderSwappedForALinkAfterItWasOpenedIsStillTheFolder) {
  Write("elsewhere/keep.txt", "keep");
  TDestinationTree tree("out");
  TPlace place;
  ASSERT_EQ(tree.Place("a/one.txt", place), TPlaceStatus::Ok);
  // Between two members someone moves the folder away and puts a link there.
  fs::rename("out/a", "out/moved");
  fs::create_directory_symlink("../elsewhere", "out/a");
  // The second member has the same parent as the first, so the folder already held is used again
  // and "a" is not looked up by name.
  ASSERT_EQ(tree.Place("a/two.txt", place), TPlaceStatus::Ok);
  std::ofstream(place.PinnedPath()) << "two";
  EXPECT_EQ(Read("out/moved/two.txt"), "two");
  EXPECT_FALSE(fs::exists("elsewhere/two.txt"));
  // A new walk from the root sees the link.
  ASSERT_EQ(tree.Place("b/x", place), TPlaceStatus::Ok);
  // Placing b/x made the tree leave folder a, so the name is looked up afresh here and the link is
  // found.
  EXPECT_EQ(tree.Place("a/three.txt", place), TPlaceStatus::LinkInTheWay);
}

TEST_F(TreeTest, APinnedPathTakesTheReplacingStream) {
  Write("elsewhere/shared.txt", "shared");
  fs::create_directories("out/sub");
  fs::create_hard_link("elsewhere/shared.txt", "out/sub/linked.txt");
  TDestinationTree tree("out");
  TPlace place;
  // The first name is new and the second is a hard link that shares its bytes with
  // elsewhere/shared.txt.
  for (const char* name : {"sub/new.txt", "sub/linked.txt"}) {
    ASSERT_EQ(tree.Place(name, place), TPlaceStatus::Ok) << name;
    // The replacing stream must put a new file under the name. Writing into the existing one would
    // change the bytes that the other hard link shows.
    TDosStream stream(place.PinnedPath(), stReplace);
    ASSERT_EQ(stream.Status, stOk) << name;
    stream.Write("bytes", 5);
    EXPECT_TRUE(stream.Commit()) << name;
  }
  EXPECT_EQ(Read("out/sub/new.txt"), "bytes");
  EXPECT_EQ(Read("out/sub/linked.txt"), "bytes");
  EXPECT_EQ(Read("elsewhere/shared.txt"), "shared");  // the other link keeps its bytes
}

TEST_F(TreeTest, DestinationThatCannotBeMadeSaysWhy) {
  Write("file", "x");
  // A folder cannot be made below a plain file. The constructor does not throw but keeps the
  // reason in Error(), and each later Place has to fail as well.
  TDestinationTree tree("file/sub");
  EXPECT_NE(tree.Error(), 0);
  TPlace place;
  EXPECT_EQ(tree.Place("a", place), TPlaceStatus::NotCreated);
}

}  // namespace
