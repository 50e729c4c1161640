// The extraction walk on its own: its reports and their kinds, the progress
// it reports, and the files it leaves on disk.
#include "ops/extract.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "ops/ops_fixture.h"
#include "runtime/termination.h"

namespace {

using ExtractTest = OpsTest;
namespace fs = std::filesystem;

// Pins the complete log, so the order of calls to the reporter counts as well as their text. The
// status and the total come before the line of a member, and each total is set back to 0 when its
// copy is done. The summary follows "end", after the progress has been closed.
TEST_F(ExtractTest, WalkReportsEachMemberInOrderWithItsProgress) {
  TArchive& archive =
      OpenArchive({{"DOC/A.TXT", "alpha"}, {"DOC/B.BIN", "bin"}, {"README.TXT", "read me"}});
  fs::create_directory("OUT");
  ExtractFiles(archive, Reporter(), "*.TXT", "OUT");
  EXPECT_EQ(Reporter().Log, (std::vector<std::string>{
                                "begin: Extracting",
                                "line: Extracting file *.TXT into OUT/",
                                "status: File DOC/A.TXT to OUT/A.TXT",
                                "total: 5",  // the member's length
                                "line: Extracting file DOC/A.TXT into OUT/A.TXT",
                                "value: 0",  // the one write, reported before it
                                "total: 0",
                                "line: DOC/B.BIN was skipped",
                                "status: DOC/B.BIN was skipped",
                                "status: File README.TXT to OUT/README.TXT",
                                "total: 7",
                                "line: Extracting file README.TXT into OUT/README.TXT",
                                "value: 0",
                                "total: 0",
                                "end",
                                "line: 2 members extracted (12 bytes), 0 not extracted",
                            }));
  // A skipped member is reported under a kind of its own, so a reporter can tell it from progress
  // without reading the text.
  EXPECT_EQ(NewOfKind(TReportKind::Skip), (std::vector<std::string>{"DOC/B.BIN was skipped"}));
  EXPECT_EQ(ReadFile("OUT/A.TXT"), "alpha");
  EXPECT_EQ(ReadFile("OUT/README.TXT"), "read me");
  EXPECT_FALSE(fs::exists("OUT/B.BIN"));
  EXPECT_TRUE(NewBoxes().empty());
}

TEST_F(ExtractTest, ProgressIsReportedBeforeEachRunOfTheCopy) {
  // Copied by the kernel in runs of kernelCopyRun bytes, or through this
  // process a block at a time: either way a report before each piece.
  const std::string data(kernelCopyRun + 2 * pakCopyBlockSize, 'd');
  // The size is more than one kernel run, so there are at least two pieces on either path. With
  // kernel runs the reports are 0 and kernelCopyRun, and the last piece is the two blocks left
  // over.
  TArchive& archive = OpenArchive({{"member.bin", data}});
  fs::create_directory("OUT");
  ExtractFiles(archive, Reporter(), "*.*", "OUT");
  std::vector<std::int64_t> values;
  // The prefix "value: " has 7 characters; the rest is the count of bytes copied so far.
  for (const std::string& entry : Reporter().Log)
    if (entry.starts_with("value: ")) values.push_back(std::stoll(entry.substr(7)));
  // Nothing before the first piece, never the whole, never more than a run
  // without a report.
  ASSERT_GE(values.size(), 2U);
  // The size check above must stay an ASSERT, since front() and back() are undefined on an empty
  // vector.
  EXPECT_EQ(values.front(), 0);
  for (std::size_t i = 1; i < values.size(); ++i) {
    EXPECT_GT(values[i], values[i - 1]);
    EXPECT_LE(values[i] - values[i - 1], kernelCopyRun);
  }
  EXPECT_LT(values.back(), static_cast<std::int64_t>(data.size()));
  // Bounds the silent stretch at the end: from the last report to the end of the copy is at most
  // one run.
  EXPECT_GE(values.back(), static_cast<std::int64_t>(data.size()) - kernelCopyRun);
  EXPECT_EQ(ReadFile("OUT/member.bin"), data);
}

// Control characters go first and the slash is added after, so "OUT\r\n" becomes OUT/ and a name
// of nothing but control characters becomes the current folder, ./. Only '/' counts as a
// separator: a trailing backslash belongs to the folder's name and still gets a slash behind it.
TEST_F(ExtractTest, DirectoryGetsOneSeparatorAndLosesControlCharacters) {
  // The folder as the line shows it: a backslash escaped.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"OUT", "OUT/"},  {"OUT/", "OUT/"}, {"OUT\r\n", "OUT/"},   {"O\tUT", "OUT/"},
      {"\t\r\n", "./"}, {"C:", "C:/"},    {"OUT\\", "OUT\\\\/"}, {"a b", "a b/"},
  };
  TArchive& archive = OpenArchive({{"A.TXT", "a"}});
  for (const auto& [typed, used] : cases) {
    // Without a new mark, NewLines would also return the lines of the cases before.
    Mark();
    // A wildcard that matches nothing, so no file is written anywhere.
    ExtractFiles(archive, Reporter(), "NONE", typed);
    EXPECT_EQ(NewLines(),
              (std::vector<std::string>{"Extracting file NONE into " + used, "A.TXT was skipped",
                                        "Error : no member matches NONE"}))
        << typed;
  }
}

