// The undo history of an archive's directory: steps taken back and forward,
// each written back and read again from the bytes on disk, and the bytes a
// directory of the history names kept out of reach of later additions.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "pak/pak_fixtures.h"
#include "pak/pakfile.h"

namespace {

class PakHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto stream = std::make_unique<TMemoryStream>(LayOut(
        {{"maps/e1m1.bsp", std::string(300, 'a')}, {"maps/e1m2.bsp", "bbbbb"}, {"readme", "cc"}}));
    file = stream.get();
    pak = TPakFile::Init(std::move(stream));
    ASSERT_TRUE(pak);
  }
  // Every member, by name, with its bytes, as the index holds them.
  TMembers Members() {
    TMembers members;
    for (const TPakEntry& entry : pak->Index().Entries()) {
      TMemoryStream out;
      EXPECT_EQ(pak->Extract(entry, out), pakOk) << NameText(entry.Name);
      members[NameText(entry.Name)] = out.data;
    }
    return members;
  }
  // Written back, the file on disk holds exactly these members.
  void ExpectCommitted(const TMembers& members, const std::string& what) {
    ASSERT_EQ(pak->Flush(), pakOk) << what;
    EXPECT_EQ(ArchiveProblem(file->data, members), "") << what;
  }
  void Step(const std::string& label, const std::function<void()>& edit) {
    ASSERT_EQ(pak->BeginStep(label), pakOk);
    edit();
    pak->EndStep();
  }
  void Add(const std::string& name, const std::string& data) {
    TMemoryStream source(data);
    ASSERT_EQ(pak->Add(DosToPakName(name), &source), pakOk);
  }
  std::int32_t PositionOf(const std::string& name) const {
    return pak->Index().Find(DosToPakName(name))->Position;
  }

  TMemoryStream* file = nullptr;
  std::unique_ptr<TPakFile> pak;
};

TEST_F(PakHistoryTest, FourEditsUndoneAndRedoneWalkThroughEveryState) {
  std::vector<TMembers> states{Members()};
  Step("ADD new", [&] { Add("new", "fresh"); });
  states.push_back(Members());
  Step("DELETE maps/**", [&] {
    EXPECT_EQ(
        pak->DeleteIf([](const TPakEntry& e) { return NameText(e.Name).starts_with("maps/"); })
            .Value,
        2);
  });
  states.push_back(Members());
  Step("RENAME readme docs/readme", [&] {
    EXPECT_EQ(pak->Rename({{DosToPakName("readme"), DosToPakName("docs/readme")}}), pakOk);
  });
  states.push_back(Members());
  Step("ADD new", [&] { Add("new", std::string(40, 'n')); });  // over a member
  states.push_back(Members());
  ASSERT_EQ(pak->UndoDepth(), 4u);
  ASSERT_EQ(*pak->UndoLabel(), "ADD new");
  ExpectCommitted(states[4], "after the edits");

  for (int i = 3; i >= 0; --i) {
    ASSERT_EQ(pak->Undo(), pakOk) << i;
    EXPECT_EQ(Members(), states[static_cast<std::size_t>(i)]) << i;
    ExpectCommitted(states[static_cast<std::size_t>(i)], "undone to " + std::to_string(i));
  }
  EXPECT_EQ(pak->UndoLabel(), nullptr);
  EXPECT_EQ(pak->Undo(), pakNotFound);
  EXPECT_EQ(*pak->RedoLabel(), "ADD new");
  for (int i = 1; i <= 4; ++i) {
    ASSERT_EQ(pak->Redo(), pakOk) << i;
    ExpectCommitted(states[static_cast<std::size_t>(i)], "redone to " + std::to_string(i));
  }
  EXPECT_EQ(pak->Redo(), pakNotFound);
  EXPECT_EQ(*pak->UndoLabel(), "ADD new");
}

