// The add operation on its own: its reports and their kinds, the observers
// told to show the directory anew, and the archive's directory.
#include "ops/addfile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "ops/extract.h"
#include "ops/messages.h"
#include "ops/ops_fixture.h"
#include "pak/membername.h"

namespace {

using AddFileTest = OpsTest;

// The line expected for one member: the name padded to 56, then its byte position in the archive
// and its length.
std::string ListLine(const std::string& name, int position, int length) {
  return FormatMsg("%-56s %8d %8d", {name, position, length});
}

// The archive starts as a 12-byte header, 2 data bytes and one 64-byte directory entry, so the new
// data lands at 12 + 2 + 64 = 78. A.TXT is listed first although its data comes last.
TEST_F(AddFileTest, AddedMemberTakesItsSortedPlaceInTheList) {
  TArchive& archive = OpenArchive({{"B.TXT", "bb"}});
  WriteFile("new.txt", "hello");
  AddFile(archive, Reporter(), "new.txt", "A.TXT");
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"Adding file new.txt as A.TXT"}));
  // New data goes behind the whole file, the old directory (64 bytes) included.
  EXPECT_EQ(Listed(archive),
            (std::vector<std::string>{ListLine("A.TXT", 78, 5), ListLine("B.TXT", 12, 2)}));
  EXPECT_EQ(Changes(), 1);
  EXPECT_TRUE(NewBoxes().empty());
  // The archive is closed before its file is read, so the last check is on what is left on disk.
  CloseArchive();
  EXPECT_EQ(ReadFile("TEST.PAK").substr(78, 5), "hello");
}

TEST_F(AddFileTest, MissingFileGivesTwoLinesAndNoBox) {
  TArchive& archive = OpenArchive({{"B.TXT", "bb"}});
  // A named pipe with no writer would hold the program forever.
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  // The line carries the system's reason after its text.
  const std::pair<std::string, std::string> cases[] = {{"missing.txt", "No such file or directory"},
                                                       {"", "No such file or directory"},
                                                       {".", "Is a directory"},
                                                       {"pipe", "Illegal seek"}};
  for (const auto& [name, cause] : cases) {
    Mark();
    AddFile(archive, Reporter(), name, "M");
    EXPECT_EQ(NewLines(),
              (std::vector<std::string>{"Adding file " + name + " as M",
                                        "Error  : can't open file " + name + " (" + cause + ")"}))
        << name;
    // A warning: it fails a batch run, but shows no box.
    EXPECT_TRUE(NewBoxes().empty()) << name;
    EXPECT_EQ(NewOfKind(TReportKind::Warning).size(), 1u) << name;
  }
  EXPECT_EQ(Changes(), 0);
  EXPECT_EQ(Listed(archive), (std::vector<std::string>{ListLine("B.TXT", 12, 2)}));
  EXPECT_FALSE(archive.File().Modified());
}

// The link has another name but leads to the same file, so comparing the names as typed would not
// find it. Unlike a missing file, this shows a box.
TEST_F(AddFileTest, TheArchiveItselfIsRefusedWithAnErrorLine) {
  TArchive& archive = OpenArchive({{"B.TXT", "bb"}});
  std::filesystem::create_symlink("TEST.PAK", "link.pak");
  for (const std::string name : {"TEST.PAK", "./link.pak"}) {
    Mark();
    AddFile(archive, Reporter(), name, "copy.pak");
    EXPECT_EQ(NewLines(), (std::vector<std::string>{
                              "Adding file " + name + " as copy.pak",
                              "Error : " + name + " is an open archive; close it to add it"}))
        << name;
    EXPECT_EQ(NewBoxes().size(), 1u) << name;
  }
  EXPECT_EQ(Listed(archive), (std::vector<std::string>{ListLine("B.TXT", 12, 2)}));
  EXPECT_FALSE(archive.File().Modified());
}

TEST_F(AddFileTest, NamesAreStoredWithSlashesAndUpTo56Bytes) {
  TArchive& archive = OpenArchive({});
  WriteFile("empty", "");
  WriteFile("data", "12345");
  AddFile(archive, Reporter(), "empty", "DOC\\SUB\\EMPTY.TXT");
  const std::string name56(std::string(56, 'x'));
  AddFile(archive, Reporter(), "data", "./" + name56);
  // The line shows the name as it was passed; the stored name is the cleaned one.
  // A name of 56 bytes has no NUL behind it, which engines look for: stored,
  // with a warning.
  EXPECT_EQ(NewLines(),
            (std::vector<std::string>{
                "Adding file empty as DOC\\\\SUB\\\\EMPTY.TXT", "Adding file data as ./" + name56,
                "Warning : " + name56 + " has 56 bytes, no NUL: engines miss it"}));
  EXPECT_EQ(NewOfKind(TReportKind::Warning).size(), 1u);
  EXPECT_EQ(Listed(archive), (std::vector<std::string>{ListLine("DOC/SUB/EMPTY.TXT", 12, 0),
                                                       ListLine(name56, 12, 5)}));
}

