// The extraction walk as the user sees it: console lines, the progress window's
// status texts and bar, error boxes, and the files it leaves on disk.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>

#include "ops/extract.h"
#include "ops/progress.h"
#include "transfer_fixture.h"

namespace {

using ExtractTest = TransferTest;
namespace fs = std::filesystem;

// Inserted into the progress window, it logs every status text it is handed and
// the bar on every redraw, after the console lines written before each.
class TProgressLog : public TView {
 public:
  TProgressLog(TTerminal& console, std::vector<std::string>& log)
      : TView(TRect(0, 0, 0, 0)), console_(console), log_(log), seenLines_(console.LineCount()) {
    EventMask |= evBroadcast;
  }
  ~TProgressLog() override { CatchUp(); }
  void SetData(const void*) override {
    CatchUp();
    // The text line formats "\x03%s": the mark centres the text.
    log_.push_back("status: " + ProgressDialog->TextLine()->GetText().substr(1));
  }
  void HandleEvent(TEvent& event) override {
    if (event.What == evBroadcast && event.Message.Command == cmProgressRedraw) {
      CatchUp();
      const TProgressBar& bar = *ProgressDialog->Bar();
      log_.push_back("bar: " + std::to_string(bar.Value) + "/" + std::to_string(bar.Total));
    }
  }

 private:
  void CatchUp() {
    for (; seenLines_ < console_.LineCount(); ++seenLines_)
      log_.push_back("console: " + console_.Line(seenLines_));
  }
  TTerminal& console_;
  std::vector<std::string>& log_;
  int seenLines_;
};

TEST_F(ExtractTest, WalkReportsEachMemberInOrderOnConsoleAndProgressWindow) {
  TPakWindow& window =
      OpenArchive({{"DOC/A.TXT", "alpha"}, {"DOC/B.BIN", "bin"}, {"README.TXT", "read me"}});
  fs::create_directory("OUT");
  std::vector<std::string> log;
  OpenProgress("Extracting");
  ASSERT_NE(ProgressDialog, nullptr);
  ProgressDialog->Insert(new TProgressLog(*app_->Console->Terminal, log));
  ExtractFiles("*.TXT", "OUT", window);
  EXPECT_EQ(ProgressDialog, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{
                     "console: Extracting file *.TXT into OUT/",
                     "status: File DOC/A.TXT to OUT/A.TXT",
                     "bar: 0/5",  // the member's length is the total
                     "console: Extracting file DOC/A.TXT into OUT/A.TXT",
                     "bar: 0/5",  // the one write, reported before it
                     "bar: 0/0",
                     "console: DOC/B.BIN was skipped",
                     "status: DOC/B.BIN was skipped",
                     "status: File README.TXT to OUT/README.TXT",
                     "bar: 0/7",
                     "console: Extracting file README.TXT into OUT/README.TXT",
                     "bar: 0/7",
                     "bar: 0/0",
                 }));
  EXPECT_EQ(ReadFile("OUT/A.TXT"), "alpha");
  EXPECT_EQ(ReadFile("OUT/README.TXT"), "read me");
  EXPECT_FALSE(fs::exists("OUT/B.BIN"));
  EXPECT_TRUE(NewBoxes().empty());
}

TEST_F(ExtractTest, DirectoryGetsOneSeparatorAndLosesControlCharacters) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"OUT", "OUT/"}, {"OUT/", "OUT/"}, {"OUT\r\n", "OUT/"}, {"O\tUT", "OUT/"},
      {"\t\r\n", "./"}, {"C:", "C:/"},    {"OUT\\", "OUT\\/"}, {"a b", "a b/"},
  };
  TPakWindow& window = OpenArchive({{"A.TXT", "a"}});
  for (const auto& [typed, used] : cases) {
    Mark();
    // A wildcard that matches nothing, so no file is written anywhere.
    ExtractFiles("NONE", typed, window);
    EXPECT_EQ(NewLines(),
              (std::vector<std::string>{"Extracting file NONE into " + used, "A.TXT was skipped"}))
        << typed;
  }
}

