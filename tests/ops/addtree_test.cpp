// ADD of a folder on its own: the files in byte order of their paths, the
// member names, what is skipped or refused, and the summary.
#include "ops/addtree.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utility>

#include "ops/ops_fixture.h"
#include "ops/treewalk.h"
#include "pak/pakfile.h"
#include "runtime/stream.h"

namespace {

using AddTreeTest = OpsTest;
namespace fs = std::filesystem;

// Creates the folders on the way and replaces a file that is already there. The path must have a
// folder part, as the ones used here do. The temporary stream closes at the end of its statement,
// so the bytes are in the file when this returns.
void Write(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The same folder is added three times: under a prefix, at the root, and at the root again. Member
// names are the prefix plus the path below the folder, so the first two runs share no name and the
// third meets only names it already has.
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
                            "4 files added, 0 replaced (10 bytes), 0 not added",
                        }));
  EXPECT_EQ(Changes(), 1);  // the list is shown anew once
  EXPECT_EQ(Listed(archive).size(), 4u);
  // The progress window: which file, how many of how many, and the bytes.
  ASSERT_FALSE(Reporter().Log.empty());
  EXPECT_EQ(Reporter().Log.front(), "begin: Adding");
  // The number of files is known before the third is read, because the walk ends before the adding
  // starts.
  EXPECT_NE(std::find(Reporter().Log.begin(), Reporter().Log.end(),
                      "status: File 3 of 4: mod/progs/m000.mdl"),
            Reporter().Log.end());
  EXPECT_NE(std::find(Reporter().Log.begin(), Reporter().Log.end(), "total: 10"),
            Reporter().Log.end());

  Mark();
  AddTree(archive, Reporter(), "mod/", "");  // at the root, and over what it holds
  EXPECT_EQ(NewLines().back(), "4 files added, 0 replaced (10 bytes), 0 not added");
  Mark();
  // Written as ./mod, the folder changes the paths in the lines but not the member names, so every
  // file now replaces a member.
  AddTree(archive, Reporter(), "./mod", "");
  EXPECT_EQ(NewLines().front(), "Adding file ./mod/empty.txt as empty.txt");
  EXPECT_EQ(NewLines().back(), "0 files added, 4 replaced (10 bytes), 0 not added");
  // Four members under mod/ and four at the root; the third run added none.
  EXPECT_EQ(archive.Index().Count(), 8);
}

TEST_F(AddTreeTest, BadNamesLinksAndPipesGetALineEachAndTheWalkGoesOn) {
  // 56 letters and the 4 of the ending make 60 bytes, 4 over the limit for a member name.
  const std::string long60 = std::string(56, 'l') + ".txt";
  Write("mod/a.txt", "a");
  Write("mod/" + long60, "too long");
  Write("outside/o.txt", "outside");
  // A link's target is resolved from the folder the link is in, hence the leading dots. The link
  // to a folder is skipped, but the link to a file is added with the bytes of its target.
  fs::create_directory_symlink("../outside", "mod/folderlink");
  fs::create_symlink("../outside/o.txt", "mod/filelink.txt");
  ASSERT_EQ(::mkfifo("mod/pipe", 0600), 0);
  Write("mod/z.txt", "z");
  TArchive& archive = OpenArchive({});
  AddTree(archive, Reporter(), "mod", "");
  // Skips and refusals stand at their place in the byte order. The summary's 9 bytes are 1 + 7 +
  // 1, and its "not added" counts the refused name but neither of the two skipped entries.
  EXPECT_EQ(NewLines(), (std::vector<std::string>{
                            "Adding file mod/a.txt as a.txt",
                            "Adding file mod/filelink.txt as filelink.txt",
                            "mod/folderlink was skipped: a link to a folder",
                            "Error : name over 56 bytes (" + long60 + ")",
                            "mod/pipe was skipped: not a file",
                            "Adding file mod/z.txt as z.txt",
                            "3 files added, 0 replaced (9 bytes), 1 not added",
                        }));
  // One line each, no box: the walk is not held up by each refusal.
  EXPECT_TRUE(NewBoxes().empty());
  // Three entries stayed out, yet just one line is a warning.
  EXPECT_EQ(NewOfKind(TReportKind::Warning).size(), 1u);
}