TEST_F(AddFileTest, NamesThatBreakTheRulesAreRefusedWithALineAndAddNothing) {
  TArchive& archive = OpenArchive({{"maps/" + std::string(51, 'a') + "1", "first"}});
  WriteFile("data", "12345");
  // Two names that share their first 56 bytes: cut, the second would replace
  // the member above.
  const std::string name60 = "maps/" + std::string(51, 'a') + "2bsp";
  const std::pair<std::string, std::string> cases[] = {
      {name60, "Error : name over 56 bytes (" + name60 + ")"},
      {"/abs.txt", "Error : name begins with / (/abs.txt)"},
      {"../evil.txt", "Error : bad name component (../evil.txt)"},
      {"a/../../b", "Error : bad name component (a/../../b)"},
      {"a//b", "Error : bad name component (a//b)"},
      {"maps/.", "Error : bad name component (maps/.)"},
      {"./", "Error : bad name component ()"},
  };
  for (const auto& [typed, error] : cases) {
    Mark();
    AddFile(archive, Reporter(), "data", typed);
    EXPECT_EQ(NewLines(), (std::vector<std::string>{"Adding file data as " + typed, error}))
        << typed;
    EXPECT_EQ(NewBoxes().size(), 1u) << typed;
  }
  EXPECT_FALSE(archive.File().Modified());
  EXPECT_EQ(Listed(archive).size(), 1u);
}

TEST_F(AddFileTest, DuplicateNameReplacesTheMember) {
  TArchive& archive = OpenArchive({{"A.TXT", "old"}});
  WriteFile("new", "newer");
  AddFile(archive, Reporter(), "new", "A.TXT");
  EXPECT_EQ(NewLines(),
            (std::vector<std::string>{"Adding file new as A.TXT", "Replacing member A.TXT"}));
  EXPECT_EQ(Listed(archive), (std::vector<std::string>{ListLine("A.TXT", 79, 5)}));
  // Reopened, the archive holds one member with the new data.
  TArchive& reopened = ReopenArchive();
  EXPECT_EQ(Listed(reopened), (std::vector<std::string>{ListLine("A.TXT", 79, 5)}));
  std::filesystem::create_directory("OUT");
  ExtractFiles(reopened, Reporter(), "A.TXT", "OUT");
  EXPECT_EQ(ReadFile("OUT/A.TXT"), "newer");
}

TEST_F(AddFileTest, AnAddTheArchiveCannotHoldNamesTheArchiveAndLeavesItAsItWas) {
  TArchive& archive = OpenArchive({{"A.TXT", "a"}});
  // A sparse file of 2 GiB: the archive's 32-bit offsets cannot hold it.
  {
    // The file is 0x7FFFFFF1 = 2147483633 bytes long, which alone still fits a signed 32-bit
    // number. Placed behind the 77 bytes of the archive it would end at 2147483710, beyond the
    // limit of 2147483647. The block closes the stream before the add reads the file.
    std::ofstream big("big", std::ios::binary);
    big.seekp(std::streamoff{0x7FFFFFF0});
    big << 'x';
  }
  AddFile(archive, Reporter(), "big", "BIG");
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"Adding file big as BIG",
                                                  "Error : archive too large (TEST.PAK)"}));
  EXPECT_EQ(NewBoxes(), (std::vector<std::string>{"Error : archive too large (TEST.PAK)"}));
  EXPECT_EQ(Listed(archive), (std::vector<std::string>{ListLine("A.TXT", 12, 1)}));
  // Told all the same: the list is shown anew whether or not the add went through.
  EXPECT_EQ(Changes(), 1);
}

// The write that fails is the archive's: the line names the archive, not the
// file being added, which is fine.
TEST_F(AddFileTest, AddThatCannotBeWrittenNamesTheArchive) {
  TArchive& archive = OpenArchive({{"A.TXT", "a"}});
  WriteFile("big", std::string(10000, 'b'));
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const rlimit limit{5000, saved.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  AddFile(archive, Reporter(), "big", "BIG");
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(NewLines(),
            (std::vector<std::string>{"Adding file big as BIG",
                                      "Error : write error (TEST.PAK: File too large)"}));
  EXPECT_EQ(Listed(archive), (std::vector<std::string>{ListLine("A.TXT", 12, 1)}));
  EXPECT_EQ(std::filesystem::file_size("TEST.PAK"), 77U);
}

}  // namespace

namespace {

// The kind of a report must come from the operation and not from searching its text: this progress
// line contains the error marker, yet it counts as progress and shows no box.
TEST_F(AddFileTest, MemberNamedWithTheErrorMarkerIsAddedWithoutAnError) {
  TArchive& archive = OpenArchive({});
  WriteFile("a.txt", "a");
  AddFile(archive, Reporter(), "a.txt", "Error :A.TXT");
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"Adding file a.txt as Error :A.TXT"}));
  EXPECT_EQ(NewOfKind(TReportKind::Progress).size(), 1u);
  EXPECT_TRUE(NewBoxes().empty());
  EXPECT_EQ(Listed(archive), (std::vector<std::string>{ListLine("Error :A.TXT", 12, 1)}));
}

}  // namespace