TEST_F(ExtractTest, MembersLandByBaseNameAndTheLaterOneReplacesTheEarlier) {
  const std::string longName = "DIR/" + std::string(52, 'L');
  TPakWindow& window = OpenArchive(
      {{"DOC/A.TXT", "first"}, {"DOC2/A.TXT", "second"}, {longName, "long"}, {"TOP.TXT", ""}});
  fs::create_directory("OUT");
  ExtractFiles("*.*", "OUT/", window);
  EXPECT_EQ(NewLines(), (std::vector<std::string>{
                            "Extracting file *.* into OUT/",
                            "Extracting file " + longName + " into OUT/" + std::string(52, 'L'),
                            "Extracting file DOC/A.TXT into OUT/A.TXT",
                            "Extracting file DOC2/A.TXT into OUT/A.TXT",
                            "Extracting file TOP.TXT into OUT/TOP.TXT",
                        }));
  EXPECT_EQ(ReadFile("OUT/A.TXT"), "second");
  EXPECT_EQ(ReadFile("OUT/" + std::string(52, 'L')), "long");
  EXPECT_TRUE(fs::exists("OUT/TOP.TXT"));
  EXPECT_EQ(fs::file_size("OUT/TOP.TXT"), 0U);
  EXPECT_TRUE(NewBoxes().empty());
}

TEST_F(ExtractTest, UncreatableDestinationsRaiseABoxAndTheWalkGoesOn) {
  // "DIR/" has an empty base name: its destination is the directory itself.
  TPakWindow& window = OpenArchive({{"A.TXT", "a"}, {"DIR/", "d"}, {"Z.TXT", "z"}});
  ExtractFiles("*.*", "MISSING", window);
  EXPECT_EQ(NewLines(), (std::vector<std::string>{
                            "Extracting file *.* into MISSING/",
                            "Extracting file A.TXT into MISSING/A.TXT",
                            "Error : can't create file MISSING/A.TXT",
                            "Extracting file DIR/ into MISSING/",
                            "Error : can't create file MISSING/",
                            "Extracting file Z.TXT into MISSING/Z.TXT",
                            "Error : can't create file MISSING/Z.TXT",
                        }));
  EXPECT_EQ(NewBoxes(), (std::vector<std::string>{"Error : can't create file MISSING/A.TXT",
                                                  "Error : can't create file MISSING/",
                                                  "Error : can't create file MISSING/Z.TXT"}));
  EXPECT_FALSE(fs::exists("MISSING"));

  Mark();
  fs::create_directory("OUT");
  ExtractFiles("*.*", "OUT", window);
  EXPECT_EQ(NewBoxes(), (std::vector<std::string>{"Error : can't create file OUT/"}));
  EXPECT_EQ(ReadFile("OUT/A.TXT"), "a");
  EXPECT_EQ(ReadFile("OUT/Z.TXT"), "z");
}

TEST_F(ExtractTest, TheArchiveItselfIsNeverADestination) {
  TPakWindow& window =
      OpenArchive({{"A.TXT", "a"}, {"OLD/TEST.PAK", "nested"}, {"X/LINK.PAK", "linked"}});
  fs::create_symlink("TEST.PAK", "LINK.PAK");
  const std::string before = ReadFile("TEST.PAK");
  ExtractFiles("*.*", "./", window);
  EXPECT_EQ(NewBoxes(), (std::vector<std::string>{"Error : can't create file ./TEST.PAK",
                                                  "Error : can't create file ./LINK.PAK"}));
  EXPECT_EQ(ReadFile("TEST.PAK"), before);
  EXPECT_EQ(ReadFile("A.TXT"), "a");
}

TEST_F(ExtractTest, SymbolicLinkInTheDestinationIsNeverWrittenThrough) {
  TPakWindow& window = OpenArchive({{"A.TXT", "a"}, {"B.TXT", "b"}});
  fs::create_directory("OUT");
  WriteFile("OUTSIDE", "kept");
  fs::create_symlink("../OUTSIDE", "OUT/A.TXT");
  ExtractFiles("*.TXT", "OUT", window);
  EXPECT_EQ(NewBoxes(), (std::vector<std::string>{"Error : can't create file OUT/A.TXT"}));
  EXPECT_EQ(ReadFile("OUTSIDE"), "kept");
  EXPECT_TRUE(fs::is_symlink("OUT/A.TXT"));
  EXPECT_EQ(ReadFile("OUT/B.TXT"), "b");
}

// Asks the program to end (as a signal does) when the progress window is handed a text.
class TEndOnText : public TView {
 public:
  TEndOnText() : TView(TRect(0, 0, 0, 0)) {}
  void SetData(const void*) override { TScreen::RequestTermination(); }
};

