// The pk3 reader: stored and deflated entries read back whole, and a damaged
// zip (cut short anywhere, a broken central directory, an entry whose bytes
// lie past the end) refused with a reason or a read error, never a crash.
#include "game/zipsource.h"

#include <gtest/gtest.h>

#include "game/game_fixtures.h"

namespace {

const std::vector<TZipMember> members{
    {"maps/e1m1.bsp", std::string(70000, 'm') + "end", true},
    {"progs.dat", "stored bytes", false},
    {"sound/", "", false},
    {"sound/a.wav", "RIFF", true},
};

// Every file's bytes, or the first error.
std::string ReadEverything(const TStackSource& source, std::string& error) {
  std::string all;
  for (const TSourceFile& file : source.Files()) {
    std::string bytes;
    const bool read = source.Read(
        file,
        [&](std::span<const char> block) {
          bytes.append(block.data(), block.size());
          return true;
        },
        error);
    if (!read) return all;
    all += file.Name + "=" + bytes + ";";
  }
  return all;
}

std::uint32_t Get32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}
void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}
// Where the central directory begins, by the end record's word.
std::size_t CentralDirectory(const std::string& zip) { return Get32(zip, zip.size() - 22 + 16); }

TEST(ZipSourceTest, StoredAndDeflatedEntriesReadBackWhole) {
  const std::string zip = ZipBytes(members);
  std::string error;
  const auto source = OpenZipBytes(zip, "mod/zzz.pk3", error);
  ASSERT_NE(source, nullptr) << error;
  EXPECT_EQ(source->Kind(), TSourceKind::Pk3);
  EXPECT_EQ(source->Path(), "mod/zzz.pk3");
  ASSERT_EQ(source->Files().size(), 3u);  // the folder entry is no file
  EXPECT_EQ(source->Files()[0].Size, 70003);
  EXPECT_EQ(ReadEverything(*source, error), "maps/e1m1.bsp=" + std::string(70000, 'm') +
                                                "end;progs.dat=stored bytes;sound/a.wav=RIFF;");
  EXPECT_EQ(error, "");
}

TEST(ZipSourceTest, AZipCutShortAnywhereIsRefusedOrReadsWhatItHolds) {
  const std::string zip = ZipBytes(members);
  const std::string whole =
      "maps/e1m1.bsp=" + std::string(70000, 'm') + "end;progs.dat=stored bytes;sound/a.wav=RIFF;";
  for (std::size_t length = 0; length < zip.size(); ++length) {
    const std::string cut = zip.substr(0, length);
    std::string error;
    const auto source = OpenZipBytes(cut, "cut.pk3", error);
    if (!source) {
      EXPECT_NE(error, "") << length;
      continue;
    }
    // Only a cut that leaves the directory whole can open; then it reads as it was.
    const std::string read = ReadEverything(*source, error);
    EXPECT_TRUE(read == whole || !error.empty()) << length;
  }
}

TEST(ZipSourceTest, ADamagedDirectoryOrAnEntryPastTheEndIsAnError) {
  const std::string zip = ZipBytes(members);
  const std::size_t directory = CentralDirectory(zip);
  ASSERT_EQ(Get32(zip, directory), 0x02014b50u);
  struct TCase {
    const char* What;
    std::string Bytes;
  };
  std::vector<TCase> cases;
  std::string badSignature = zip;
  Put32(badSignature, directory, 0x12345678);
  cases.push_back({"bad central directory", badSignature});
  std::string pastTheEnd = zip;
  Put32(pastTheEnd, directory + 42, static_cast<std::uint32_t>(zip.size() + 1000));
  cases.push_back({"an entry's local header past the end", pastTheEnd});
  std::string tooLong = zip;
  Put32(tooLong, directory + 20, 0x7FFFFFF0);  // its compressed size
  cases.push_back({"an entry's bytes past the end", tooLong});
  std::string directoryOutside = zip;
  Put32(directoryOutside, zip.size() - 22 + 16, static_cast<std::uint32_t>(zip.size() * 2));
  cases.push_back({"directory outside the file", directoryOutside});
  std::string badCrc = zip;
  Put32(badCrc, directory + 16, Get32(zip, directory + 16) ^ 1);
  cases.push_back({"a wrong CRC", badCrc});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::string error;
    const auto source = OpenZipBytes(c.Bytes, "bad.pk3", error);
    if (source) ReadEverything(*source, error);
    EXPECT_NE(error, "");
  }
}

TEST(ZipSourceTest, NoZipAtAllIsAnError) {
  for (const std::string& bytes : {std::string(), std::string("PACK"), std::string(100, 'x')}) {
    std::string error;
    EXPECT_EQ(OpenZipBytes(bytes, "x.pk3", error), nullptr);
    EXPECT_NE(error, "");
  }
  std::string error;
  EXPECT_EQ(OpenZipSource("/nonexistent/x.pk3", "x.pk3", error), nullptr);
  EXPECT_NE(error, "");
}

}  // namespace
