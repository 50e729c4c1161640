#include "pak/pakfile.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pak/pak_fixtures.h"

namespace {

std::unique_ptr<TPakFile> OpenArchive(const std::string& path) {
  TPakError error = pakNotFound;
  auto pak = TPakFile::Init(std::make_unique<TDosStream>(path, stOpen), &error);
  // A successful open says so; a failed one has its reason.
  EXPECT_EQ(error == pakOk, pak != nullptr);
  return pak;
}

void AddBytes(TPakFile& pak, const std::string& name, const std::string& bytes) {
  TMemoryStream source(bytes);
  EXPECT_EQ(pak.Add(DosToPakName(name), &source), pakOk) << name;
}

std::string ExtractBytes(TPakFile& pak, const std::string& name) {
  TMemoryStream destination;
  EXPECT_EQ(pak.Extract(DosToPakName(name), destination), pakOk) << name;
  return destination.data;
}

// Names come in index order, which is sorted by name and not by the order of adding.
std::vector<std::string> IndexNames(const TPakFile& pak) {
  std::vector<std::string> names;
  pak.Index().ForEach([&names](const TPakEntry& e) { names.push_back(NameText(e.Name)); });
  return names;
}

const std::string emptyArchive = HeaderBytes("PACK", 12, 0);
const std::string archiveAB = HeaderBytes("PACK", 17, 64) + "hello" + EntryBytes("A/B.TXT", 12, 5);

class PakFileTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string path = dir.Path("test.pak");
};

TEST_F(PakFileTest, EmptyFileBecomesTheTwelveByteEmptyArchive) {
  WriteFileBytes(path, "");
  auto pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  EXPECT_TRUE(pak->Modified());
  EXPECT_EQ(pak->Index().Count(), 0);
  pak.reset();
  EXPECT_EQ(ReadFileBytes(path), emptyArchive);
}

TEST_F(PakFileTest, EmptyArchiveIsStartedAnewAndWrittenAgain) {
  WriteFileBytes(path, emptyArchive);
  auto pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  // Unlike other archives that open without an add, the bare 12-byte one counts as changed from
  // the start. A PACK file of 13 bytes with no entries does not, as
  // ReaderRulesForHeaderAndDirectory shows.
  EXPECT_TRUE(pak->Modified());
  pak.reset();
  EXPECT_EQ(ReadFileBytes(path), emptyArchive);
}

TEST_F(PakFileTest, OneMemberGivesThe81ByteLayout) {
  WriteFileBytes(path, "");
  auto pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  AddBytes(*pak, "A/B.TXT", "hello");
  pak.reset();
  EXPECT_EQ(ReadFileBytes(path), archiveAB);
  EXPECT_EQ(archiveAB.size(), 81u);
}

TEST_F(PakFileTest, SecondMemberInTheSameSessionGivesThe148ByteLayout) {
  WriteFileBytes(path, "");
  auto pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  AddBytes(*pak, "A/B.TXT", "hello");
  AddBytes(*pak, "A/A.TXT", "abc");
  // No directory has been written yet in this session, so "abc" follows "hello" directly at 17 and
  // the data ends at 12 + 5 + 3 = 20. The directory puts A/A.TXT first although it was added
  // second.
  EXPECT_EQ(pak->Header().DirOffset, 20);
  EXPECT_EQ(pak->Header().DirLength, 128);
  pak.reset();
  const std::string expected = HeaderBytes("PACK", 20, 128) + "hello" + "abc" +
                               EntryBytes("A/A.TXT", 17, 3) + EntryBytes("A/B.TXT", 12, 5);
  EXPECT_EQ(ReadFileBytes(path), expected);
  EXPECT_EQ(expected.size(), 148u);
}