TEST_F(ExtractTest, WalkStopsBetweenMembersWhenTheProgramIsToldToEnd) {
  TPakWindow& window = OpenArchive({{"A.TXT", "a"}, {"B.TXT", "b"}});
  fs::create_directory("OUT");
  OpenProgress("Extracting");
  ProgressDialog->Insert(new TEndOnText);
  ExtractFiles("*.*", "OUT", window);
  TScreen::ClearTermination();
  // The member at hand is finished; the next is not begun.
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"Extracting file *.* into OUT/",
                                                 "Extracting file A.TXT into OUT/A.TXT"}));
  EXPECT_EQ(ReadFile("OUT/A.TXT"), "a");
  EXPECT_FALSE(fs::exists("OUT/B.TXT"));
  EXPECT_EQ(ProgressDialog, nullptr);
}

TEST_F(ExtractTest, EachEntryGivesItsOwnBytesWhateverItsNameHolds) {
  // A stored backslash, a name that reads as another's, bytes behind the NUL:
  // a lookup by the shown name would give the wrong bytes or none.
  TPakWindow& window = OpenArchive({{"A\\B.TXT", "backslash"},
                                    {"A/B.TXT", "slash"},
                                    {std::string("C.TXT\0tail", 10), "behind the nul"}});
  fs::create_directories("OUT/A");
  ExtractFiles("*.TXT", "OUT", window);
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"Extracting file *.TXT into OUT/",
                                                  "Extracting file A/B.TXT into OUT/B.TXT",
                                                  "Extracting file A\\B.TXT into OUT/A\\B.TXT",
                                                  "Extracting file C.TXT into OUT/C.TXT"}));
  EXPECT_TRUE(NewBoxes().empty());
  EXPECT_EQ(ReadFile("OUT/A\\B.TXT"), "backslash");
  EXPECT_EQ(ReadFile("OUT/B.TXT"), "slash");
  EXPECT_EQ(ReadFile("OUT/C.TXT"), "behind the nul");
}

TEST_F(ExtractTest, EmptyArchiveWritesOnlyTheFirstLineAndClosesTheWindow) {
  TPakWindow& window = OpenArchive({});
  ExtractFiles("*.*", "OUT", window);
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"Extracting file *.* into OUT/"}));
  EXPECT_EQ(ProgressDialog, nullptr);
  for (int y = 0; y < 25; ++y) EXPECT_EQ(Row(y).find("Scaning PAK"), std::string::npos) << y;
  // The archive window has the focus again.
  EXPECT_TRUE(window.GetState(sfSelected));
}

TEST_F(ExtractTest, WildcardsMatchBaseNamesOnly) {
  TPakWindow& window = OpenArchive({{"DOC/A.TXT", "a"}, {"B\t.TXT", "b"}});
  for (const std::string wildcard : {"DOC/A.TXT", "", "a.txt", "B.TXT"}) {
    Mark();
    ExtractFiles(wildcard, "OUT", window);
    EXPECT_EQ(NewLines(),
              (std::vector<std::string>{"Extracting file " + wildcard + " into OUT/",
                                        "B\\x09.TXT was skipped", "DOC/A.TXT was skipped"}))
        << wildcard;
  }
  // Control characters are taken out of the directory only, never the wildcard.
  Mark();
  fs::create_directory("OUT");
  ExtractFiles("B\t.TXT", "OUT", window);
  EXPECT_EQ(ReadFile("OUT/B\t.TXT"), "b");
}

TEST_F(ExtractTest, MemberNamedWithTheErrorMarkerRaisesABoxForItsLines) {
  TPakWindow& window = OpenArchive({{"Error :A.TXT", "a"}});
  fs::create_directory("OUT");
  ExtractFiles("*.BIN", "OUT", window);
  ExtractFiles("*.TXT", "OUT", window);
  EXPECT_EQ(NewBoxes(),
            (std::vector<std::string>{"Error :A.TXT was skipped",
                                      "Extracting file Error :A.TXT into OUT/Error :A.TXT"}));
  EXPECT_EQ(ReadFile("OUT/Error :A.TXT"), "a");
}

