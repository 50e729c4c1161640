/*
 * Checks the exact bytes of pak headers and directory entries, and the conversions between program
 * names and 56-byte name fields. Records are encoded into a zeroed buffer, compared with byte
 * strings from the fixtures and decoded from that same buffer, so both directions must agree on
 * one layout. The name conversions are tried alone and then chained, because slashes change only
 * on storing.
 */
#include "pak/pakformat.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

#include "pak/pak_fixtures.h"

namespace {

// Keeps the whole field, NULs included, so that comparisons also check the padding behind a short
// name.
std::string FieldBytes(const TPakName& name) { return std::string(name.begin(), name.end()); }

TEST(PakFormat, RecordsEncodeLittleEndianAndDecodeBack) {
  TPakHeader header;
  // Four different bytes expose a wrong byte order: little-endian stores 04 03 02 01. The -2 shows
  // that the sign survives.
  header.DirOffset = 0x01020304;
  header.DirLength = -2;
  std::array<unsigned char, pakHeaderSize> headerBytes{};
  EncodeHeader(header, headerBytes.data());
  EXPECT_EQ(std::string(headerBytes.begin(), headerBytes.end()),
            HeaderBytes("PACK", 0x01020304, -2));
  const TPakHeader back = DecodeHeader(headerBytes.data());
  EXPECT_EQ(back.Magic, pakMagic);
  EXPECT_EQ(back.DirOffset, 0x01020304);
  EXPECT_EQ(back.DirLength, -2);

  TPakEntry entry;
  entry.Name = DosToPakName("A/B.TXT");
  entry.Position = 12;
  entry.Length = 0x7FFFFFFF;
  std::array<unsigned char, pakEntrySize> entryBytes{};
  EncodeEntry(entry, entryBytes.data());
  EXPECT_EQ(std::string(entryBytes.begin(), entryBytes.end()),
            EntryBytes("A/B.TXT", 12, 0x7FFFFFFF));
  const TPakEntry entryBack = DecodeEntry(entryBytes.data());
  EXPECT_EQ(entryBack.Name, entry.Name);
  EXPECT_EQ(entryBack.Position, 12);
  EXPECT_EQ(entryBack.Length, 0x7FFFFFFF);
}

TEST(PakFormat, DosToPakNameStoresFirst56CharactersWithSlashes) {
  struct Case {
    std::string text;
    std::string field;
  };
  // 60 characters, so the stored field ends at t and uvwx is dropped.
  const std::string sixty = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwx";
  const Case cases[] = {
      {"DIR\\SUB\\FILE.TXT", "DIR/SUB/FILE.TXT" + std::string(40, '\0')},
      {"", std::string(56, '\0')},
      {sixty, sixty.substr(0, 56)},
      {sixty.substr(0, 56), sixty.substr(0, 56)},
      {"C: My File.txt", "C: My File.txt" + std::string(42, '\0')},
      {"a/B\\c", "a/B/c" + std::string(51, '\0')},
  };
  for (const Case& c : cases) EXPECT_EQ(FieldBytes(DosToPakName(c.text)), c.field) << c.text;
}

TEST(PakFormat, PakToDosNameReadsUpToTheFirstNulOrAll56Bytes) {
  TPakName full;
  // With no NUL in the field, only its size can end the name.
  full.fill('/');
  full[0] = 'X';
  EXPECT_EQ(PakToDosName(full), "X" + std::string(55, '/'));

  TPakName stored{};
  const std::string text = "DIR\\A.TXT";
  std::copy(text.begin(), text.end(), stored.begin());
  stored[20] = 'Z';  // behind the NUL: not part of the name
  EXPECT_EQ(PakToDosName(stored), "DIR\\A.TXT");

  EXPECT_EQ(PakToDosName(TPakName{}), "");
}

TEST(PakFormat, NameRoundTripCutsTo56Characters) {
  // Also 60 characters: the 56 kept end in /bcdef, and ghij is lost.
  const std::string long_name = std::string(50, 'a') + "/bcdefghij";
  EXPECT_EQ(PakToDosName(DosToPakName(long_name)), long_name.substr(0, 56));
  EXPECT_EQ(PakToDosName(DosToPakName("x\\y.txt")), "x/y.txt");
}

}  // namespace