TEST_F(AddTreeTest, TheArchiveInTheFolderIsNotAddedToItself) {
  TArchive& archive = OpenArchive({{"old.txt", "old"}});
  Write("sub/a.txt", "a");
  // A second name for the archive. It has to be recognised as the same file, since comparing paths
  // would miss it.
  fs::create_symlink("TEST.PAK", "link.pak");
  AddTree(archive, Reporter(), ".", "");
  const std::vector<std::string> skipped = NewOfKind(TReportKind::Skip);
  // Capitals come before small letters in byte order, so TEST.PAK is reported first.
  EXPECT_EQ(skipped, (std::vector<std::string>{"./TEST.PAK was skipped: the archive itself",
                                               "./link.pak was skipped: the archive itself"}));
  EXPECT_EQ(Listed(archive).size(), 2u);  // old.txt and sub/a.txt
  EXPECT_NE(archive.Index().Find(DosToPakName("sub/a.txt")), nullptr);
}

TEST_F(AddTreeTest, APrefixThatBreaksTheRulesIsRefusedOnceAndNothingIsAdded) {
  Write("mod/a.txt", "a");
  TArchive& archive = OpenArchive({});
  // The prefix is judged once for the whole folder. There is one box and one line, without even an
  // "Adding file" line, whereas a bad file name inside the walk gets a line and no box.
  for (const char* prefix : {"../up", "/abs", "a//b"}) {
    Mark();
    AddTree(archive, Reporter(), "mod", prefix);
    EXPECT_EQ(NewBoxes().size(), 1u) << prefix;
    EXPECT_EQ(NewLines().size(), 1u) << prefix;
  }
  EXPECT_EQ(archive.Index().Count(), 0);
}

}  // namespace

namespace {

// The add one file at a time through a stream, as the engine's Add of each
// file of the walk: what ADD of a folder must give, byte for byte.
void AddOneByOne(TArchive& archive, const std::string& folder,
                 const std::function<void()>& afterWalk) {
  // The list is complete before afterWalk runs, so changes made there are met only when the files
  // are opened. AddTree is given the same moment through OnProgressTotal.
  const TTreeWalk walk = WalkTree(folder, "");
  if (afterWalk) afterWalk();
  struct stat self {};
  ASSERT_EQ(::stat(archive.FileName().c_str(), &self), 0);
  for (const TTreeItem& item : walk.Items) {
    if (item.Kind != TTreeItemKind::File) continue;
    // An inode number is unique only within its device, so both must match. This finds the archive
    // under any name or link.
    if (item.Device == self.st_dev && item.Inode == self.st_ino) continue;
    TDosStream source(item.Path, stOpenRead);
    struct stat opened {};
    // The check is made on the opened handle, not the path, so it judges the file that will be
    // read even if the walk saw something else under that name.
    const bool regular = source.Status == stOk && ::fstat(source.FileHandle(), &opened) == 0 &&
                         S_ISREG(opened.st_mode);
    // A member that fails leaves the archive as it was, as in the folder's add.
    if (regular) static_cast<void>(archive.File().Add(DosToPakName(item.Member), &source));
  }
}

// Lowers the file-size limit for its lifetime (0: leaves it).
class TSizeLimit {
 public:
  explicit TSizeLimit(rlim_t bytes) : lowered_(bytes > 0) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // Only the soft limit is lowered. The hard limit stays, which allows the destructor to raise
    // the soft one again without privileges.
    const rlimit limit{bytes, saved_.rlim_max};
    if (lowered_) ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit holds for the whole process, so it has to be put back before anything else writes a
  // larger file.
  ~TSizeLimit() {
    if (lowered_) ::setrlimit(RLIMIT_FSIZE, &saved_);
  }

