/*
 * Checks the directory index on its own, against entries built in memory streams. Entries read
 * from a stream come out sorted by their whole name field, equal names staying in the order they
 * were read, and lookups and writing back rely on that order. A failed read must leave the index
 * empty.
 */
#include "pak/pakindex.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pak/pak_fixtures.h"
#include "pak/pakerror.h"

namespace {

std::vector<std::string> Names(const TPakIndex& index) {
  std::vector<std::string> names;
  index.ForEach([&names](const TPakEntry& e) { names.push_back(NameText(e.Name)); });
  return names;
}

TEST(PakIndex, ComparesAll56BytesUnsigned) {
  TPakIndex index;
  TPakEntry a, b;
  a.Name = DosToPakName("A");
  b.Name = DosToPakName("A");
  EXPECT_EQ(index.Compare(a, b), 0);
  b.Name[40] = 'x';  // behind the NUL, still part of the field
  EXPECT_EQ(index.Compare(a, b), -1);
  a.Name = DosToPakName("\xE9");
  b.Name = DosToPakName("z");
  // 0xE9 is 233 as an unsigned byte, above 'z' at 122; compared as signed char it would be -23 and
  // the result would flip.
  EXPECT_EQ(index.Compare(a, b), 1);
  a.Name = DosToPakName("a/");
  b.Name = DosToPakName("a0");
  EXPECT_EQ(index.Compare(a, b), -1);
}

TEST(PakIndex, ReadEntriesSortsAndKeepsEqualNamesInReadOrderAcrossReads) {
  TPakIndex index;
  TMemoryStream first(EntryBytes("m", 1, 1) + EntryBytes("x", 2, 2));
  ASSERT_EQ(index.ReadEntries(first, 2), pakOk);
  // A second read into a filled index: out of order against it, with a name it holds.
  TMemoryStream second(EntryBytes("c", 3, 3) + EntryBytes("x", 4, 4) + EntryBytes("z", 6, 6));
  ASSERT_EQ(index.ReadEntries(second, 3), pakOk);
  EXPECT_EQ(Names(index), (std::vector<std::string>{"c", "m", "x", "x", "z"}));
  // Of two equal names, Find gives the one read first: position 2, not 4.
  EXPECT_EQ(index.Find(DosToPakName("x"))->Position, 2);
  int at = -1;
  EXPECT_EQ(index.CountOf(DosToPakName("x"), at), 2);
  EXPECT_EQ(at, 2);
  EXPECT_EQ(index.CountOf(DosToPakName("y"), at), 0);
  // With no match, the index set is where the name would be inserted: "y" belongs after c, m, x,
  // x, so 4, in front of "z".
  EXPECT_EQ(at, 4);
  EXPECT_EQ(index.Find(DosToPakName("c"))->Position, 3);
  EXPECT_EQ(index.Find(DosToPakName("nothere")), nullptr);

  TMemoryStream written;
  index.WriteEntries(written);
  EXPECT_EQ(written.data, EntryBytes("c", 3, 3) + EntryBytes("m", 1, 1) + EntryBytes("x", 2, 2) +
                              EntryBytes("x", 4, 4) + EntryBytes("z", 6, 6));
}

// Out of order with equal names: sorted in place, then read again for the
// read order of the equal ones; a second read that fails leaves nothing.
TEST(PakIndex, ReadEntriesOutOfOrderKeepsTheReadOrderOfEqualNames) {
  const std::string bytes = EntryBytes("b", 1, 1) + EntryBytes("a", 2, 2) + EntryBytes("b", 3, 3) +
                            EntryBytes("c", 4, 4) + EntryBytes("a", 5, 5) + EntryBytes("b", 6, 6);
  TPakIndex index;
  TMemoryStream stream(bytes);
  ASSERT_EQ(index.ReadEntries(stream, 6), pakOk);
  std::vector<std::int32_t> positions;
  index.ForEach([&positions](const TPakEntry& e) { positions.push_back(e.Position); });
  // Positions double as read order: a was read at 2 and 5, b at 1, 3 and 6, c at 4.
  EXPECT_EQ(positions, (std::vector<std::int32_t>{2, 5, 1, 3, 6, 4}));

  TPakIndex unread;
  TMemoryStream once(bytes);
  // Enough for one pass over the six entries, so the first read succeeds and the second one fails.
  once.readableBytes = static_cast<std::int64_t>(bytes.size());
  EXPECT_EQ(unread.ReadEntries(once, 6), pakReadError);
  EXPECT_EQ(unread.Count(), 0);
}

TEST(PakIndex, ReadPastTheEndFailsAndLeavesTheIndexEmpty) {
  TPakIndex index;
  TMemoryStream shortDirectory(EntryBytes("a", 1, 1) + "partial");
  // The second entry has only 7 of its 64 bytes; the complete first one is not kept either.
  EXPECT_EQ(index.ReadEntries(shortDirectory, 2), pakReadError);
  EXPECT_EQ(index.Count(), 0);
  TMemoryStream none;
  EXPECT_EQ(index.ReadEntries(none, 0), pakOk);
  EXPECT_EQ(index.ReadEntries(none, -3), pakOk);
  index.WriteEntries(none);
  // An empty index makes no write call at all, not even one of zero length.
  EXPECT_TRUE(none.writes.empty());
}

}  // namespace
