// The listing written in runs gives every line exactly as the list line of
// the archive window, escaped for a terminal, whatever the name holds.
#include "ops/listing.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "ops/messages.h"

namespace {

TPakEntry Entry(const std::string& name, std::int32_t position, std::int32_t length) {
  TPakEntry entry;
  entry.Name = DosToPakName(name);
  entry.Position = position;
  entry.Length = length;
  return entry;
}

TEST(ListingTest, EveryLineIsTheWindowsLineEscaped) {
  const std::vector<TPakEntry> entries = {
      Entry("maps/e1m1.bsp", 12, 70000),
      Entry("", 0, 0),
      Entry(std::string(56, 'n'), 2147483647, 123456789),
      Entry("negative", -5, -2147483647 - 1),
      Entry("caf\xC3\xA9.txt", 100, 5),    // two bytes, one cell
      Entry("line\nend\x7F", 1, 2),        // controls, escaped
      Entry("\xE2\x80\xAEtxt.exe", 3, 4),  // a bidirectional override
      Entry("ends with \\ and ~", 99999999, 1),
  };
  for (const TPakEntry& entry : entries) {
    std::string line;
    AppendListLine(line, entry);
    EXPECT_EQ(line, EscapeForTerminal(PakListLine(entry)) + '\n') << PakToDosName(entry.Name);
  }
  EXPECT_EQ(PakListLine(entries[0]),
            "maps/e1m1.bsp                                                  12    70000");
}

TEST(ListingTest, AListingOfManyEntriesHoldsEveryLineInOrder) {
  TPakIndex index;
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    const TPakEntry entry = Entry("dir/file" + std::to_string(100000 + i) + ".dat", i * 10, i);
    index.Insert(entry);
    expected += PakListLine(entry) + '\n';
  }
  std::ostringstream out;
  WriteListing(index, out);
  EXPECT_TRUE(out.str() == expected);
}

}  // namespace
