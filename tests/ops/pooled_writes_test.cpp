// EXTRACT and UNPACK with their small members written on a work pool give the
// same reports, in the same order, and leave the same files as when every
// member is written on the operation's own thread.
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "ops/extract.h"
#include "ops/ops_fixture.h"
#include "ops/unpack.h"
#include "pak/pakfile.h"
#include "runtime/termination.h"

namespace {

namespace fs = std::filesystem;

// What a run left: every report and progress step in order, with the kind of
// each line, and everything that stands below the working folder.
struct TOutcome {
  std::vector<std::string> Log;
  std::vector<std::string> Kinds;
  std::map<std::string, std::string> Tree;
};

struct TCase {
  std::string Name;
  std::vector<TArchiveFiles::TMember> Members;
  // Makes what stands on disk before the run (the archive is written first).
  std::function<void()> Prepare;
  std::function<void(TArchive&, TReporter&, unsigned threads)> Run = nullptr;
  // A member whose entry runs past the archive's end, by its index.
  int OutsideMember = -1;
  std::function<void()> Cleanup = [] {};
};

class PooledWritesTest : public OpsTest {
 protected:
  // The case, run in a folder of its own (named the same for every side, so
  // that the lines match) with threads threads.
  TOutcome RunCase(const TCase& c, unsigned threads) {
    const fs::path home = fs::current_path();
    const std::string side = "side" + std::to_string(threads);
    fs::create_directory(side);
    fs::current_path(side);
    fs::create_directory("work");
    fs::current_path("work");
    std::string bytes = PakBytes(c.Members);
    if (c.OutsideMember >= 0) {
      const std::size_t lengthAt = bytes.size() - (c.Members.size() - c.OutsideMember) * 64 + 60;
      bytes.replace(lengthAt, 4, Int32(1 << 30));
    }
    WriteFile("TEST.PAK", bytes);
    c.Prepare();
    TArchive& archive = ReopenArchive();
    c.Run(archive, Reporter(), threads);
    TOutcome outcome;
    outcome.Log = Reporter().Log;
    for (std::size_t i = 0; i < Reporter().Lines.size(); ++i)
      outcome.Kinds.push_back(std::to_string(static_cast<int>(Reporter().Lines[i].Kind)));
    CloseArchive();
    c.Cleanup();
    for (const auto& entry : fs::recursive_directory_iterator(fs::current_path().parent_path())) {
      const std::string path = fs::relative(entry.path(), fs::current_path().parent_path());
      if (entry.is_symlink())
        outcome.Tree[path] = "link to " + fs::read_symlink(entry.path()).string();
      else if (entry.is_directory())
        outcome.Tree[path] = "folder";
      else
        outcome.Tree[path] = ReadFile(entry.path()) + " (" +
                             std::to_string(fs::hard_link_count(entry.path())) + " links)";
    }
    fs::current_path(home);
    Reporter().Lines.clear();
    Mark();
    return outcome;
  }

  void ExpectPooledAsInline(const std::vector<TCase>& cases) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(c.Name);
      const TOutcome inline_ = RunCase(c, 0);
      const TOutcome pooled = RunCase(c, 3);
      EXPECT_EQ(pooled.Log, inline_.Log);
      EXPECT_EQ(pooled.Kinds, inline_.Kinds);
      EXPECT_EQ(pooled.Tree, inline_.Tree);
      fs::remove_all("side0");
      fs::remove_all("side3");
    }
  }
};

// Enough small members to fill the queue's window more than twice.
std::vector<TArchiveFiles::TMember> ManySmall(const std::string& folder) {
  std::vector<TArchiveFiles::TMember> members;
  for (int i = 0; i < 150; ++i)
    members.push_back({folder + "f" + std::to_string(1000 + i), std::string(i, 'a' + i % 26)});
  return members;
}

// Members that go to one destination two by two when folders are flattened,
// the later one with other bytes, and one more that differs only in case.
std::vector<TArchiveFiles::TMember> Pairs() {
  std::vector<TArchiveFiles::TMember> members;
  for (int i = 0; i < 100; ++i) {
    members.push_back({"a/x" + std::to_string(i), "earlier"});
    members.push_back({"b/x" + std::to_string(i), "later"});
  }
  members.push_back({"c/X0", "upper case"});
  return members;
}