TEST_F(PakFileTest, MemberAddedInALaterSessionGoesBehindTheOldDirectory) {
  WriteFileBytes(path, archiveAB);
  auto pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  EXPECT_FALSE(pak->Modified());
  // Goes to 81 and not to 17, where the old directory lies: the header on disk points there until
  // the new directory is complete.
  AddBytes(*pak, "A/A.TXT", "abc");
  pak.reset();
  // The old directory stays as unused bytes at 17..80; the new one follows the data.
  const std::string expected = HeaderBytes("PACK", 84, 128) + "hello" +
                               EntryBytes("A/B.TXT", 12, 5) + "abc" + EntryBytes("A/A.TXT", 81, 3) +
                               EntryBytes("A/B.TXT", 12, 5);
  EXPECT_EQ(ReadFileBytes(path), expected);

  pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  EXPECT_EQ(IndexNames(*pak), (std::vector<std::string>{"A/A.TXT", "A/B.TXT"}));
  EXPECT_EQ(ExtractBytes(*pak, "A/A.TXT"), "abc");
  EXPECT_EQ(ExtractBytes(*pak, "A/B.TXT"), "hello");
}

TEST_F(PakFileTest, OpeningAndClosingWithoutAddingWritesNothing) {
  // The directory ends at 81 and more bytes follow. That is a valid archive, and closing it
  // unchanged must not trim them.
  const std::string bytes = archiveAB + "trailing data of another producer";
  WriteFileBytes(path, bytes);
  auto pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  EXPECT_EQ(ExtractBytes(*pak, "A/B.TXT"), "hello");
  pak.reset();
  EXPECT_EQ(ReadFileBytes(path), bytes);
}

TEST_F(PakFileTest, DataBehindTheDirectoryIsKeptWhenAdding) {
  const std::string bytes = archiveAB + "XYZ";
  WriteFileBytes(path, bytes);
  auto pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  AddBytes(*pak, "C", "new");
  // The new data starts at the end of the file, 81 + 3 = 84, not at the end of the directory.
  EXPECT_EQ(pak->Index().Find(DosToPakName("C"))->Position, 84);
  pak.reset();
  // Compared from byte 12 on, since the header has to change to name the new directory.
  EXPECT_EQ(ReadFileBytes(path).substr(12, bytes.size() - 12), bytes.substr(12));
}

// Two sessions on one archive (two programs): each one's data and directory go
// behind what the other wrote, so no member is overwritten by a directory.
TEST_F(PakFileTest, DirectoryIsNeverWrittenOverDataAnotherSessionAdded) {
  WriteFileBytes(path, archiveAB);
  auto first = OpenArchive(path);
  auto second = OpenArchive(path);
  ASSERT_TRUE(first && second);
  AddBytes(*first, "FIRST", "1111");
  AddBytes(*second, "SECOND", "2222");
  EXPECT_EQ(first->Flush(), pakOk);
  EXPECT_EQ(second->Flush(), pakOk);
  first.reset();
  second.reset();
  auto pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  EXPECT_EQ(IndexNames(*pak), (std::vector<std::string>{"A/B.TXT", "SECOND"}));
  EXPECT_EQ(ExtractBytes(*pak, "A/B.TXT"), "hello");
  EXPECT_EQ(ExtractBytes(*pak, "SECOND"), "2222");
}

TEST_F(PakFileTest, ZeroByteMemberTakesTheDirOffsetAndWritesNoData) {
  WriteFileBytes(path, "");
  auto pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  AddBytes(*pak, "A", "xy");
  AddBytes(*pak, "EMPTY", "");
  const TPakEntry* entry = pak->Index().Find(DosToPakName("EMPTY"));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->Position, 14);
  EXPECT_EQ(entry->Length, 0);
  EXPECT_EQ(pak->Header().DirOffset, 14);
  EXPECT_EQ(pak->Header().DirLength, 128);
  TMemoryStream destination;
  EXPECT_EQ(pak->Extract(DosToPakName("EMPTY"), destination), pakOk);
  EXPECT_TRUE(destination.writes.empty());
  pak.reset();
  EXPECT_EQ(ReadFileBytes(path).size(), 14u + 128u);
}