TEST_F(ExtractTest, MembersLandByBaseNameAndTheLaterOneReplacesTheEarlierWithAWarning) {
  // 4 + 52 = 56 bytes fill the name field of the entry completely, with no NUL to end it. The name
  // must still be read whole and not run on into the offset behind it.
  const std::string longName = "DIR/" + std::string(52, 'L');
  TArchive& archive = OpenArchive(
      {{"DOC/A.TXT", "first"}, {"DOC2/A.TXT", "second"}, {longName, "long"}, {"TOP.TXT", ""}});
  fs::create_directory("OUT");
  ExtractFiles(archive, Reporter(), "*.*", "OUT/");
  // The walk goes in name order, and DOC/ comes before DOC2/ because '/' sorts below '2'. The
  // warning precedes the line of the member that replaces. All four count as extracted, the
  // replaced one too: 4 + 5 + 6 + 0 = 15 bytes.
  EXPECT_EQ(NewLines(), (std::vector<std::string>{
                            "Extracting file *.* into OUT/",
                            "Extracting file " + longName + " into OUT/" + std::string(52, 'L'),
                            "Extracting file DOC/A.TXT into OUT/A.TXT",
                            "Warning : OUT/A.TXT written twice: DOC2/A.TXT replaces DOC/A.TXT",
                            "Extracting file DOC2/A.TXT into OUT/A.TXT",
                            "Extracting file TOP.TXT into OUT/TOP.TXT",
                            "4 members extracted (15 bytes), 0 not extracted",
                        }));
  EXPECT_EQ(NewOfKind(TReportKind::Warning),
            (std::vector<std::string>{
                "Warning : OUT/A.TXT written twice: DOC2/A.TXT replaces DOC/A.TXT"}));
  EXPECT_EQ(ReadFile("OUT/A.TXT"), "second");
  EXPECT_EQ(ReadFile("OUT/" + std::string(52, 'L')), "long");
  EXPECT_TRUE(fs::exists("OUT/TOP.TXT"));
  // A member of length 0 still leaves a file, though there is nothing to copy.
  EXPECT_EQ(fs::file_size("OUT/TOP.TXT"), 0U);
  EXPECT_TRUE(NewBoxes().empty());
}

