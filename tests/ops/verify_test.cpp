// VERIFY on an open archive: the kinds of its lines, so that pakdesk shows one
// box for the run and pakrun fails it for an error only. Entries are counted
// in the order of the list, which is the order write-back stores them in.
#include "ops/verify.h"

#include "ops/edit.h"
#include "ops/ops_fixture.h"

namespace {

class VerifyOpTest : public OpsTest {};

}  // namespace

TEST_F(VerifyOpTest, ErrorsFailWithoutABoxEachAndTheSummaryIsTheOneBox) {
  TArchive& archive = OpenArchive({{"a.cfg", "1"}, {"a.cfg", "2"}, {"Maps/A.bsp", "3"}});
  VerifyArchive(archive, Reporter(), *FindEngineProfile("quake"));
  EXPECT_EQ(
      NewLines(),
      (std::vector<std::string>{
          "Error : 2 entries (2, 3) that QuakeSpasm reads as a.cfg; it finds entry 2",
          "Warning : Maps/A.bsp has upper-case letters; QuakeSpasm on Linux compares names exactly",
          "Verified TEST.PAK for quake: 1 error, 1 warning, 3 members, a file of 207 bytes"}));
  EXPECT_EQ(NewOfKind(TReportKind::Warning), std::vector<std::string>{NewLines()[0]});
  EXPECT_EQ(NewBoxes(), std::vector<std::string>{NewLines()[2]});
  EXPECT_EQ(&LastVerifyProfile(), FindEngineProfile("quake"));
  // Warnings alone fail nothing and show no box.
  Mark();
  VerifyArchive(archive, Reporter(), *FindEngineProfile("darkplaces"));
  EXPECT_EQ(NewLines().size(), 2u);  // the twins, then the summary
  Mark();
  TArchive& clean = OpenArchive({{"maps/a.bsp", "3"}});
  VerifyArchive(clean, Reporter(), *FindEngineProfile("quake2"));
  EXPECT_EQ(
      NewLines(),
      std::vector<std::string>{
          "Verified TEST.PAK for quake2: 0 errors, 0 warnings, 1 member, a file of 77 bytes"});
  EXPECT_TRUE(NewBoxes().empty());
  EXPECT_TRUE(NewOfKind(TReportKind::Warning).empty());
  EXPECT_EQ(&LastVerifyProfile(), FindEngineProfile("quake2"));
}

TEST_F(VerifyOpTest, UnusedBytesThatUndoNeedsAreSaidApart) {
  TArchive& archive = OpenArchive({{"maps/a.bsp", "aaaa"}, {"readme", "r"}});
  EditAsOneStep(archive, Reporter(), "DELETE maps/a.bsp",
                [&] { DeleteMembers(archive, Reporter(), "maps/a.bsp"); });
  ASSERT_TRUE(archive.WriteBack(Reporter()));
  Mark();
  VerifyArchive(archive, Reporter(), *FindEngineProfile("quake"));
  // The old directory (2 entries) and the 4 bytes of maps/a.bsp.
  EXPECT_EQ(NewLines().at(0),
            "Warning : 132 unused bytes (4 of them reclaimable by COMPACT, needed by undo)");
  Mark();
  UndoEdit(archive, Reporter());
  CompactArchive(archive, Reporter());
  VerifyArchive(archive, Reporter(), *FindEngineProfile("quake"));
  EXPECT_EQ(NewLines().back(),
            "Verified TEST.PAK for quake: 0 errors, 0 warnings, 2 members, a file of 145 bytes");
}