// Members move in runs of eight 65,024-byte blocks, each run after the first
// starting on a 4,096-byte page of the destination: an added member of 64 KiB
// or more starts on a page, so all its runs are whole; one extracted behind
// 100 bytes of a page has a first run 100 bytes short.
TEST_F(PakFileTest, MembersMoveInRunsThatStartOnPagesOfTheDestination) {
  constexpr std::uint32_t run = 8 * 65024;
  struct Case {
    std::size_t size;
    std::vector<std::uint32_t> added;      // reads of the source, the archive's runs
    std::int64_t extractAt;                // where the destination's position stands
    std::vector<std::uint32_t> extracted;  // writes of the destination
  };
  const Case cases[] = {
      {65025, {65025}, 0, {65025}},
      {run, {run}, 0, {run}},
      {2 * run + 1, {run, run, 1}, 0, {run, run, 1}},
      {run + 5, {run, 5}, 4096 + 100, {run - 100, 105}},
  };
  for (const Case& c : cases) {
    WriteFileBytes(path, "");
    auto pak = OpenArchive(path);
    ASSERT_TRUE(pak);
    std::string data(c.size, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 251);
    TMemoryStream source(data);
    EXPECT_EQ(pak->Add(DosToPakName("BIG"), &source), pakOk);
    EXPECT_EQ(source.reads, c.added) << c.size;
    TMemoryStream destination(std::string(static_cast<std::size_t>(c.extractAt), 'x'));
    destination.pos = c.extractAt;
    EXPECT_EQ(pak->Extract(DosToPakName("BIG"), destination), pakOk);
    EXPECT_EQ(destination.writes, c.extracted) << c.size;
    EXPECT_TRUE(destination.data.substr(static_cast<std::size_t>(c.extractAt)) == data) << c.size;
  }
}

// AddMembers against Add of each member in turn, on one archive with a gap and
// a name held twice: the same bytes, entries and outcomes; what fits a gap (the
// deleted member's, the old directory's) goes there, the members behind the end go out in
// page-aligned runs; on a disk that fills up part-way, each member meets the outcome it meets
// alone.
TEST_F(PakFileTest, MembersAddedTogetherGiveWhatAddsOneByOneGive) {
  WriteFileBytes(
      path,
      BuildArchive(
          {{"GAP", std::string(2000, 'g')}, {"SAME", "first"}, {"Z", "z"}, {"SAME", "second"}}));
  ASSERT_EQ(OpenArchive(path)->Delete(DosToPakName("GAP")), pakOk);
  const std::string before = ReadFileBytes(path);
  const auto end = static_cast<std::uint32_t>(before.size());
  std::string big(600000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 251);
  // SAME twice: the second is placed only once the first is in.
  const std::vector<std::pair<std::string, std::string>> members = {{"A", std::string(1995, 'a')},
                                                                    {"B", big},
                                                                    {"C", std::string(300, 'c')},
                                                                    {"SAME", "x"},
                                                                    {"SAME", "y"},
                                                                    {"D", std::string(400, 'd')}};
  // B starts on a page: the zeros in front of it lead its first run.
  const std::uint32_t first = 8 * 65024 - end % 4096;
  const std::uint32_t padding = (4096 - end % 4096) % 4096;
  struct Case {
    std::size_t capacity;
    std::vector<TPakError> outcomes;
    std::vector<std::uint32_t> writes;  // AddMembers' writes of member bytes
  };
  const Case cases[] = {
      {SIZE_MAX,
       {pakOk, pakOk, pakOk, pakOk, pakOk, pakOk},
       {1995, first, 1, 600300 + padding - first, 1, 400}},
      // B does not fit; the run is cut back and added member by member.
      {end + 500000,
       {pakOk, pakWriteError, pakOk, pakOk, pakOk, pakOk},
       {1995, first, 1995, padding, 8 * 65024, 300, 1, 1, 400}},
  };
  for (const Case& c : cases) {
    std::string archives[2];
    for (int oneByOne = 0; oneByOne < 2; ++oneByOne) {
      auto stream = std::make_unique<TMemoryStream>(before);
      TMemoryStream& archive = *stream;
      archive.capacity = c.capacity;
      auto pak = TPakFile::Init(std::move(stream));
      ASSERT_TRUE(pak);
      std::vector<TPakError> outcomes;
      if (oneByOne) {
        for (const auto& [name, bytes] : members) {
          TMemoryStream source(bytes);
          outcomes.push_back(pak->Add(DosToPakName(name), &source));
        }
      } else {
        std::vector<TPakNewMember> added(members.size());
        for (std::size_t i = 0; i < members.size(); ++i) {
          added[i].Name = DosToPakName(members[i].first);
          added[i].Bytes = reinterpret_cast<const unsigned char*>(members[i].second.data());
          added[i].Length = static_cast<std::int64_t>(members[i].second.size());
        }
        pak->AddMembers(added);
        for (const TPakNewMember& member : added) outcomes.push_back(member.Outcome);
        EXPECT_EQ(archive.writes, c.writes) << c.capacity;
        EXPECT_TRUE(added[3].Replaced && added[4].Replaced && !added[5].Replaced);
      }
      EXPECT_EQ(outcomes, c.outcomes) << c.capacity << " " << oneByOne;
      archive.capacity = SIZE_MAX;
      EXPECT_EQ(pak->Flush(), pakOk);
      archives[oneByOne] = archive.data;
    }
    EXPECT_EQ(archives[0].size(), archives[1].size()) << c.capacity;
    EXPECT_TRUE(archives[0] == archives[1]) << c.capacity;
  }
}