TEST_F(ExtractTest, UncreatableDestinationsRaiseABoxAndTheWalkGoesOn) {
  // "DIR/" has an empty base name: its destination is the directory itself.
  TArchive& archive = OpenArchive({{"A.TXT", "a"}, {"DIR/", "d"}, {"Z.TXT", "z"}});
  ExtractFiles(archive, Reporter(), "*.*", "MISSING");
  EXPECT_EQ(NewLines(), (std::vector<std::string>{
                            "Extracting file *.* into MISSING/",
                            "Extracting file A.TXT into MISSING/A.TXT",
                            "Error : can't create file MISSING/A.TXT (no such folder: MISSING)",
                            "Extracting file DIR/ into MISSING/",
                            "Error : can't create file MISSING/ (no such folder: MISSING)",
                            "Extracting file Z.TXT into MISSING/Z.TXT",
                            "Error : can't create file MISSING/Z.TXT (no such folder: MISSING)",
                            "0 members extracted (0 bytes), 3 not extracted",
                        }));
  EXPECT_EQ(NewBoxes(), (std::vector<std::string>{
                            "Error : can't create file MISSING/A.TXT (no such folder: MISSING)",
                            "Error : can't create file MISSING/ (no such folder: MISSING)",
                            "Error : can't create file MISSING/Z.TXT (no such folder: MISSING)"}));
  // Extraction does not create a missing folder; each member fails with its own box instead.
  EXPECT_FALSE(fs::exists("MISSING"));

  Mark();
  fs::create_directory("OUT");
  ExtractFiles(archive, Reporter(), "*.*", "OUT");
  // Now only "DIR/" fails, since its destination is the folder OUT itself; the members before and
  // after it are written.
  EXPECT_EQ(NewBoxes(),
            (std::vector<std::string>{"Error : can't create file OUT/ (Is a directory)"}));
  EXPECT_EQ(ReadFile("OUT/A.TXT"), "a");
  EXPECT_EQ(ReadFile("OUT/Z.TXT"), "z");
}

TEST_F(ExtractTest, TheArchiveItselfIsNeverADestination) {
  // The nested member's base name leads to the open archive itself, and the linked one's to a
  // symbolic link that points at it. Writing either would destroy the data the walk is reading.
  TArchive& archive =
      OpenArchive({{"A.TXT", "a"}, {"OLD/TEST.PAK", "nested"}, {"X/LINK.PAK", "linked"}});
  fs::create_symlink("TEST.PAK", "LINK.PAK");
  const std::string before = ReadFile("TEST.PAK");
  // "./" is where TEST.PAK lies. The direct hit is refused as busy, while the link is refused for
  // being a link, whatever it points at.
  ExtractFiles(archive, Reporter(), "*.*", "./");
  EXPECT_EQ(NewBoxes(),
            (std::vector<std::string>{
                "Error : can't create file ./TEST.PAK (Device or resource busy)",
                "Error : can't create file ./LINK.PAK (Too many levels of symbolic links)"}));
  EXPECT_EQ(ReadFile("TEST.PAK"), before);
  EXPECT_EQ(ReadFile("A.TXT"), "a");
}

TEST_F(ExtractTest, AnotherOpenArchiveIsNeverADestination) {
  TArchive& archive = OpenArchive({{"OTHER.PAK", "x"}, {"A.TXT", "a"}});
  // The second archive must exist on disk before it can be opened. It is a valid pak without
  // members, so any write into it would show in the comparison below.
  WriteFile("OTHER.PAK", PakBytes({}));
  std::unique_ptr<TArchive> other = TArchive::Open("OTHER.PAK", Reporter());
  ASSERT_NE(other, nullptr);
  TArchiveList list;
  list.Insert(&archive);
  list.Insert(other.get());
  // Joining the list is how this archive learns which others are open; its own file alone would
  // not rule out OTHER.PAK.
  archive.JoinList(&list);
  // Leaves out whatever opening the second archive reported, so only the extraction's boxes are
  // compared.
  Mark();
  ExtractFiles(archive, Reporter(), "*.*", "./");
  EXPECT_EQ(NewBoxes(), (std::vector<std::string>{
                            "Error : can't create file ./OTHER.PAK (Device or resource busy)"}));
  EXPECT_EQ(ReadFile("OTHER.PAK"), PakBytes({}));
  EXPECT_EQ(ReadFile("A.TXT"), "a");
  // The list is local and is destroyed before the fixture's archive, which must not keep a pointer
  // to it.
  archive.JoinList(nullptr);
}

