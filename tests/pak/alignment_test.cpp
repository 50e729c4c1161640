// Members of 64 KiB or more start on a 4 KiB block, so that a file system that
// shares blocks between files can share theirs; smaller ones stay packed. The
// zeros in front of an aligned member are padding, not unused space.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "pak/pak_fixtures.h"
#include "pak/pakdirectory.h"
#include "pak/pakfile.h"
#include "pak/pakverify.h"
#include "pak/verify_fixture.h"

namespace {

std::int64_t PositionOf(const TPakFile& pak, const char* name) {
  const TPakEntry* entry = pak.Index().Find(DosToPakName(name));
  return entry ? entry->Position : -1;
}

TEST(AlignmentTest, AddedMembersOf64KiBOrMoreStartOnABlockBehindZeros) {
  auto stream = std::make_unique<TMemoryStream>();
  TMemoryStream* file = stream.get();
  auto pak = TPakFile::Init(std::move(stream));
  ASSERT_TRUE(pak);
  const struct {
    const char* name;
    std::size_t length;
    std::int64_t position;
  } added[] = {
      {"small", 5, 12},          {"packed", 65535, 17},  // one byte short of aligned: packed
      {"aligned", 65536, 69632},                         // 17 + 65535 = 65552, up to 17 blocks
      {"next", 70000, 135168},   // 69632 + 65536 = 135168, on a block already
      {"tail", 1, 205168},       // small again: packed behind
      {"last", 100000, 208896},  // 205169 up to 51 blocks
  };
  for (const auto& member : added) {
    TMemoryStream source(std::string(member.length, member.name[0]));
    ASSERT_EQ(pak->Add(DosToPakName(member.name), &source), pakOk) << member.name;
    EXPECT_EQ(PositionOf(*pak, member.name), member.position) << member.name;
  }
  // The gaps in front of aligned members hold zeros and count as no unused
  // space, before and after write-back.
  EXPECT_EQ(file->data.substr(65552, 69632 - 65552), std::string(69632 - 65552, '\0'));
  EXPECT_EQ(file->data.substr(205169, 208896 - 205169), std::string(208896 - 205169, '\0'));
  EXPECT_EQ(pak->UnusedBytes(), 0);
  ASSERT_EQ(pak->Flush(), pakOk);
  EXPECT_EQ(pak->UnusedBytes(), 0);
  TMemoryStream reread(file->data);
  TPakDirectory directory;
  ASSERT_EQ(ReadPakDirectory(reread, directory), pakOk);
  EXPECT_EQ(UnusedBytes(directory), 0);
  for (const TKeptFinding& finding : Verified(directory, EngineProfiles()[0]).Findings)
    EXPECT_NE(finding.Kind, TFindingKind::UnusedSpace);
}

TEST(AlignmentTest, OnlyAGapThatBringsTheNextMemberToAMultipleOf4Or4096IsPadding) {
  struct Case {
    std::int64_t gap;
    std::int64_t next;
    bool padding;
  };
  const Case cases[] = {
      {3, 20, true},      {4, 20, false},      {3, 21, false},     {96, 4096, true},
      {4095, 8192, true}, {4096, 8192, false}, {100, 4100, false}, {0, 4096, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsAlignmentPadding(c.gap, c.next), c.padding) << c.gap << " before " << c.next;
  // Padding in front of members only: a gap in front of the directory, or
  // one of more bytes, is unused.
  const std::vector<TPakExtent> members = {{12, 5}, {20, 8}, {32, 1}, {4096, 70000}};
  EXPECT_EQ(AlignmentPadding(members, {{0, 12}, {74100, 256}}), 3 + (4096 - 33));
}

TEST(AlignmentTest, UnusedBytesAreTheSameWhateverOrderTheEntriesAreStoredIn) {
  // Members in the order of their positions take the sweep without a sort;
  // the same members in another order give the same count.
  TPakDirectory directory;
  directory.Header.DirOffset = 80000;
  directory.Header.DirLength = 4 * 64;
  directory.FileSize = 80000 + 4 * 64 + 10;  // 10 bytes behind the directory
  const auto entry = [](std::int32_t position, std::int32_t length) {
    TPakEntry e;
    e.Position = position;
    e.Length = length;
    return e;
  };
  // 12..17, a gap of 3 (padding) to 20..28, a gap of 100 to 128..4000, and
  // 96 bytes of padding in front of a member on 4,096.
  directory.Entries = {entry(12, 5), entry(20, 8), entry(128, 3872), entry(4096, 70000)};
  const std::int64_t inOrder = UnusedBytes(directory);
  EXPECT_EQ(inOrder, 100 + (80000 - 74096) + 10);
  std::swap(directory.Entries[0], directory.Entries[3]);
  std::swap(directory.Entries[1], directory.Entries[2]);
  EXPECT_EQ(UnusedBytes(directory), inOrder);
}

TEST(AlignmentTest, AGapTakesALargeMemberOnItsFirstBlockAndKeepsTheRestFree) {
  TPakSpace space({{100, 80000}, {200100, 66500}});
  // The smaller gap holds 66,000 bytes only unaligned (its first block is at
  // 200,704): they go to the other one's first block.
  EXPECT_EQ(space.Take(66000), 4096);
  // In front of it and behind it the gap stays free for small members.
  EXPECT_EQ(space.Take(3000), 100);
  EXPECT_EQ(space.Take(900), 3100);
  EXPECT_EQ(space.Take(10000), 70096);
  EXPECT_EQ(space.Take(69000), -1);
  EXPECT_EQ(space.Take(65536), 200704);
}

// The gap the directory takes gives members its top, last, while its bottom
// keeps what the directory needs in one piece; a large member there too lies
// on a block, and what it leaves above stays free.
TEST(AlignmentTest, TheDirectorysGapGivesMembersItsTopLastAndKeepsItsBottom) {
  TPakSpace space({{100, 500}}, {10000, 100000});
  EXPECT_EQ(space.Take(400), 100);  // an ordinary gap first
  EXPECT_EQ(space.Take(300), 110000 - 300);
  EXPECT_EQ(space.Take(70000, 30000), -1);         // would cut into the kept 30,000
  EXPECT_EQ(space.Take(70000, 20000), 36864);      // 109,700 - 70,000 down to a block
  EXPECT_EQ(space.Take(2000), 36864 + 70000);      // the rest above it, as a gap
  EXPECT_EQ(space.Take(100, 26764), 500);          // the ordinary gap's rest
  EXPECT_EQ(space.Take(836), 36864 + 72000);       // the rest above the large one
  EXPECT_EQ(space.Take(100, 26764), 36864 - 100);  // just keeps 26,764
  EXPECT_EQ(space.Take(100, 26764), -1);
}

TEST(AlignmentTest, CompactionPutsLargeMembersOnBlocksAndZerosInFront) {
  const std::string mid(70000, 'M');
  const std::string big(150000, 'B');
  const std::vector<TPiece> pieces = {Gap(90000), Gap(5), {"a", mid}, {"b", "bb"}, {"c", big}};
  auto stream = std::make_unique<TMemoryStream>(LayOut(pieces));
  TMemoryStream* file = stream.get();
  auto pak = TPakFile::Init(std::move(stream));
  ASSERT_TRUE(pak);
  EXPECT_GT(pak->Compact().Value, 0);
  EXPECT_EQ(PositionOf(*pak, "a"), 4096);
  EXPECT_EQ(PositionOf(*pak, "b"), 4096 + 70000);
  EXPECT_EQ(PositionOf(*pak, "c"), 77824);  // 74098 up to 19 blocks
  EXPECT_EQ(file->data.size(), 77824 + 150000 + 3 * 64u);
  EXPECT_EQ(ArchiveProblem(file->data, MembersOf(pieces)), "");
  EXPECT_EQ(CompactedEnd(file->data), 77824 + 150000);
  EXPECT_EQ(pak->UnusedBytes(), 0);
}

}  // namespace