TEST_F(PakFileTest, SourceContributesOnlyTheBytesFromItsPosition) {
  WriteFileBytes(path, "");
  auto pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  TMemoryStream source("0123456789");
  source.Seek(4);
  ASSERT_EQ(pak->Add(DosToPakName("TAIL"), &source), pakOk);
  EXPECT_EQ(ExtractBytes(*pak, "TAIL"), "456789");
  EXPECT_EQ(pak->Add(DosToPakName("NONE"), nullptr), pakOk);
  EXPECT_EQ(pak->Index().Count(), 1);
}

TEST_F(PakFileTest, ReaderRulesForHeaderAndDirectory) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"13-byte PACK file", HeaderBytes("PACK", 12, 0) + "x", {}},
      {"DirLength 100 gives one entry",
       HeaderBytes("PACK", 13, 100) + "d" + EntryBytes("ONE", 12, 1) + std::string(36, '\0'),
       {"ONE"}},
      {"DirLength 63 gives none", HeaderBytes("PACK", 13, 63) + "d" + std::string(63, '\0'), {}},
      {"out of order is sorted",
       BuildArchive({{"b", "2"}, {"B", "1"}, {"a/x", "3"}, {"a", "4"}, {"a0", "5"}}),
       {"B", "a", "a/x", "a0", "b"}},
      {"duplicates all stay",
       BuildArchive({{"SAME", "first"}, {"SAME", "second"}}),
       {"SAME", "SAME"}},
  };
  for (const Case& c : cases) {
    WriteFileBytes(path, c.bytes);
    auto pak = OpenArchive(path);
    ASSERT_TRUE(pak) << c.what;
    EXPECT_FALSE(pak->Modified()) << c.what;
    EXPECT_EQ(IndexNames(*pak), c.names) << c.what;
  }
  EXPECT_EQ(ExtractBytes(*OpenArchive(path), "SAME"), "first");
}

TEST_F(PakFileTest, SortedDirectoryIsWrittenBackInNameOrderWithItsTrueLength) {
  WriteFileBytes(path, BuildArchive({{"b", "2"}, {"a", "1"}, {"b", "dup"}}));
  auto pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  AddBytes(*pak, "c", "3");
  pak.reset();
  const std::string bytes = ReadFileBytes(path);
  // Data "2", "1", "dup" at 12..16, old directory 17..208, "c" at 209; both
  // entries of "b" stay, in the order they were read.
  EXPECT_EQ(bytes.substr(0, 12), HeaderBytes("PACK", 210, 256));
  // Only the entries are reordered; the data stays where it was. So "a" comes first with position
  // 13, ahead of "b" at 12.
  EXPECT_EQ(bytes.substr(210), EntryBytes("a", 13, 1) + EntryBytes("b", 12, 1) +
                                   EntryBytes("b", 14, 3) + EntryBytes("c", 209, 1));
}