TEST_F(ExtractTest, SymbolicLinkInTheDestinationIsNeverWrittenThrough) {
  TArchive& archive = OpenArchive({{"A.TXT", "a"}, {"B.TXT", "b"}});
  fs::create_directory("OUT");
  WriteFile("OUTSIDE", "kept");
  // A link's target is resolved from the folder of the link, so ../OUTSIDE is the file written
  // above, next to OUT.
  fs::create_symlink("../OUTSIDE", "OUT/A.TXT");
  ExtractFiles(archive, Reporter(), "*.TXT", "OUT");
  EXPECT_EQ(NewBoxes(),
            (std::vector<std::string>{
                "Error : can't create file OUT/A.TXT (Too many levels of symbolic links)"}));
  EXPECT_EQ(ReadFile("OUTSIDE"), "kept");
  // The link is neither followed nor replaced, unlike an ordinary file at the destination, which
  // gives way to the new one.
  EXPECT_TRUE(fs::is_symlink("OUT/A.TXT"));
  EXPECT_EQ(ReadFile("OUT/B.TXT"), "b");
}

TEST_F(ExtractTest, WalkStopsBetweenMembersWhenTheProgramIsToldToEnd) {
  TArchive& archive = OpenArchive({{"A.TXT", "a"}, {"B.TXT", "b"}});
  fs::create_directory("OUT");
  // As a signal would, while the first member is under way.
  Reporter().OnProgressText = [] { RequestTermination(); };
  ExtractFiles(archive, Reporter(), "*.*", "OUT");
  // The request is not tied to this archive or reporter. Left set, it could end the walks of later
  // tests as well, so it is cleared before any check runs.
  ClearTermination();
  // The member at hand is finished; the next is not begun.
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"Extracting file *.* into OUT/",
                                                  "Extracting file A.TXT into OUT/A.TXT",
                                                  "1 member extracted (1 byte), 0 not extracted"}));
  EXPECT_EQ(ReadFile("OUT/A.TXT"), "a");
  EXPECT_FALSE(fs::exists("OUT/B.TXT"));
}

// The base name starts after the last '/', so the stored backslash stays part of the name and the
// file is OUT/A\B.TXT. In name order '/' (2f) comes before the backslash (5c). The bytes add up to
// 5 + 9 + 14 = 28. The length 10 given for the third name keeps the part behind the NUL, where a
// plain literal would stop.
TEST_F(ExtractTest, EachEntryGivesItsOwnBytesWhateverItsNameHolds) {
  // A stored backslash, a name that reads as another's, bytes behind the NUL:
  // a lookup by the shown name would give the wrong bytes or none.
  TArchive& archive = OpenArchive({{"A\\B.TXT", "backslash"},
                                   {"A/B.TXT", "slash"},
                                   {std::string("C.TXT\0tail", 10), "behind the nul"}});
  fs::create_directories("OUT/A");
  ExtractFiles(archive, Reporter(), "*.TXT", "OUT");
  EXPECT_EQ(
      NewLines(),
      (std::vector<std::string>{
          "Extracting file *.TXT into OUT/", "Extracting file A/B.TXT into OUT/B.TXT",
          "Extracting file A\\\\B.TXT into OUT/A\\\\B.TXT", "Extracting file C.TXT into OUT/C.TXT",
          "3 members extracted (28 bytes), 0 not extracted"}));
  EXPECT_TRUE(NewBoxes().empty());
  EXPECT_EQ(ReadFile("OUT/A\\B.TXT"), "backslash");
  EXPECT_EQ(ReadFile("OUT/B.TXT"), "slash");
  EXPECT_EQ(ReadFile("OUT/C.TXT"), "behind the nul");
}