std::vector<TArchiveFiles::TMember> With(std::vector<TArchiveFiles::TMember> members,
                                         const std::vector<TArchiveFiles::TMember>& more) {
  members.insert(members.end(), more.begin(), more.end());
  return members;
}

using TRun = std::function<void(TArchive&, TReporter&, unsigned threads)>;

TRun Extract(const std::string& wildcard = "*.*") {
  return [wildcard](TArchive& archive, TReporter& reporter, unsigned threads) {
    ExtractFiles(archive, reporter, wildcard, "OUT", threads);
  };
}

TRun Unpack(const std::string& pattern = "**") {
  return [pattern](TArchive& archive, TReporter& reporter, unsigned threads) {
    UnpackMembers(archive, reporter, pattern, "OUT", threads);
  };
}

const std::string large(pakCopyBlockSize + 1, 'L');

TEST_F(PooledWritesTest, ExtractReportsAndWritesAsOnOneThread) {
  const auto out = [] { fs::create_directory("OUT"); };
  ExpectPooledAsInline({
      {"many small members, some skipped", ManySmall("dir/"), out, Extract("f10*")},
      {"members sharing a destination, the later one staying", Pairs(), out, Extract()},
      {"a folder at a member's destination",
       With(ManySmall(""), {{"sub/dir.txt", "d"}, {"after.txt", "after"}}),
       [] { fs::create_directories("OUT/dir.txt"); }, Extract()},
      {"a read-only destination folder (written all the same by root)", ManySmall(""),
       [] {
         fs::create_directory("OUT");
         ::chmod("OUT", 0555);
       },
       Extract(), -1, [] { ::chmod("OUT", 0755); }},
      {"a missing destination folder", {{"a.txt", "a"}, {"b.txt", "b"}}, [] {}, Extract()},
      {"existing files replaced, a hard link elsewhere kept",
       With({{"a.txt", "new a"}, {"b.txt", "new b"}}, ManySmall("")),
       [] {
         fs::create_directory("OUT");
         WriteFile("OUTSIDE", "kept");
         fs::create_hard_link("OUTSIDE", "OUT/a.txt");
         WriteFile("OUT/b.txt", "an old and longer b");
         WriteFile("OUT/f1100", "old");
       },
       Extract()},
      {"a large member between small ones, and the archive's own file",
       With(ManySmall(""), {{"big.bin", large}, {"old/TEST.PAK", "no"}, {"z.txt", "z"}}),
       [] { fs::create_symlink("..", "OUT"); }, Extract()},
      {"a member that cannot be read", With({{"a.txt", "a"}, {"bad.txt", "bad"}}, ManySmall("")),
       out, Extract(), 1},
  });
  // The absolute outcomes the sides agreed on.
  TCase shared{"shared destination", {{"a/x.txt", "a"}, {"b/x.txt", "b"}}, [] {}, Extract()};
  shared.Prepare = [] {
    fs::create_directory("OUT");
    WriteFile("OUTSIDE", "kept");
    fs::create_hard_link("OUTSIDE", "OUT/x.txt");
  };
  const TOutcome pooled = RunCase(shared, 3);
  EXPECT_EQ(pooled.Tree.at("work/OUT/x.txt"), "b (1 links)");
  EXPECT_EQ(pooled.Tree.at("work/OUTSIDE"), "kept (1 links)");
}

TEST_F(PooledWritesTest, UnpackReportsAndWritesAsOnOneThread) {
  const auto out = [] { fs::create_directory("OUT"); };
  ExpectPooledAsInline({
      {"a chain of folders, many members",
       With(ManySmall("maps/a/b/"), With(ManySmall("maps/a/"), ManySmall("sound/"))), [] {},
       Unpack()},
      {"a linked subfolder, a link at a name, a file where a folder goes",
       With(ManySmall("ok/"), {{"linked/x.txt", "x"},
                               {"filelink", "f"},
                               {"afile/y.txt", "y"},
                               {"real", "r"},
                               {"../evil.txt", "e"},
                               {"ok/last", "l"}}),
       [] {
         fs::create_directories("OUT/real");
         fs::create_directory("elsewhere");
         fs::create_directory_symlink("../elsewhere", "OUT/linked");
         fs::create_symlink("../elsewhere/none", "OUT/filelink");
         WriteFile("OUT/afile", "a file");
       },
       Unpack()},
      {"entries of one name, existing files, the open archive's file",
       With(ManySmall(""),
            {{"same", "first"}, {"same", "second"}, {"old", "new old"}, {"TEST.PAK", "no"}}),
       [] {
         fs::create_symlink(".", "OUT");
         WriteFile("OUTSIDE", "kept");
         fs::create_hard_link("OUTSIDE", "old");
       },
       Unpack()},
      {"a large member between small ones, a member that cannot be read",
       With(ManySmall("d/"), {{"d/big", large}, {"d/bad", "bad"}, {"d/z", "z"}}), out, Unpack(),
       151},
  });
}