TEST_F(ExtractTest, MemberOutsideTheArchiveIsReportedByName) {
  std::string bytes = PakBytes({{"A.TXT", "aaaa"}, {"B.TXT", "bb"}});
  // A.TXT's length (entry 0, bytes 60-63 of the directory) now runs past the end.
  const std::size_t lengthAt = bytes.size() - 2 * 64 + 60;
  bytes.replace(lengthAt, 4, Int32(100000));
  WriteFile("TEST.PAK", bytes);
  Start("TEST.PAK");
  ASSERT_NE(Session().PakWindow, nullptr);
  Mark();
  fs::create_directory("OUT");
  ExtractFiles("*.TXT", "OUT", *Session().PakWindow);
  EXPECT_EQ(NewLines(),
            (std::vector<std::string>{
                "Extracting file *.TXT into OUT/", "Extracting file A.TXT into OUT/A.TXT",
                "Error : member outside file (A.TXT)", "Extracting file B.TXT into OUT/B.TXT"}));
  EXPECT_EQ(NewBoxes(), (std::vector<std::string>{"Error : member outside file (A.TXT)"}));
  EXPECT_EQ(ReadFile("OUT/B.TXT"), "bb");
}

// The names in a folder, sorted.
std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ExtractTest, AFileAtTheDestinationIsReplacedAndOneLinkedToItKeepsItsBytes) {
  TPakWindow& window = OpenArchive({{"A.TXT", "new a"}, {"B.TXT", "new b"}});
  fs::create_directory("OUT");
  WriteFile("OUTSIDE", "kept");
  fs::create_hard_link("OUTSIDE", "OUT/A.TXT");
  WriteFile("OUT/B.TXT", "an old and longer b");
  ExtractFiles("*.TXT", "OUT", window);
  EXPECT_TRUE(NewBoxes().empty());
  EXPECT_EQ(ReadFile("OUT/A.TXT"), "new a");
  EXPECT_EQ(ReadFile("OUT/B.TXT"), "new b");
  EXPECT_EQ(ReadFile("OUTSIDE"), "kept");
  EXPECT_EQ(fs::hard_link_count("OUTSIDE"), 1U);
  EXPECT_EQ(Listing("OUT"), (std::vector<std::string>{"A.TXT", "B.TXT"})) << "no file left on the way";
}

// The process's file-size limit, lowered for a test: writes beyond it fail
// as on a full disk (EFBIG, reported as a write error).
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    struct rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~TFileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  struct rlimit saved_ {};
};

TEST_F(ExtractTest, AFailedWriteLeavesTheOldFileAsItWasAndNoNewOne) {
  const std::string big(100000, 'x');
  TPakWindow& window = OpenArchive({{"A.TXT", big}, {"B.TXT", big}, {"C.TXT", "c"}});
  fs::create_directory("OUT");
  WriteFile("OUT/A.TXT", "old a");
  {
    TFileSizeLimit limit(50000);
    ExtractFiles("*.TXT", "OUT", window);
  }
  EXPECT_EQ(NewBoxes(), (std::vector<std::string>{"Error : write error (OUT/A.TXT)",
                                                  "Error : write error (OUT/B.TXT)"}));
  EXPECT_EQ(ReadFile("OUT/A.TXT"), "old a");
  EXPECT_EQ(ReadFile("OUT/C.TXT"), "c");
  EXPECT_EQ(Listing("OUT"), (std::vector<std::string>{"A.TXT", "C.TXT"}));
}

TEST_F(ExtractTest, ADeviceAtTheDestinationIsNeverWrittenInto) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TPakWindow& window = OpenArchive({{"full", "cannot go anywhere"}});
  ExtractFiles("full", "/dev", window);
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"Extracting file full into /dev/",
                                                  "Extracting file full into /dev/full",
                                                  "Error : can't create file /dev/full"}));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(ExtractTest, DestinationThatWouldBeCutIsReportedAndSkipped) {
  TPakWindow& window = OpenArchive({{"LONGNAME.TXT", "x"}, {"OK.TXT", "ok"}});
  // 245 + 1 + 12 = 258 characters for LONGNAME.TXT; 252 for OK.TXT.
  const std::string directory = std::string(245, 'd');
  fs::create_directory(directory);
  ExtractFiles("*.TXT", directory, window);
  const std::string longPath = directory + "/LONGNAME.TXT";
  const std::vector<std::string> lines = NewLines();
  ASSERT_EQ(lines.size(), 4U);
  // Console lines are at most 253 characters before their CR LF.
  EXPECT_EQ(lines[1], ("Extracting file LONGNAME.TXT into " + longPath).substr(0, 253));
  EXPECT_EQ(lines[2], ("Error : can't create file " + longPath).substr(0, 253));
  EXPECT_EQ(NewBoxes().size(), 1U);
  EXPECT_FALSE(fs::exists(directory + "/LONGNAME.TX"));
  EXPECT_FALSE(fs::exists(longPath));
  EXPECT_EQ(ReadFile(directory + "/OK.TXT"), "ok");
}

}  // namespace