// Two entries of one name, small and large (written on the pool and on the
// walk's thread): the first stays, the one QuakeSpasm reads, and the second
// is said, not written. A second run replaces the files as any run does.
TEST_F(ExtractTest, TheFirstOfTwoEntriesOfOneNameStaysWithAWarning) {
  const std::string large(2 * pakCopyBlockSize, 'L');
  // The order of sizes differs between the pairs: DUP has two small entries, while BIG has a large
  // one followed by a small one that could be finished sooner. The first must win in both.
  TArchive& archive = OpenArchive(
      {{"DUP", "first"}, {"DUP", "second"}, {"BIG", large}, {"BIG", "small after large"}});
  fs::create_directory("OUT");
  // The first run leaves files behind, so the second tells a duplicate within one walk, which is
  // warned about, from a file left by an earlier walk, which is replaced without a warning.
  for (int run = 0; run < 2; ++run) {
    Mark();
    ExtractFiles(archive, Reporter(), "*", "OUT");
    EXPECT_EQ(NewOfKind(TReportKind::Warning),
              (std::vector<std::string>{
                  "Warning : BIG twice: QuakeSpasm reads the first, kept in OUT/BIG",
                  "Warning : DUP twice: QuakeSpasm reads the first, kept in OUT/DUP"}));
    // The kept entries make the byte count, the large one plus the 5 of "first". The second
    // entries count as not extracted, although none of them raises an error.
    EXPECT_EQ(
        NewOfKind(TReportKind::Progress),
        (std::vector<std::string>{"Extracting file * into OUT/", "Extracting file BIG into OUT/BIG",
                                  "Extracting file DUP into OUT/DUP",
                                  "2 members extracted (130053 bytes), 2 not extracted"}));
    EXPECT_EQ(ReadFile("OUT/DUP"), "first");
    EXPECT_EQ(ReadFile("OUT/BIG"), large);
  }
}

TEST_F(ExtractTest, EmptyArchiveWritesOnlyTheFirstLineAndEndsItsProgress) {
  TArchive& archive = OpenArchive({});
  ExtractFiles(archive, Reporter(), "*.*", "OUT");
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"Extracting file *.* into OUT/",
                                                  "Error : no member matches *.*"}));
  // Even with no members the begin is matched by an end, and the error comes after it, once the
  // progress is closed.
  EXPECT_EQ(Reporter().Log,
            (std::vector<std::string>{"begin: Extracting", "line: Extracting file *.* into OUT/",
                                      "end", "line: Error : no member matches *.*"}));
}

TEST_F(ExtractTest, WildcardsMatchBaseNamesOnly) {
  TArchive& archive = OpenArchive({{"DOC/A.TXT", "a"}, {"B\t.TXT", "b"}});
  // Four near misses: a name with its folder, an empty wildcard, the wrong case, and a name
  // without the tab the stored one has. A slash in a wildcard therefore cannot match here, whereas
  // DeleteMembers compares such a pattern with the whole name.
  for (const std::string wildcard : {"DOC/A.TXT", "", "a.txt", "B.TXT"}) {
    Mark();
    ExtractFiles(archive, Reporter(), wildcard, "OUT");
    EXPECT_EQ(NewLines(),
              (std::vector<std::string>{"Extracting file " + wildcard + " into OUT/",
                                        "B\\x09.TXT was skipped", "DOC/A.TXT was skipped",
                                        "Error : no member matches " + wildcard}))
        << wildcard;
  }
  // Control characters are taken out of the directory only, never the wildcard.
  Mark();
  fs::create_directory("OUT");
  // The raw tab in the wildcard matches the one in the member's name. The file on disk keeps the
  // tab; it is escaped as \x09 only in the lines.
  ExtractFiles(archive, Reporter(), "B\t.TXT", "OUT");
  EXPECT_EQ(ReadFile("OUT/B\t.TXT"), "b");
}

