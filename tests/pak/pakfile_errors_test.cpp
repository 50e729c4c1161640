// Damaged and hostile archives, and failing reads and writes: each gives its
// error code, and nothing on disk changes unless an addition succeeded.
#include <fcntl.h>

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

#include "pak/pak_fixtures.h"
#include "pak/pakfile.h"

namespace {

std::unique_ptr<TPakFile> OpenArchive(const std::string& path, TPakError* error = nullptr) {
  return TPakFile::Init(std::make_unique<TDosStream>(path, stOpen), error);
}

// 12 header bytes, "hello" at 12..16 and one 64-byte entry at 17..80, 81 bytes in all. Offsets
// further down build on this: three bytes added behind it lie at 81..83, and the directory written
// after them starts at 84.
const std::string archiveAB = HeaderBytes("PACK", 17, 64) + "hello" + EntryBytes("A/B.TXT", 12, 5);

class PakErrorsTest : public ::testing::Test {
 protected:
  TempDir dir;
  // Members initialise in the order they are declared, so dir has to stand above this line.
  std::string path = dir.Path("test.pak");
};

TEST_F(PakErrorsTest, InvalidArchivesAreRefusedAndLeftUntouched) {
  struct Case {
    const char* what;
    std::string bytes;
    TPakError error;
  };
  const Case cases[] = {
      {"short file of another kind", "hello", pakInvalid},
      {"12 bytes that are not the empty archive", "just twelve!", pakInvalid},
      {"12-byte header with a directory", HeaderBytes("PACK", 17, 64), pakInvalid},
      {"lower-case magic", HeaderBytes("pack", 12, 0) + "data", pakInvalid},
      {"negative DirOffset", HeaderBytes("PACK", -1, 0) + "data", pakInvalid},
      {"negative DirLength", HeaderBytes("PACK", 12, -64) + "data", pakInvalid},
      {"DirOffset past the end", HeaderBytes("PACK", 17, 0) + "data", pakInvalid},
      {"directory past the end", HeaderBytes("PACK", 12, 64) + std::string(63, 'x'), pakInvalid},
      {"huge DirLength", HeaderBytes("PACK", 12, 0x7FFFFFC0) + "data", pakInvalid},
      {"DirOffset plus DirLength beyond 32 bits", HeaderBytes("PACK", 0x7FFFFFF0, 0x7FFFFFC0) + "x",
       pakInvalid},
  };
  for (const Case& c : cases) {
    WriteFileBytes(path, c.bytes);
    TPakError error = pakOk;
    EXPECT_FALSE(OpenArchive(path, &error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(ReadFileBytes(path), c.bytes) << c.what;
  }
}

TEST_F(PakErrorsTest, EveryTruncationOfAValidArchiveIsRefused) {
  const std::string bytes = BuildArchive({{"A/B.TXT", "hello"}, {"C", "world!"}});
  for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
    WriteFileBytes(path, bytes.substr(0, cut));
    TPakError error = pakOk;
    EXPECT_FALSE(OpenArchive(path, &error)) << "cut at " << cut;
    EXPECT_EQ(error, pakInvalid) << "cut at " << cut;
    EXPECT_EQ(ReadFileBytes(path).size(), cut);
  }
}

TEST_F(PakErrorsTest, MembersOutsideTheFileAreReportedAndOthersStillExtract) {
  const std::string bytes = HeaderBytes("PACK", 17, 448) + "hello" + EntryBytes("GOOD", 12, 5) +
                            EntryBytes("NEGPOS", -1, 2) + EntryBytes("NEGLEN", 12, -1) +
                            EntryBytes("PASTEND", 80, 500) + EntryBytes("WRAPS", 0x7FFFFFFF, 2) +
                            EntryBytes("EMPTYPAST", 100000, 0) + EntryBytes("EMPTYNEG", -7, 0);
  WriteFileBytes(path, bytes);
  auto pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  ASSERT_EQ(pak->Index().Count(), 7);
  // A member of no bytes has none outside the file: it extracts empty, as engines read it.
  for (const char* name : {"EMPTYPAST", "EMPTYNEG"}) {
    TMemoryStream destination;
    EXPECT_EQ(pak->Extract(DosToPakName(name), destination), pakOk) << name;
    EXPECT_TRUE(destination.data.empty()) << name;
  }
  for (const char* name : {"NEGPOS", "NEGLEN", "PASTEND", "WRAPS"}) {
    TMemoryStream destination;
    EXPECT_EQ(pak->Extract(DosToPakName(name), destination), pakBadMember) << name;
    EXPECT_TRUE(destination.writes.empty()) << name;
  }
  TMemoryStream good;
  EXPECT_EQ(pak->Extract(DosToPakName("GOOD"), good), pakOk);
  EXPECT_EQ(good.data, "hello");
  // A member that ends exactly at the end of the file is inside it.
  TMemoryStream directoryAsMember;
  pak.reset();
  WriteFileBytes(path, HeaderBytes("PACK", 13, 64) + "x" + EntryBytes("ALL", 0, 77));
  pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  EXPECT_EQ(pak->Extract(DosToPakName("ALL"), directoryAsMember), pakOk);
  EXPECT_EQ(directoryAsMember.data.size(), 77u);
}

TEST_F(PakErrorsTest, FailedWriteToTheDestinationIsReported) {
  WriteFileBytes(path, archiveAB);
  auto pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  TDosStream full("/dev/full", stOpenWrite);
  ASSERT_EQ(full.Status, stOk);
  EXPECT_EQ(pak->Extract(DosToPakName("A/B.TXT"), full), pakWriteError);
  TMemoryStream next;
  EXPECT_EQ(pak->Extract(DosToPakName("A/B.TXT"), next), pakOk);
  EXPECT_EQ(next.data, "hello");
}

TEST_F(PakErrorsTest, FailedReadOfTheArchiveIsReportedAndTheArchiveStaysUsable) {
  auto archive = std::make_unique<TMemoryStream>(archiveAB);
  TMemoryStream* raw = archive.get();
  auto pak = TPakFile::Init(std::move(archive));
  ASSERT_TRUE(pak);
  raw->readableBytes = 2;
  TMemoryStream destination;
  EXPECT_EQ(pak->Extract(DosToPakName("A/B.TXT"), destination), pakReadError);
  EXPECT_EQ(raw->Status, stOk);
}

TEST_F(PakErrorsTest, AddThatRunsOutOfDiskIsTakenBackOut) {
  auto archive = std::make_unique<TMemoryStream>(archiveAB);
  TMemoryStream* raw = archive.get();
  auto pak = TPakFile::Init(std::move(archive));
  ASSERT_TRUE(pak);
  {
    TMemoryStream first("abc");
    ASSERT_EQ(pak->Add(DosToPakName("FIRST"), &first), pakOk);
  }
  raw->capacity = raw->data.size() + 70000;
  const TPakHeader before = pak->Header();
  TMemoryStream big(std::string(100000, 'b'));
  EXPECT_EQ(pak->Add(DosToPakName("BIG"), &big), pakWriteError);
  EXPECT_EQ(pak->Index().Count(), 2);
  EXPECT_FALSE(pak->Index().Find(DosToPakName("BIG")));
  EXPECT_EQ(pak->Header().DirOffset, before.DirOffset);
  EXPECT_EQ(raw->data.size(), 84u);  // the partial data is cut off again
  // Replacing a held name that fails keeps the old member.
  TMemoryStream replacement(std::string(100000, 'r'));
  EXPECT_EQ(pak->Add(DosToPakName("A/B.TXT"), &replacement), pakWriteError);
  EXPECT_EQ(pak->Index().Find(DosToPakName("A/B.TXT"))->Position, 12);
  EXPECT_EQ(pak->Index().Find(DosToPakName("A/B.TXT"))->Length, 5);

  EXPECT_EQ(pak->Flush(), pakOk);
  EXPECT_EQ(raw->data, HeaderBytes("PACK", 84, 128) + archiveAB.substr(12) + "abc" +
                           EntryBytes("A/B.TXT", 12, 5) + EntryBytes("FIRST", 81, 3));
}

TEST_F(PakErrorsTest, FailedWriteBackLeavesTheOldHeaderAndIsTriedAgain) {
  auto archive = std::make_unique<TMemoryStream>(archiveAB);
  TMemoryStream* raw = archive.get();
  auto pak = TPakFile::Init(std::move(archive));
  ASSERT_TRUE(pak);
  TMemoryStream source("abc");
  ASSERT_EQ(pak->Add(DosToPakName("X"), &source), pakOk);
  raw->capacity = raw->data.size() + 100;  // room for the data, not for 128 directory bytes
  EXPECT_EQ(pak->Flush(), pakWriteError);
  EXPECT_EQ(raw->data.substr(0, 12), archiveAB.substr(0, 12));
  EXPECT_TRUE(pak->Modified());
  raw->capacity = SIZE_MAX;
  EXPECT_EQ(pak->Flush(), pakOk);
  EXPECT_EQ(raw->data.substr(0, 12), HeaderBytes("PACK", 84, 128));
}

// A file-size limit that lets the new member's data in but only part of the
// directory: that part is cut off again, so the retry needs no more room.
TEST_F(PakErrorsTest, FailedWriteBackGivesBackWhatItWroteOfTheDirectory) {
  WriteFileBytes(path, archiveAB);
  auto pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  TMemoryStream source("abc");
  ASSERT_EQ(pak->Add(DosToPakName("X"), &source), pakOk);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const rlimit limit{84 + 100, saved.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const TPakError flushed = pak->Flush();
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(flushed, pakWriteError);
  EXPECT_EQ(ReadFileBytes(path), archiveAB + "abc");
  EXPECT_EQ(pak->Flush(), pakOk);
  pak.reset();
  EXPECT_EQ(ReadFileBytes(path), HeaderBytes("PACK", 84, 128) + archiveAB.substr(12) + "abc" +
                                     EntryBytes("A/B.TXT", 12, 5) + EntryBytes("X", 81, 3));
}

// A stream whose sync fails (a disk that reports an error late).
class TFailingSyncStream : public TMemoryStream {
 public:
  // Writes still go through the base class and succeed; only the sync reports an error.
  void Flush() override { Error(stWriteError, EIO); }
};

TEST_F(PakErrorsTest, FailedWriteBackOfANewArchiveLeavesItsFileAsItWas) {
  auto archive = std::make_unique<TFailingSyncStream>();
  TMemoryStream* raw = archive.get();
  auto pak = TPakFile::Init(std::move(archive));
  ASSERT_TRUE(pak);
  EXPECT_EQ(pak->Flush(), pakWriteError);
  // Not lengthened to 12 zero bytes, which no later session could open.
  EXPECT_EQ(raw->data, "");
}

TEST_F(PakErrorsTest, SourceThatFailsToReadIsTakenBackOut) {
  WriteFileBytes(path, archiveAB);
  auto pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  TMemoryStream source(std::string(200000, 's'));
  source.readableBytes = 100000;
  EXPECT_EQ(pak->Add(DosToPakName("SHRANK"), &source), pakReadError);
  EXPECT_EQ(pak->Index().Count(), 1);
  EXPECT_FALSE(pak->Modified());
  pak.reset();
  EXPECT_EQ(ReadFileBytes(path), archiveAB);
}

// A large copy reserves its space at once; when it fails, the files hold no
// more than what was written.
TEST_F(PakErrorsTest, LargeAddThatFailsGivesBackItsReservedSpace) {
  WriteFileBytes(path, archiveAB);
  auto pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  TMemoryStream source(std::string(8 << 20, 's'));
  source.readableBytes = 1 << 20;
  EXPECT_EQ(pak->Add(DosToPakName("SHRANK"), &source), pakReadError);
  EXPECT_LT(AllocatedBytes(path), 1 << 20);
  pak.reset();
  EXPECT_EQ(ReadFileBytes(path), archiveAB);
}

TEST_F(PakErrorsTest, LargeExtractIntoANewFileHoldsNoMoreSpaceThanItWrote) {
  const std::int64_t length = 8 << 20;
  std::string data(static_cast<std::size_t>(length), '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i % 241);
  const std::string out = dir.Path("out.bin");
  struct Case {
    std::int64_t readable;  // bytes of the archive readable during the copy
    TPakError error;
    std::int64_t written;
  };
  const std::int64_t blocksIn1MiB = (1 << 20) / pakCopyBlockSize;
  for (const Case& c : {Case{INT64_MAX, pakOk, length},
                        Case{1 << 20, pakReadError, blocksIn1MiB * pakCopyBlockSize}}) {
    auto archive = std::make_unique<TMemoryStream>(BuildArchive({{"BIG", data}}));
    TMemoryStream* raw = archive.get();
    auto pak = TPakFile::Init(std::move(archive));
    ASSERT_TRUE(pak);
    raw->readableBytes = c.readable;
    {
      TDosStream destination(out, stCreate);
      EXPECT_EQ(pak->Extract(DosToPakName("BIG"), destination), c.error);
    }
    const std::string bytes = ReadFileBytes(out);
    EXPECT_EQ(static_cast<std::int64_t>(bytes.size()), c.written);
    EXPECT_TRUE(bytes == data.substr(0, bytes.size()));
    EXPECT_LT(AllocatedBytes(out), c.written + (1 << 20));
  }
}

// A source that claims more bytes than the 32-bit offsets can address.
class THugeStream : public TMemoryStream {
 public:
  // 2,147,483,648, one more than a signed 32-bit value can hold. The stream has no data; only its
  // claimed size matters.
  std::int64_t GetSize() override { return std::int64_t{1} << 31; }
};

TEST_F(PakErrorsTest, AddBeyondThe32BitLimitIsRefusedBeforeWriting) {
  WriteFileBytes(path, archiveAB);
  auto pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  THugeStream huge;
  EXPECT_EQ(pak->Add(DosToPakName("HUGE"), &huge), pakTooLarge);
  EXPECT_TRUE(huge.reads.empty());
  EXPECT_EQ(pak->Index().Count(), 1);
  pak.reset();
  EXPECT_EQ(ReadFileBytes(path), archiveAB);
}

TEST_F(PakErrorsTest, StreamThatFailedToOpenIsRefused) {
  TPakError error = pakOk;
  EXPECT_FALSE(
      TPakFile::Init(std::make_unique<TDosStream>(dir.Path("missing.pak"), stOpen), &error));
  EXPECT_EQ(error, pakReadError);
  error = pakOk;
  EXPECT_FALSE(TPakFile::Init(nullptr, &error));
  EXPECT_EQ(error, pakReadError);
}

}  // namespace

// A size check that fails (fstat on a network or FUSE file system) at any
// point of a write-back or a compaction: the file on disk holds every member
// at every step, and a failure is reported as one, never as bytes given back.
TEST_F(PakErrorsTest, FailedSizeCheckAtAnyPointCutsNothingAndIsReported) {
  const std::vector<TPiece> pieces = {{"A", "first"}, Gap(300), {"B", "second"}, {"C", "third"}};
  const std::string original = LayOut(pieces) + "left behind";
  const TMembers before = MembersOf(pieces);
  TMembers after = before;
  after.erase("B");
  const std::size_t compacted = 12 + 10 + 2 * 64;
  for (const bool compact : {false, true}) {
    for (int failing = 0;; ++failing) {
      SCOPED_TRACE(std::string(compact ? "compact" : "write-back") + ", size check " +
                   std::to_string(failing) + " fails");
      auto stream = std::make_unique<TMemoryStream>(original);
      TMemoryStream* raw = stream.get();
      auto pak = TPakFile::Init(std::move(stream));
      ASSERT_TRUE(pak);
      ASSERT_EQ(pak->Delete(DosToPakName("B")), pakOk);
      raw->failingSizeCheck = raw->sizeChecks + failing;
      const TPakResult<std::int64_t> given =
          compact ? pak->Compact() : TPakResult<std::int64_t>{0, pak->Flush()};
      const bool done = given.Ok();
      const bool failed = raw->sizeChecks > raw->failingSizeCheck;
      const std::string problemBefore = ArchiveProblem(raw->data, before);
      EXPECT_TRUE(problemBefore.empty() || ArchiveProblem(raw->data, after).empty())
          << problemBefore;
      if (!failed) {
        // Every size check of the run was passed: the sweep is over.
        EXPECT_TRUE(done);
        break;
      }
      if (done) {
        // The check that failed was one the job could do without.
        EXPECT_EQ(ArchiveProblem(raw->data, after), "");
        if (compact) {
          // Given back from the file as write-back left it, its new directory
          // in the gap in front of B.
          EXPECT_EQ(raw->data.size(), compacted);
          EXPECT_EQ(given.Value, static_cast<std::int64_t>(original.size() - compacted));
        }
      } else {
        if (!compact) {
          EXPECT_EQ(raw->data, original);
        }
      }
      // The failure left nothing behind that makes the next try fail.
      raw->failingSizeCheck = -1;
      EXPECT_EQ(compact ? pak->Compact().Error : pak->Flush(), pakOk);
      EXPECT_EQ(ArchiveProblem(raw->data, after), "");
      if (compact) {
        EXPECT_EQ(raw->data.size(), compacted);
      }
    }
  }
}

// A size check that fails while nothing is being written (the window's count
// of unused bytes asks for one) leaves nothing for the next write-back to trip on.
TEST_F(PakErrorsTest, FailedSizeCheckBetweenCommandsLeavesTheWriteBackWhole) {
  auto stream = std::make_unique<TMemoryStream>(archiveAB);
  TMemoryStream* raw = stream.get();
  auto pak = TPakFile::Init(std::move(stream));
  ASSERT_TRUE(pak);
  ASSERT_EQ(pak->Rename({{DosToPakName("A/B.TXT"), DosToPakName("C")}}), pakOk);
  raw->failingSizeCheck = raw->sizeChecks;
  pak->UnusedBytes();
  EXPECT_EQ(pak->Flush(), pakOk);
  EXPECT_EQ(ArchiveProblem(raw->data, {{"C", "hello"}}), "");
}
