// A long operation stopped at the user's request (RequestStop, which Esc or
// Cancel in pakdesk's progress window makes): it ends at its next step, says
// how far it got, and leaves the archive whole with every step done so far.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "ops/addtree.h"
#include "ops/edit.h"
#include "ops/extract.h"
#include "ops/ops_fixture.h"
#include "ops/unpack.h"
#include "runtime/termination.h"

namespace {

namespace fs = std::filesystem;

// Members larger than one copy block go one at a time, each with its status.
const std::string large(70000, 'L');

class StopTest : public OpsTest {
 protected:
  void TearDown() override {
    ClearStop();
    OpsTest::TearDown();
  }
  // Asks to stop as the operation's status shows its n-th text.
  void StopAtStatus(int n) {
    Reporter().OnProgressText = [this, n] {
      if (++statuses_ == n) RequestStop();
    };
  }
  std::vector<TMember> LargeMembers(int count) {
    std::vector<TMember> members;
    for (int i = 0; i < count; ++i) members.push_back({"m" + std::to_string(i), large});
    return members;
  }

 private:
  int statuses_ = 0;
};

TEST_F(StopTest, UnpackAndExtractEndAfterTheMemberAtHand) {
  TArchive& archive = OpenArchive(LargeMembers(5));
  StopAtStatus(2);
  UnpackMembers(archive, Reporter(), "**", "out");
  EXPECT_EQ(FilesBelow("out").size(), 2u);
  EXPECT_EQ(NewLines().at(NewLines().size() - 2), "Stopped after 2 of 5 members");
  EXPECT_EQ(NewLines().back(), "2 members unpacked (140000 bytes), 0 not unpacked");

  ClearStop();
  Mark();
  StopAtStatus(2 + 3);  // the unpack's two, then the extract's three
  fs::create_directory("flat");
  ExtractFiles(archive, Reporter(), "*", "flat");
  EXPECT_EQ(FilesBelow("flat").size(), 3u);
  EXPECT_EQ(NewLines().at(NewLines().size() - 2), "Stopped after 3 of 5 members");
  EXPECT_EQ(NewLines().back(), "3 members extracted (210000 bytes), 0 not extracted");
}

TEST_F(StopTest, AFolderAddEndsAfterTheFileAtHandAndTheArchiveHoldsWhatWasAdded) {
  fs::create_directories("mod");
  for (int i = 0; i < 5; ++i) WriteFile("mod/f" + std::to_string(i), large);
  TArchive& archive = OpenArchive({});
  StopAtStatus(2);
  AddTree(archive, Reporter(), "mod", "");
  EXPECT_EQ(NewLines().at(NewLines().size() - 2), "Stopped after 2 of 5 files");
  ClearStop();
  UnpackMembers(ReopenArchive(), Reporter(), "**", "out");
  EXPECT_EQ(FilesBelow("out"), (std::map<std::string, std::string>{{"f0", large}, {"f1", large}}));
}

TEST_F(StopTest, CompactEndsAfterARoundAndWhatIsDoneStaysDone) {
  // Gaps before every member: the rounds move them in turn.
  std::vector<TMember> members;
  for (int i = 0; i < 6; ++i) {
    members.push_back({"gap" + std::to_string(i), std::string(100000, 'g')});
    members.push_back({"keep" + std::to_string(i), std::string(80000, static_cast<char>('a' + i))});
  }
  TArchive* archive = &OpenArchive(members);
  DeleteMembers(*archive, Reporter(), "gap*");
  archive->WriteBack(Reporter());
  Mark();
  Reporter().OnProgressTotal = [] { RequestStop(); };
  CompactArchive(*archive, Reporter());
  const std::vector<std::string> lines = NewLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("Stopped with ")) << lines[0];
  EXPECT_NE(lines[0], "Stopped with 6 of 6 members in place");
  const std::int64_t stoppedSize = fs::file_size("TEST.PAK");
  // Whole on disk: every member reads back as it was, and compacting again finishes.
  archive = &ReopenArchive();
  Reporter().OnProgressTotal = nullptr;
  ClearStop();
  UnpackMembers(*archive, Reporter(), "**", "out");
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(ReadFile("out/keep" + std::to_string(i)),
              std::string(80000, static_cast<char>('a' + i)));
  CompactArchive(*archive, Reporter());
  CloseArchive();
  EXPECT_LT(fs::file_size("TEST.PAK"), stoppedSize);
}

}  // namespace