// The kind of a report comes from the call that makes it, not from its text. Were lines sorted by
// their "Error :" prefix, this member would raise a box for being skipped.
TEST_F(ExtractTest, MemberNamedWithTheErrorMarkerIsExtractedAndSkippedWithoutAnError) {
  TArchive& archive = OpenArchive({{"Error :A.TXT", "a"}});
  fs::create_directory("OUT");
  ExtractFiles(archive, Reporter(), "*.TXT", "OUT");
  // There is no mark between the two runs, so the checks below see the lines of both.
  ExtractFiles(archive, Reporter(), "*.BIN", "OUT");
  // Its lines are a skip and progress like any other member's: no box.
  EXPECT_EQ(NewOfKind(TReportKind::Skip), (std::vector<std::string>{"Error :A.TXT was skipped"}));
  EXPECT_EQ(
      NewOfKind(TReportKind::Progress),
      (std::vector<std::string>{
          "Extracting file *.TXT into OUT/", "Extracting file Error :A.TXT into OUT/Error :A.TXT",
          "1 member extracted (1 byte), 0 not extracted", "Extracting file *.BIN into OUT/"}));
  // The one box: *.BIN matched nothing.
  EXPECT_EQ(NewBoxes(), std::vector<std::string>{"Error : no member matches *.BIN"});
  EXPECT_EQ(ReadFile("OUT/Error :A.TXT"), "a");
}

TEST_F(ExtractTest, MemberOutsideTheArchiveIsReportedByName) {
  std::string bytes = PakBytes({{"A.TXT", "aaaa"}, {"B.TXT", "bb"}});
  // A.TXT's length (entry 0, bytes 60-63 of the directory) now runs past the end.
  const std::size_t lengthAt = bytes.size() - 2 * 64 + 60;
  bytes.replace(lengthAt, 4, Int32(100000));
  WriteFile("TEST.PAK", bytes);
  TArchive& archive = ReopenArchive();
  fs::create_directory("OUT");
  ExtractFiles(archive, Reporter(), "*.TXT", "OUT");
  // The bad length is noticed when the member is about to be copied, after its line. It costs that
  // member alone: B.TXT is still written and counted.
  EXPECT_EQ(NewLines(),
            (std::vector<std::string>{
                "Extracting file *.TXT into OUT/", "Extracting file A.TXT into OUT/A.TXT",
                "Error : member outside file (A.TXT)", "Extracting file B.TXT into OUT/B.TXT",
                "1 member extracted (2 bytes), 1 not extracted"}));
  EXPECT_EQ(NewBoxes(), (std::vector<std::string>{"Error : member outside file (A.TXT)"}));
  EXPECT_EQ(ReadFile("OUT/B.TXT"), "bb");
}

// The names in a folder, sorted.
std::vector<std::string> Listing(const std::string& folder) {
  // A directory iterator gives names in no set order, so they are sorted to make the comparison
  // stable.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ExtractTest, AFileAtTheDestinationIsReplacedAndOneLinkedToItKeepsItsBytes) {
  TArchive& archive = OpenArchive({{"A.TXT", "new a"}, {"B.TXT", "new b"}});
  fs::create_directory("OUT");
  WriteFile("OUTSIDE", "kept");
  // Two names for one file: writing into OUT/A.TXT in place would change OUTSIDE as well.
  fs::create_hard_link("OUTSIDE", "OUT/A.TXT");
  // The old text is longer than the new, so a file overwritten without being cut would keep a tail
  // of it.
  WriteFile("OUT/B.TXT", "an old and longer b");
  ExtractFiles(archive, Reporter(), "*.TXT", "OUT");
  EXPECT_TRUE(NewBoxes().empty());
  EXPECT_EQ(ReadFile("OUT/A.TXT"), "new a");
  EXPECT_EQ(ReadFile("OUT/B.TXT"), "new b");
  EXPECT_EQ(ReadFile("OUTSIDE"), "kept");
  // The count falls from 2 to 1 because the name OUT/A.TXT now belongs to a new file. That shows a
  // replacement and not a write into the old one.
  EXPECT_EQ(fs::hard_link_count("OUTSIDE"), 1U);
  EXPECT_EQ(Listing("OUT"), (std::vector<std::string>{"A.TXT", "B.TXT"}))
      << "no file left on the way";
}

