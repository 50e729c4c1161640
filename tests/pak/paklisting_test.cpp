// Listing an open archive: each member's SHA-256 (none for bytes outside the
// file), the totals, and the unused bytes.
#include "pak/paklisting.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "pak/pak_fixtures.h"
#include "pak/pakerror.h"
#include "pak/pakverify.h"
#include "pak/verify_fixture.h"

namespace {

constexpr const char* helloSha256 =
    "2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824";
constexpr const char* emptySha256 =
    "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

}  // namespace

TEST(PakListingTest, HashesTotalsAndUnusedBytes) {
  TempDir dir;
  const std::string path = dir.Path("l.pak");
  // 3 bytes between "hello" and the directory belong to no member.
  WriteFileBytes(path, HeaderBytes("PACK", 20, 192) + "hello" + "xyz" + EntryBytes("a", 12, 5) +
                           EntryBytes("empty", 5000, 0) + EntryBytes("outside", 10, 900));
  auto pak = TPakFile::Init(std::make_unique<TDosStream>(path, stOpenRead));
  ASSERT_TRUE(pak);
  TPakListing listing;
  ASSERT_EQ(ListPakFile(*pak, true, listing), pakOk);
  ASSERT_EQ(listing.Members.size(), 3u);
  EXPECT_EQ(listing.Members[0].Sha256, helloSha256);
  EXPECT_EQ(listing.Members[1].Sha256, emptySha256);
  EXPECT_EQ(listing.Members[2].Sha256, std::nullopt);
  EXPECT_EQ(listing.Totals.MemberBytes, 905);
  EXPECT_EQ(listing.Totals.FileSize, 212);
  // "outside" covers 10 to the end of the file, so only the header's first
  // ten bytes... are the header's: nothing is unused.
  EXPECT_EQ(listing.Totals.UnusedBytes, 0);
  pak.reset();
  WriteFileBytes(path, HeaderBytes("PACK", 20, 64) + "hello" + "xyz" + EntryBytes("a", 12, 5));
  pak = TPakFile::Init(std::make_unique<TDosStream>(path, stOpenRead));
  ASSERT_EQ(ListPakFile(*pak, false, listing), pakOk);
  EXPECT_EQ(listing.Members[0].Sha256, std::nullopt);
  EXPECT_EQ(listing.Totals.UnusedBytes, 3);
}

TEST(PakListingTest, AChangedArchiveIsSeenAsWriteBackWillLeaveIt) {
  TempDir dir;
  const std::string path = dir.Path("w.pak");
  WriteFileBytes(path, BuildArchive({{"a", "hello"}}));
  auto pak = TPakFile::Init(std::make_unique<TDosStream>(path, stOpen));
  ASSERT_TRUE(pak);
  TMemoryStream source("abc");
  ASSERT_EQ(pak->Add(DosToPakName("b"), &source), pakOk);
  TPakDirectory directory;
  ASSERT_EQ(PakFileDirectory(*pak, directory), pakOk);
  ASSERT_EQ(directory.Entries.size(), 2u);
  EXPECT_EQ(directory.Header.DirLength, 128);
  EXPECT_TRUE(directory.DirectoryInsideFile());
  EXPECT_EQ(directory.FileSize, std::int64_t{directory.Header.DirOffset} + 128);
  // The old directory's 64 bytes, behind "hello", are left unused.
  const TVerified report = Verified(directory, EngineProfiles().front());
  ASSERT_EQ(report.Findings.size(), 1u);
  EXPECT_EQ(report.Findings[0].Text, "Warning : 64 unused bytes");
  pak.reset();
  // Write-back leaves the file as foreseen.
  TMemoryStream written(ReadFileBytes(path));
  TPakDirectory onDisk;
  ASSERT_EQ(ReadPakDirectory(written, onDisk), pakOk);
  EXPECT_EQ(onDisk.FileSize, directory.FileSize);
  EXPECT_EQ(onDisk.Header.DirOffset, directory.Header.DirOffset);
}

// A reader sees a compaction by another program, which moves members over
// bytes the reader's directory still names, and a directory rewritten under
// the same header; the file left as it was reads as unchanged.
TEST(PakListingTest, AReaderSeesThatAnotherProgramRewroteTheArchive) {
  TempDir dir;
  const std::string path = dir.Path("c.pak");
  const std::vector<TPiece> pieces = {Gap(5), {"a", "hello"}, Gap(7), {"b", "world"}};
  const std::string original = LayOut(pieces);
  auto openReader = [&] { return TPakFile::Init(std::make_unique<TDosStream>(path, stOpenRead)); };
  WriteFileBytes(path, original);
  auto reader = openReader();
  ASSERT_TRUE(reader);
  EXPECT_TRUE(reader->DirectoryOnDiskUnchanged());
  {
    auto writer = TPakFile::Init(std::make_unique<TDosStream>(path, stOpen));
    ASSERT_TRUE(writer);
    ASSERT_GT(writer->Compact().Value, 0);
  }
  // What the reader's directory names now holds other bytes.
  TPakListing stale;
  EXPECT_EQ(ListPakFile(*reader, true, stale), pakOk);
  EXPECT_NE(stale.Members[0].Sha256, helloSha256);
  EXPECT_FALSE(reader->DirectoryOnDiskUnchanged());
  TPakListing fresh;
  ASSERT_EQ(ListPakFile(*openReader(), true, fresh), pakOk);
  EXPECT_EQ(fresh.Members[0].Sha256, helloSha256);

  // The same header, another directory in its place.
  WriteFileBytes(path, original);
  reader = openReader();
  std::string rewritten = original;
  rewritten.replace(rewritten.size() - 64, 64, EntryBytes("b", 12, 5));
  WriteFileBytes(path, rewritten);
  EXPECT_FALSE(reader->DirectoryOnDiskUnchanged());

  // No header at all, and the empty archive, stay unchanged when left alone.
  for (const std::string& bytes : {std::string(), HeaderBytes("PACK", 12, 0)}) {
    WriteFileBytes(path, bytes);
    reader = openReader();
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->DirectoryOnDiskUnchanged());
    WriteFileBytes(path, BuildArchive({{"a", "hello"}}));
    EXPECT_FALSE(reader->DirectoryOnDiskUnchanged());
  }
}
