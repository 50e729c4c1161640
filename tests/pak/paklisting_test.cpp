// Listing an open archive: each member's SHA-256 (none for bytes outside the
// file), the totals, and the unused bytes; and listing from the directory on
// disk, a chunk at a time, which gives the same.
#include "pak/paklisting.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "pak/pak_fixtures.h"
#include "pak/pakdirectory.h"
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

namespace {

// A listing, or the error that stopped it, as a test compares them.
struct TOutcomeOfListing {
  TPakError Error = pakOk;
  TPakListing Listing;
};

bool SameListing(const TOutcomeOfListing& a, const TOutcomeOfListing& b, std::string& why) {
  if (a.Error != b.Error) {
    why = std::string(PakErrorText(a.Error)) + " against " + std::string(PakErrorText(b.Error));
    return false;
  }
  const TPakTotals& x = a.Listing.Totals;
  const TPakTotals& y = b.Listing.Totals;
  if (x.Members != y.Members || x.MemberBytes != y.MemberBytes || x.UnusedBytes != y.UnusedBytes ||
      x.FileSize != y.FileSize) {
    why = "totals " + std::to_string(x.UnusedBytes) + " unused against " +
          std::to_string(y.UnusedBytes);
    return false;
  }
  if (a.Listing.Members.size() != b.Listing.Members.size()) {
    why = std::to_string(a.Listing.Members.size()) + " members against " +
          std::to_string(b.Listing.Members.size());
    return false;
  }
  for (std::size_t i = 0; i < a.Listing.Members.size(); ++i) {
    const TListedMember& m = a.Listing.Members[i];
    const TListedMember& n = b.Listing.Members[i];
    if (m.Entry.Name != n.Entry.Name || m.Entry.Position != n.Entry.Position ||
        m.Entry.Length != n.Entry.Length || m.Sha256 != n.Sha256) {
      why = "member " + std::to_string(i) + ": " + NameText(m.Entry.Name) + " against " +
            NameText(n.Entry.Name);
      return false;
    }
  }
  return true;
}

// Through the index, as the window and --diff list.
TOutcomeOfListing IndexListing(const std::string& bytes) {
  TOutcomeOfListing outcome;
  auto pak = TPakFile::Init(std::make_unique<TMemoryStream>(bytes), &outcome.Error);
  if (pak) outcome.Error = ListPakFile(*pak, true, outcome.Listing);
  return outcome;
}

// From the directory on disk, read a chunk at a time; inNameOrder says
// whether it could.
TOutcomeOfListing StoredListing(std::unique_ptr<TStream> stream, bool& inNameOrder) {
  TOutcomeOfListing outcome;
  inNameOrder = false;
  auto stored = TStoredListing::Open(std::move(stream), &outcome.Error);
  if (!stored) return outcome;
  outcome.Error = stored->Survey(nullptr);
  if (outcome.Error != pakOk) return outcome;
  inNameOrder = stored->InNameOrder();
  if (!inNameOrder) return outcome;
  outcome.Listing.Totals = stored->Totals();
  outcome.Error = stored->ForEachListedMember(
      true, [&](const TListedMember& member) { outcome.Listing.Members.push_back(member); });
  if (outcome.Error == pakOk) {
    EXPECT_TRUE(stored->DirectoryOnDiskUnchanged());
  }
  return outcome;
}

TOutcomeOfListing StoredListing(const std::string& bytes, bool& inNameOrder) {
  return StoredListing(std::make_unique<TMemoryStream>(bytes), inNameOrder);
}

// An archive of count members in name order, "m00000" on, each of a few
// bytes; their data laid out in the order of their names, or backwards.
std::string NamedInOrder(int count, bool dataBackwards = false) {
  std::string body;
  std::vector<std::int32_t> positions(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    const int i = dataBackwards ? count - 1 - k : k;
    positions[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(12 + body.size());
    body += "data" + std::to_string(i);
  }
  std::string directory;
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "m%05d", i);
    directory += EntryBytes(name, positions[static_cast<std::size_t>(i)],
                            static_cast<std::int32_t>(4 + std::to_string(i).size()));
  }
  return HeaderBytes("PACK", static_cast<std::int32_t>(12 + body.size()),
                     static_cast<std::int32_t>(directory.size())) +
         body + directory;
}

}  // namespace