TEST_F(PakHistoryTest, AnEditThatChangesNothingIsNoStepAndANewEditDropsTheRedoSide) {
  Step("DELETE nothing", [&] { EXPECT_EQ(pak->Delete(DosToPakName("nothing")), pakNotFound); });
  EXPECT_EQ(pak->UndoDepth(), 0u);
  Step("DELETE readme", [&] { EXPECT_EQ(pak->Delete(DosToPakName("readme")), pakOk); });
  Step("ADD x", [&] { Add("x", "x"); });
  ASSERT_EQ(pak->Undo(), pakOk);
  EXPECT_EQ(*pak->RedoLabel(), "ADD x");
  Step("ADD y", [&] { Add("y", "y"); });
  EXPECT_EQ(pak->RedoDepth(), 0u);
  EXPECT_EQ(*pak->UndoLabel(), "ADD y");
  EXPECT_EQ(pak->UndoDepth(), 2u);
}

TEST_F(PakHistoryTest, BytesTheHistoryNamesAreNotReusedUntilItEnds) {
  // e1m2's 5 bytes at 312 and big's 1000 behind the end leave with their
  // steps; written back without them, they are gaps the history still needs.
  const TMembers before = Members();
  Step("DELETE maps/e1m2.bsp",
       [&] { EXPECT_EQ(pak->Delete(DosToPakName("maps/e1m2.bsp")), pakOk); });
  Step("ADD big", [&] { Add("big", std::string(1000, 'B')); });
  const std::int32_t big = PositionOf("big");
  ASSERT_EQ(pak->Undo(), pakOk);
  ASSERT_EQ(pak->Flush(), pakOk);
  EXPECT_EQ(pak->HeldBytes(), 5 + 1000);
  // Counted as unused all the same: the old directory (3 entries), e1m2, big.
  EXPECT_EQ(pak->UnusedBytes(), 3 * 64 + 5 + 1000);

  // The old directory's place is kept for the next directory; e1m2's and
  // big's are not free.
  Step("ADD four", [&] { Add("four", "4444"); });
  EXPECT_GE(PositionOf("four"), big + 1000);
  Step("ADD many", [&] { Add("many", std::string(190, 'm')); });
  EXPECT_GE(PositionOf("many"), big + 1000);
  const auto overlaps = [this](const std::string& name, std::int64_t at, std::int64_t length) {
    const std::int64_t position = PositionOf(name);
    const std::int64_t end = position + pak->Index().Find(DosToPakName(name))->Length;
    return position < at + length && at < end;
  };
  EXPECT_FALSE(overlaps("four", 312, 5));
  EXPECT_FALSE(overlaps("many", 312, 5));
  EXPECT_FALSE(overlaps("many", big, 1000));
  for (int i = 0; i < 3; ++i) ASSERT_EQ(pak->Undo(), pakOk) << i;
  EXPECT_EQ(Members(), before);
  ExpectCommitted(before, "every step undone");

  // Compacting ends the history and gives the held bytes back.
  EXPECT_GT(pak->Compact().Value, 0);
  EXPECT_EQ(pak->UndoDepth(), 0u);
  EXPECT_EQ(pak->RedoDepth(), 0u);
  EXPECT_EQ(pak->HeldBytes(), 0);
  EXPECT_EQ(ArchiveProblem(file->data, before), "");
}

TEST_F(PakHistoryTest, WithoutAHistoryTheSameGapIsReused) {
  // The control for the test above: the same deletion, written back without
  // a step, leaves the gap that an addition fills.
  ASSERT_EQ(pak->Delete(DosToPakName("maps/e1m2.bsp")), pakOk);
  ASSERT_EQ(pak->Flush(), pakOk);
  EXPECT_EQ(pak->HeldBytes(), 0);
  Add("four", "4444");
  EXPECT_EQ(PositionOf("four"), 312);
  // A history that ended holds nothing either.
  Step("DELETE four", [&] { EXPECT_EQ(pak->Delete(DosToPakName("four")), pakOk); });
  ASSERT_EQ(pak->Flush(), pakOk);
  pak->ClearHistory();
  Add("five", "55555");
  EXPECT_EQ(PositionOf("five"), 312);
}

}  // namespace