TEST_F(PooledWritesTest, AFailedWriteOnAThreadIsReportedAsOnOneThread) {
  const std::string big(60000, 'x');  // small: written on the pool
  TCase full{"file-size limit", With(ManySmall(""), {{"A.TXT", big}, {"C.TXT", "c"}}), [] {
               fs::create_directory("OUT");
               WriteFile("OUT/A.TXT", "old a");
             }};
  full.Run = [](TArchive& archive, TReporter& reporter, unsigned threads) {
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit lowered = saved;
    lowered.rlim_cur = 50000;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
    ExtractFiles(archive, reporter, "*.*", "OUT", threads);
    ::setrlimit(RLIMIT_FSIZE, &saved);
  };
  ExpectPooledAsInline({full});
  const TOutcome pooled = RunCase(full, 3);
  EXPECT_EQ(pooled.Tree.at("work/OUT/A.TXT"), "old a (1 links)");
  EXPECT_NE(std::find(pooled.Log.begin(), pooled.Log.end(),
                      "line: Error : write error (OUT/A.TXT: File too large)"),
            pooled.Log.end());
}

// A request to end stops the walk after the members on their way: each of
// them is finished and reported whole, the rest neither written nor reported.
TEST_F(PooledWritesTest, ATerminationRequestEndsTheWalkWithEveryWrittenMemberReported) {
  for (const bool unpack : {false, true}) {
    SCOPED_TRACE(unpack ? "UNPACK" : "EXTRACT");
    TCase c{"termination", ManySmall(""), [] { fs::create_directory("OUT"); },
            unpack ? Unpack() : Extract()};
    int seen = 0;
    Reporter().OnProgressText = [&] {
      if (++seen == 3) RequestTermination();
    };
    const TOutcome pooled = RunCase(c, 3);
    ClearTermination();
    Reporter().OnProgressText = nullptr;
    seen = 0;
    const TOutcome whole = RunCase(c, 0);
    // What was reported is the beginning of a whole run's reports, then its
    // end (the progress window closed, the summary), and it names exactly
    // the files written.
    const std::vector<std::string> ending(whole.Log.end() - (unpack ? 3 : 2), whole.Log.end());
    ASSERT_LT(pooled.Log.size(), whole.Log.size());
    const auto begun = pooled.Log.end() - static_cast<std::ptrdiff_t>(ending.size());
    EXPECT_TRUE(std::equal(pooled.Log.begin(), begun, whole.Log.begin()));
    EXPECT_EQ(std::vector<std::string>(begun, begun + (unpack ? 2 : 1)),
              std::vector<std::string>(ending.begin(), ending.begin() + (unpack ? 2 : 1)));
    const std::string verb = unpack ? "line: Unpacking f" : "line: Extracting file f";
    std::size_t reported = 0;
    for (const std::string& step : pooled.Log) reported += step.starts_with(verb) ? 1 : 0;
    std::size_t written = 0;
    for (const auto& [path, what] : pooled.Tree) written += path.starts_with("work/OUT/f") ? 1 : 0;
    EXPECT_EQ(written, reported);
    const std::string done = unpack ? "unpacked" : "extracted";
    EXPECT_EQ(pooled.Log.back(), "line: " + std::to_string(written) + " members " + done + " (" +
                                     std::to_string(written * (written - 1) / 2) +
                                     " bytes), 0 not " + done);
    EXPECT_GE(written, 3u);
    EXPECT_LT(written, 150u);
    fs::remove_all("side0");
    fs::remove_all("side3");
  }
}

}  // namespace