TEST_F(PakFileTest, DuplicateEntriesOfAForeignArchiveLastUntilTheirNameIsAdded) {
  // Another tool's archive: "SAME" twice, not next to each other on disk.
  WriteFileBytes(path, BuildArchive({{"SAME", "first"}, {"Z", "z"}, {"SAME", "second"}}));
  auto pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  // Adding an unrelated name must not merge the two SAME entries when the directory is written
  // again.
  AddBytes(*pak, "OTHER", "other");
  pak.reset();

  pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  EXPECT_EQ(IndexNames(*pak), (std::vector<std::string>{"OTHER", "SAME", "SAME", "Z"}));
  // Each entry gives its own bytes, in the order they were first read, so an
  // engine taking the first or the last of them reads what it read before.
  for (const auto& [at, bytes] : {std::pair{1, "first"}, std::pair{2, "second"}}) {
    TMemoryStream destination;
    EXPECT_EQ(pak->Extract(pak->Index().At(at), destination), pakOk);
    EXPECT_EQ(destination.data, bytes);
  }
  // An add of that name leaves one entry, with the new bytes.
  AddBytes(*pak, "SAME", "third");
  // Four entries, less both of SAME, plus the new one.
  EXPECT_EQ(pak->Header().DirLength, 3 * 64);
  pak.reset();
  pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  EXPECT_EQ(IndexNames(*pak), (std::vector<std::string>{"OTHER", "SAME", "Z"}));
  EXPECT_EQ(ExtractBytes(*pak, "SAME"), "third");
  EXPECT_EQ(ExtractBytes(*pak, "Z"), "z");
}

TEST_F(PakFileTest, NamesOf56CharactersAndNamesDifferingInCase) {
  const std::string name56(56, 'N');
  WriteFileBytes(path, "");
  auto pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  // A name takes 56 bytes of the 64-byte entry, and DosToPakName cuts off what is longer.
  AddBytes(*pak, name56 + "IGNORED", "long");
  AddBytes(*pak, "readme", "lower");
  AddBytes(*pak, "README", "upper");
  pak.reset();
  const std::string bytes = ReadFileBytes(path);
  // A name of full length has no terminating zero: the position (12) and the length (4) follow its
  // last character directly. Reading the name must stop after 56 bytes.
  EXPECT_NE(bytes.find(name56 + Int32Bytes(12) + Int32Bytes(4)), std::string::npos);

  pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  // README and readme are two members, and capitals sort first because their byte values are
  // lower.
  EXPECT_EQ(IndexNames(*pak), (std::vector<std::string>{name56, "README", "readme"}));
  EXPECT_EQ(ExtractBytes(*pak, name56), "long");
  EXPECT_EQ(ExtractBytes(*pak, "readme"), "lower");
  EXPECT_EQ(ExtractBytes(*pak, "README"), "upper");
}

TEST_F(PakFileTest, ExtractFindsOnlyTheExactName) {
  const std::string stored = HeaderBytes("PACK", 13, 64) + "x" + EntryBytes("DIR\\X", 12, 1);
  WriteFileBytes(path, stored);
  auto pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  TMemoryStream destination;
  for (const char* name : {"dir\\x", "DIR\\X", "DIR/X"}) {
    // DosToPakName turns '\' into '/', so no typed text reaches a stored '\'.
    EXPECT_EQ(pak->Extract(DosToPakName(name), destination), pakNotFound) << name;
  }
  TPakName raw{};
  raw[0] = 'D', raw[1] = 'I', raw[2] = 'R', raw[3] = '\\', raw[4] = 'X';
  EXPECT_EQ(pak->Extract(raw, destination), pakOk);
  EXPECT_EQ(destination.data, "x");
}

TEST_F(PakFileTest, AddingAHeldNameReplacesItsPositionAndLength) {
  WriteFileBytes(path, archiveAB);
  auto pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  AddBytes(*pak, "A/B.TXT", "replaced");
  EXPECT_EQ(pak->Index().Count(), 1);
  EXPECT_EQ(pak->Header().DirLength, 64);
  pak.reset();
  // The old "hello" and the old directory stay in the file as unused bytes. The eight new bytes
  // take 81..88, so the directory starts at 89 and still holds one entry.
  EXPECT_EQ(ReadFileBytes(path), HeaderBytes("PACK", 89, 64) + archiveAB.substr(12) + "replaced" +
                                     EntryBytes("A/B.TXT", 81, 8));
}