// Read in chunks, the directory gives the index's members in the index's
// order, with the same hashes and totals, whatever its length against the
// chunk's and wherever its members lie.
TEST(StoredListingTest, ListsWhatTheIndexListsChunkByChunk) {
  const auto chunk = static_cast<int>(storedChunkEntries);
  struct TCase {
    const char* What;
    std::string Bytes;
  };
  std::string remainder = NamedInOrder(3);
  remainder.replace(8, 4, Int32Bytes(3 * 64 + 40));  // 40 bytes of a fourth entry: ignored
  remainder += std::string(40, 'r');
  const std::vector<TCase> cases = {
      {"one entry short of a chunk", NamedInOrder(chunk - 1)},
      {"a chunk", NamedInOrder(chunk)},
      {"a chunk and one entry", NamedInOrder(chunk + 1)},
      {"two chunks and three, data backwards", NamedInOrder(2 * chunk + 3, true)},
      {"a length that is no multiple of 64", remainder},
      {"gaps, padding and the directory first",
       LayOut({Gap(5), {"a", "hello"}, Gap(3), {"b", std::string(5000, 'b')}, {"c", "x"}}, true)},
      {"duplicates, an empty member anywhere, members past the end",
       HeaderBytes("PACK", 17, 320) + "hello" + EntryBytes("a", 12, 5) + EntryBytes("a", 13, 2) +
           EntryBytes("b", 999999, 0) + EntryBytes("c", 300, 900) + EntryBytes("d", -4, 2)},
      {"no entries", HeaderBytes("PACK", 12, 0) + "trailing"},
  };
  for (const TCase& c : cases) {
    bool inNameOrder = false;
    const TOutcomeOfListing stored = StoredListing(c.Bytes, inNameOrder);
    EXPECT_TRUE(inNameOrder) << c.What;
    std::string why;
    EXPECT_TRUE(SameListing(stored, IndexListing(c.Bytes), why)) << c.What << ": " << why;
  }
}

// What it cannot list in the index's order, or at all, it leaves to the
// index: names out of order, and a file too short for a directory.
TEST(StoredListingTest, LeavesNamesOutOfOrderAndShortFilesToTheIndex) {
  for (const std::string& bytes :
       {BuildArchive({{"b", "1"}, {"a", "2"}}), std::string(), HeaderBytes("PACK", 12, 0)}) {
    bool inNameOrder = true;
    const TOutcomeOfListing stored = StoredListing(bytes, inNameOrder);
    EXPECT_EQ(stored.Error, pakOk);
    EXPECT_FALSE(inNameOrder) << bytes.size();
  }
}

// Cut anywhere, the file is refused as the index refuses it, or listed as the
// index lists it; and a read that fails part-way through the directory stops
// the listing with a read error.
TEST(StoredListingTest, ATruncatedOrUnreadableDirectoryEndsAsTheIndexEnds) {
  const std::string whole = NamedInOrder(5);
  for (std::size_t cut = 13; cut <= whole.size(); ++cut) {
    const std::string bytes = whole.substr(0, cut);
    bool inNameOrder = false;
    const TOutcomeOfListing stored = StoredListing(bytes, inNameOrder);
    std::string why;
    EXPECT_TRUE(SameListing(stored, IndexListing(bytes), why)) << cut << ": " << why;
  }
  const std::string large = NamedInOrder(static_cast<int>(storedChunkEntries) + 10);
  const std::int64_t directory =
      (storedChunkEntries + 10) * static_cast<std::int64_t>(pakEntrySize);
  // Unreadable in the survey's second chunk, and in the listing's.
  for (const std::int64_t readable : {12 + directory - 64, 12 + directory + directory - 64}) {
    auto stream = std::make_unique<TMemoryStream>(large);
    stream->readableBytes = readable;
    bool inNameOrder = false;
    EXPECT_EQ(StoredListing(std::move(stream), inNameOrder).Error, pakReadError) << readable;
  }
}

TEST(StoredListingTest, SeesADirectoryRewrittenUnderTheSameHeader) {
  const std::string original = NamedInOrder(3);
  auto stream = std::make_unique<TMemoryStream>(original);
  TMemoryStream& disk = *stream;
  TPakError error = pakOk;
  auto stored = TStoredListing::Open(std::move(stream), &error);
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->Survey(nullptr), pakOk);
  EXPECT_TRUE(stored->DirectoryOnDiskUnchanged());
  // Another member's length in the last entry, the header as it was.
  disk.data.replace(disk.data.size() - 4, 4, Int32Bytes(2));
  EXPECT_FALSE(stored->DirectoryOnDiskUnchanged());
  disk.data = original;
  EXPECT_TRUE(stored->DirectoryOnDiskUnchanged());
  disk.data.replace(8, 4, Int32Bytes(128));
  EXPECT_FALSE(stored->DirectoryOnDiskUnchanged());
}