 private:
  bool lowered_;
  rlimit saved_{};
};

// One folder and the state it is added to. Each case is run through AddTree and through
// AddOneByOne, and the two archives must be equal.
struct TTreeCase {
  const char* Name;
  std::vector<TArchiveFiles::TMember> Members;  // TEST.PAK before
  // Null when nothing is deleted. In the case that uses it the gap is 3000 bytes: the files of
  // 1000, 1500 and 400 bytes fit in it together, the ones of 100000 and 5000 do not.
  const char* Deleted;                          // a member deleted and written back: a gap
  std::vector<std::pair<std::string, std::string>> Files;
  const char* Folder;
  // Empty when nothing changes. It runs once in each of the two runs, on freshly written files.
  std::function<void()> AfterWalk;  // what changes between the walk and the reads
  // In bytes, 0 for none. The case with 2500 has room for two members of 1000 bytes but not a
  // third; the one-byte file after them still fits.
  rlim_t SizeLimit;
  // What AddTree must report. AddOneByOne reports nothing, so its run is not checked against
  // these.
  std::vector<std::string> Lines;
};

TEST_F(AddTreeTest, AFolderGivesTheArchiveAndLinesOfItsFilesAddedOneByOne) {
  const std::string long60 = std::string(56, 'l') + ".txt";
  const std::string k1(1000, 'x');
  // Three batches' worth, in jobs of the pool side by side.
  std::vector<std::pair<std::string, std::string>> many;
  std::vector<std::string> manyLines;
  for (int i = 0; i < 300; ++i) {
    // Adding 100 keeps the numbers at three digits, 100 to 399, so byte order and number order
    // agree within a folder.
    const std::string path = "mod/d" + std::to_string(i % 3) + "/f" + std::to_string(100 + i);
    // Sizes run from 4000 to 4299 bytes: 300 * 4000 + 44850 = 1244850, the total in the summary
    // line.
    many.emplace_back(path, std::string(static_cast<std::size_t>(4000 + i), char('a' + i % 26)));
  }
  // The loop deals the files out to three folders in turn, while the lines are expected in the
  // walk's order, folder by folder.
  std::sort(many.begin(), many.end());
  for (const auto& [path, bytes] : many)
    manyLines.push_back("Adding file " + path + " as " + path.substr(4));
  manyLines.push_back("300 files added, 0 replaced (1244850 bytes), 0 not added");
  const std::vector<TTreeCase> cases = {
      {"many files over several batches", {}, nullptr, many, "mod", nullptr, 0, manyLines},
      {"replaced, refused and unopened",
       {{"b.txt", "old"}},
       nullptr,
       {{"mod/a.txt", "a"}, {"mod/b.txt", "new b"}, {"mod/" + long60, "l"}, {"mod/c.txt", "c"}},
       "mod",
       [] { std::filesystem::remove("mod/c.txt"); },
       0,
       {"Adding file mod/a.txt as a.txt", "Adding file mod/b.txt as b.txt",
        "Adding file mod/c.txt as c.txt",
        "Error  : can't open file mod/c.txt (No such file or directory)",
        "Error : name over 56 bytes (" + long60 + ")",
        "1 file added, 1 replaced (6 bytes), 2 not added"}},
      {"gaps reused and a large file between small ones",
       {{"GONE", std::string(3000, 'g')}, {"KEEP", "k"}},
       "GONE",
       {{"mod/a.txt", k1},
        {"mod/b.txt", std::string(1500, 'b')},
        {"mod/m.bin", std::string(100000, 'm')},
        {"mod/n.txt", std::string(5000, 'n')},
        {"mod/o.txt", std::string(400, 'o')}},
       "mod",
       nullptr,
       0,
       {"Adding file mod/a.txt as a.txt", "Adding file mod/b.txt as b.txt",
        "Adding file mod/m.bin as m.bin", "Adding file mod/n.txt as n.txt",
        "Adding file mod/o.txt as o.txt", "5 files added, 0 replaced (107900 bytes), 0 not added"}},
      {"the archive itself in the folder",
       {{"old.txt", "old"}},
       nullptr,
       {{"mod/a.txt", "a"}},
       ".",
       nullptr,
       0,
       {"./TEST.PAK was skipped: the archive itself", "Adding file ./mod/a.txt as mod/a.txt",
        "1 file added, 0 replaced (1 byte), 0 not added"}},
      {"a write that fails part-way",
       {},
       nullptr,
       {{"mod/a.txt", k1}, {"mod/b.txt", k1}, {"mod/c.txt", k1}, {"mod/d.txt", "d"}},
       "mod",
       nullptr,
       2500,
       {"Adding file mod/a.txt as a.txt", "Adding file mod/b.txt as b.txt",
        "Adding file mod/c.txt as c.txt", "Error : write error (TEST.PAK: File too large)",
        "Adding file mod/d.txt as d.txt", "3 files added, 0 replaced (2001 bytes), 1 not added"}},
      {"files that shrank or grew since the walk, stored as read",
       {},
       nullptr,
       {{"mod/g.txt", k1}, {"mod/h.txt", "h"}, {"mod/s.txt", std::string(3000, 's')}},
       "mod",
       [] {
         // The total counts what was read, not the sizes the walk saw: 5000 + 200001 + 1000 =
         // 206001 bytes. The second file goes from 1 byte to 200001, so a buffer sized from the
         // walk would be far too small.
         std::ofstream("mod/g.txt", std::ios::app) << std::string(4000, 'G');
         std::ofstream("mod/h.txt", std::ios::app) << std::string(200000, 'H');
         std::filesystem::resize_file("mod/s.txt", 1000);
       },
       0,
       {"Adding file mod/g.txt as g.txt", "Adding file mod/h.txt as h.txt",
        "Adding file mod/s.txt as s.txt", "3 files added, 0 replaced (206001 bytes), 0 not added"}},
      {"a file that became a pipe or a folder since the walk",
       {},
       nullptr,
       {{"mod/a.txt", "a"}, {"mod/f.txt", "f"}, {"mod/p.txt", "p"}},
       "mod",
       [] {
         // Both names still exist but no longer lead to regular files. Their error lines carry no
         // system reason in brackets, unlike the line for a file that is gone.
         std::filesystem::remove("mod/f.txt");
         std::filesystem::create_directory("mod/f.txt");
         std::filesystem::remove("mod/p.txt");
         ASSERT_EQ(::mkfifo("mod/p.txt", 0600), 0);
       },
       0,
       {"Adding file mod/a.txt as a.txt", "Adding file mod/f.txt as f.txt",
        "Error  : can't open file mod/f.txt", "Adding file mod/p.txt as p.txt",
        "Error  : can't open file mod/p.txt", "1 file added, 0 replaced (1 byte), 2 not added"}},
      {"a large file that became a link to a device since the walk",
       {},
       nullptr,
       {{"mod/big.bin", std::string(200000, 'b')}, {"mod/small.txt", "s"}},
       "mod",
       [] {
         // The walk saw a regular file of 200000 bytes. The device never reports an end, so
         // reading until one comes would not finish; the type has to be checked again after the
         // walk.
         std::filesystem::remove("mod/big.bin");
         std::filesystem::create_symlink("/dev/zero", "mod/big.bin");
       },
       0,
       {"Adding file mod/big.bin as big.bin", "Error  : can't open file mod/big.bin",
        "Adding file mod/small.txt as small.txt",
        "1 file added, 0 replaced (1 byte), 1 not added"}},
      {"names of 56 bytes, small and large: added, each with a warning",
       {},
       nullptr,
       {{"mod/" + std::string(56, 's'), "small"},
        {"mod/" + std::string(56, 't'), k1 + k1 + std::string(70000, 'l')}},
       "mod",
       nullptr,
       0,
       {"Adding file mod/" + std::string(56, 's') + " as " + std::string(56, 's'),
        "Warning : " + std::string(56, 's') + " has 56 bytes, no NUL: engines miss it",
        "Adding file mod/" + std::string(56, 't') + " as " + std::string(56, 't'),
        "Warning : " + std::string(56, 't') + " has 56 bytes, no NUL: engines miss it",
        "2 files added, 0 replaced (72005 bytes), 0 not added"}},
      {"two files that make one member name",
       {},
       nullptr,
       {{"mod/a/b.txt", "slash"}, {"mod/a\\b.txt", "backslash"}, {"mod/c.txt", "c"}},
       "mod",
       nullptr,
       0,
       {"Adding file mod/a/b.txt as a/b.txt",
        "Error : mod/a\\\\b.txt and mod/a/b.txt both make member a/b.txt",
        "Adding file mod/c.txt as c.txt", "2 files added, 0 replaced (6 bytes), 1 not added"}},
  };
  for (const TTreeCase& c : cases) {
    std::string archives[2];
    // Run 0 adds the folder with AddTree, run 1 gives the archive to compare it with.
    for (int oneByOne = 0; oneByOne < 2; ++oneByOne) {
      // Both runs must start alike, and AfterWalk may have changed or removed files in the first,
      // so everything is cleared and written again.
      for (const auto& entry : std::filesystem::directory_iterator("."))
        std::filesystem::remove_all(entry.path());
      // A pointer, because ReopenArchive below gives an archive that has to take this one's place.
      TArchive* archive = &OpenArchive(c.Members);
      if (c.Deleted) {
        ASSERT_EQ(archive->File().Delete(DosToPakName(c.Deleted)), pakOk);
        archive = &ReopenArchive();
      }
      for (const auto& [path, bytes] : c.Files) Write(path, bytes);
      {
        // Set only after the archive and the files have been prepared, so the limit can't spoil
        // the setup. It still holds while the archive is closed.
        const TSizeLimit limit(c.SizeLimit);
        if (oneByOne) {
          AddOneByOne(*archive, c.Folder, c.AfterWalk);
        } else {
          // The total is reported after the walk and before the files are read, which makes this
          // the place to change them.
          Reporter().OnProgressTotal = c.AfterWalk;
          AddTree(*archive, Reporter(), c.Folder, "");
          Reporter().OnProgressTotal = nullptr;
          EXPECT_EQ(NewLines(), c.Lines) << c.Name;
        }
        CloseArchive();
      }
      archives[oneByOne] = ReadFile("TEST.PAK");
    }
    // Compared first, so that archives of different length fail with both sizes shown.
    EXPECT_EQ(archives[0].size(), archives[1].size()) << c.Name;
    // A plain comparison inside EXPECT_TRUE keeps a failure from printing two binary archives,
    // over a megabyte each in the largest case.
    EXPECT_TRUE(archives[0] == archives[1]) << c.Name;
  }
}

}  // namespace