TEST_F(PakFileTest, SuccessfulInitClearsAnEarlierError) {
  WriteFileBytes(path, archiveAB);
  TPakError error = pakNotFound;
  EXPECT_TRUE(TPakFile::Init(std::make_unique<TDosStream>(path, stOpen), &error));
  EXPECT_EQ(error, pakOk);
}

// The limit itself is refused: the size must be strictly below the largest block.
TEST(PakCheckMemory, DirectoryMustBeSmallerThanTheLargestBlock) {
  const std::int64_t largest = TPakFile::LargestAllocatableBlock();
  ASSERT_GT(largest, 0);
  EXPECT_TRUE(TPakFile::CheckMemory(largest - 1));
  EXPECT_FALSE(TPakFile::CheckMemory(largest));
  EXPECT_TRUE(TPakFile::CheckMemory(0));
}

TEST(PakErrorTexts, EveryCodeHasAShortText) {
  const char* expected[] = {"no error",
                            "not enough memory",
                            "no valid pak file",
                            "resource not found",
                            "read error",
                            "write error",
                            "member outside file",
                            "archive too large",
                            "archive in use",
                            "name over 56 bytes",
                            "name begins with /",
                            "bad name component",
                            "name already in use",
                            "overlapping members"};
  for (std::size_t code = 0; code <= static_cast<std::size_t>(pakOverlapping); ++code) {
    const auto error = static_cast<TPakError>(code);
    EXPECT_EQ(PakErrorText(error), expected[code]);
    EXPECT_LE(PakErrorText(error).size(), 20u);
  }
  // and a failing assertion shows it.
  EXPECT_EQ(::testing::PrintToString(pakWriteError), "write error");
}

}  // namespace

namespace {

// A viewer reads a member a block at a time: any range inside it, a short
// read at its end, and an error for a member whose bytes lie outside the archive.
TEST_F(PakFileTest, ReadRangeReadsAnyPartOfAMember) {
  // EMPTY points past the end: a member of no bytes has none outside the
  // archive, wherever it points, so it reads as nothing (as Extract has it).
  const std::string stored = HeaderBytes("PACK", 22, 192) + "0123456789" +
                             EntryBytes("A.TXT", 12, 10) + EntryBytes("BAD", 1000, 9) +
                             EntryBytes("EMPTY", 16777215, 0);
  WriteFileBytes(path, stored);
  auto pak = OpenArchive(path);
  ASSERT_TRUE(pak);
  auto entry = [&](const char* name) { return *pak->Index().Find(DosToPakName(name)); };
  struct Case {
    const char* name;
    std::int64_t offset;
    std::uint32_t count;
    std::string expected;
    TPakError error;
  };
  const Case cases[] = {
      {"A.TXT", 0, 4, "0123", pakOk},     {"A.TXT", 7, 10, "789", pakOk},
      {"A.TXT", 10, 4, "", pakOk},        {"A.TXT", 99, 4, "", pakOk},
      {"A.TXT", -1, 4, "", pakBadMember}, {"BAD", 0, 4, "", pakBadMember},
      {"EMPTY", 0, 4, "", pakOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.offset));
    char buffer[16] = {};
    const TPakResult<std::uint32_t> read = pak->ReadRange(entry(c.name), c.offset, buffer, c.count);
    EXPECT_EQ(read.Error, c.error);
    EXPECT_EQ(std::string(buffer, read.Value), c.expected);
  }
  // The archive reads on after a failed range.
  EXPECT_EQ(ExtractBytes(*pak, "A.TXT"), "0123456789");
  // Bytes of the file whatever member holds them, inside it only.
  char bytes[16] = {};
  EXPECT_EQ(pak->ReadBytes(8, bytes, 8), pakOk);
  EXPECT_EQ(std::string(bytes, 8), std::string("\xc0\0\0\0"
                                               "0123",
                                               8));
  EXPECT_EQ(pak->ReadBytes(-1, bytes, 4), pakBadMember);
  EXPECT_EQ(pak->ReadBytes(static_cast<std::int64_t>(stored.size()) - 3, bytes, 4), pakBadMember);
  EXPECT_EQ(pak->ReadBytes(static_cast<std::int64_t>(stored.size()) - 4, bytes, 4), pakOk);
}

}  // namespace