// The process's file-size limit, lowered for a test: writes beyond it fail
// as on a full disk (EFBIG, reported as a write error).
class TFileSizeLimit {
 public:
  // Past this limit the kernel also sends SIGXFSZ, whose default action ends the process. A write
  // returns EFBIG only where that signal is ignored, blocked or handled.
  explicit TFileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    struct rlimit lowered = saved_;
    // Only the soft limit is lowered. A process may raise it again up to the hard limit without
    // privileges, which lets the destructor restore it.
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~TFileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  struct rlimit saved_ {};
};

TEST_F(ExtractTest, AFailedWriteLeavesTheOldFileAsItWasAndNoNewOne) {
  const std::string big(100000, 'x');
  // The archive is over 200000 bytes and has to be written before the limit of 50000 is in force.
  TArchive& archive = OpenArchive({{"A.TXT", big}, {"B.TXT", big}, {"C.TXT", "c"}});
  fs::create_directory("OUT");
  WriteFile("OUT/A.TXT", "old a");
  {
    // The limit holds for this block only. A.TXT and B.TXT fail on their 100000 bytes, while the
    // single byte of C.TXT fits and shows that the walk goes on.
    TFileSizeLimit limit(50000);
    ExtractFiles(archive, Reporter(), "*.TXT", "OUT");
  }
  EXPECT_EQ(NewBoxes(),
            (std::vector<std::string>{"Error : write error (OUT/A.TXT: File too large)",
                                      "Error : write error (OUT/B.TXT: File too large)"}));
  EXPECT_EQ(ReadFile("OUT/A.TXT"), "old a");
  EXPECT_EQ(ReadFile("OUT/C.TXT"), "c");
  // B.TXT had no old file and leaves none, and no partly written file stays under another name
  // either.
  EXPECT_EQ(Listing("OUT"), (std::vector<std::string>{"A.TXT", "C.TXT"}));
}

// /dev/full answers every write with "No space left on device". The message "No such device"
// therefore shows that the destination was refused before any byte was sent to it.
TEST_F(ExtractTest, ADeviceAtTheDestinationIsNeverWrittenInto) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TArchive& archive = OpenArchive({{"full", "cannot go anywhere"}});
  ExtractFiles(archive, Reporter(), "full", "/dev");
  EXPECT_EQ(NewLines(),
            (std::vector<std::string>{"Extracting file full into /dev/",
                                      "Extracting file full into /dev/full",
                                      "Error : can't create file /dev/full (No such device)",
                                      "0 members extracted (0 bytes), 1 not extracted"}));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(ExtractTest, DestinationThatWouldBeCutIsReportedAndSkipped) {
  TArchive& archive = OpenArchive({{"LONGNAME.TXT", "x"}, {"OK.TXT", "ok"}});
  // 245 + 1 + 12 = 258 characters for LONGNAME.TXT; 252 for OK.TXT.
  const std::string directory = std::string(245, 'd');
  fs::create_directory(directory);
  ExtractFiles(archive, Reporter(), "*.TXT", directory);
  const std::string longPath = directory + "/LONGNAME.TXT";
  // The five lines are the opening one, two for LONGNAME.TXT, one for OK.TXT and the summary. The
  // count is asserted because the lines are then read by index.
  const std::vector<std::string> lines = NewLines();
  ASSERT_EQ(lines.size(), 5U);
  // Console lines are at most 253 characters before their CR LF.
  EXPECT_EQ(lines[1], ("Extracting file LONGNAME.TXT into " + longPath).substr(0, 253));
  // 26 characters of text and 258 of path make 284, so the cut at 253 falls inside the path and
  // the reason behind it never shows. Only the beginning can be compared.
  EXPECT_EQ(lines[2], ("Error : can't create file " + longPath).substr(0, 253));
  EXPECT_EQ(NewBoxes().size(), 1U);
  // The path is refused whole. Shortened by a character it would name LONGNAME.TX, a file that
  // nobody asked for.
  EXPECT_FALSE(fs::exists(directory + "/LONGNAME.TX"));
  EXPECT_FALSE(fs::exists(longPath));
  EXPECT_EQ(ReadFile(directory + "/OK.TXT"), "ok");
}

}  // namespace
