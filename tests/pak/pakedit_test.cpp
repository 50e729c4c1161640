// Editing an archive in place: deleting and renaming members, the unused
// space that leaves, its reuse by additions, and compaction, byte for byte and
// with the archive checked after every single write.
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "pak/pak_fixtures.h"
#include "pak/pakfile.h"

namespace {

// A memory stream that calls Check after every write and cut.
class TCheckingStream : public TMemoryStream {
 public:
  using TMemoryStream::TMemoryStream;
  void Write(const void* buffer, std::uint32_t count) override {
    TMemoryStream::Write(buffer, count);
    Check();
  }
  void Truncate() override {
    TMemoryStream::Truncate();
    Check();
  }

 private:
  virtual void Check() = 0;
};

// An archive stream that checks after every write and cut that the file is a
// valid archive holding every member, and keeps the largest size it reached.
class TCheckedStream : public TCheckingStream {
 public:
  TCheckedStream(std::string bytes, TMembers members)
      : TCheckingStream(std::move(bytes)), members_(std::move(members)), largest(data.size()) {}
  void Check() override {
    largest = std::max(largest, data.size());
    const std::string problem = ArchiveProblem(data, members_);
    if (!problem.empty() && firstProblem.empty())
      firstProblem = problem + " after write " + std::to_string(writes.size());
  }

  // The expected members stay fixed, so this stream suits operations that keep all of them, such
  // as compaction, and not additions or deletions.
  TMembers members_;
  std::size_t largest;
  std::string firstProblem;
};

std::size_t Largest(const TMembers& members) {
  std::size_t largest = 0;
  for (const auto& member : members) largest = std::max(largest, member.second.size());
  return largest;
}

// Compacts the archive on a checked stream and checks the result: header, the
// members one behind another (a large one aligned), their directory, every
// member as it was, at every write.
void ExpectCompacts(const std::string& bytes, const TMembers& members, const std::string& what) {
  SCOPED_TRACE(what);
  auto stream = std::make_unique<TCheckedStream>(bytes, members);
  TCheckedStream* file = stream.get();
  auto pak = TPakFile::Init(std::move(stream));
  ASSERT_TRUE(pak);
  const TPakResult<std::int64_t> compacted = pak->Compact();
  ASSERT_EQ(compacted.Error, pakOk);
  const std::int64_t reclaimed = compacted.Value;
  const auto directory = static_cast<std::int64_t>(members.size()) * 64;
  const std::int64_t end = CompactedEnd(file->data);
  ASSERT_GE(end, 12);
  EXPECT_EQ(static_cast<std::int64_t>(file->data.size()), end + directory);
  EXPECT_EQ(reclaimed, static_cast<std::int64_t>(bytes.size() - file->data.size()));
  EXPECT_EQ(file->data.substr(0, 12), HeaderBytes("PACK", static_cast<std::int32_t>(end),
                                                  static_cast<std::int32_t>(directory)));
  EXPECT_EQ(file->firstProblem, "");
  EXPECT_EQ(ArchiveProblem(file->data, members), "");
  EXPECT_EQ(pak->UnusedBytes(), 0);
  // Room for the largest member parked behind the end, for a directory that
  // had to wait there while another still stood at the end, and for the
  // blocks that align the members.
  EXPECT_LE(file->largest, bytes.size() + Largest(members) + 2 * memberBlock + 2 * directory);
  EXPECT_FALSE(pak->Modified());
}

TEST(CompactTest, EveryLayoutEndsAsHeaderMembersDirectory) {
  const std::string big(150000, 'B');
  const std::string mid(70000, 'M');
  struct Case {
    const char* what;
    std::vector<TPiece> pieces;
    bool directoryFirst;
  };
  // The gap sizes decide which way a member can move. Behind Gap(70000) a 70000-byte member moves
  // from 70012 to 12 and just clears its old place. Behind Gap(3) the 150000-byte member would go
  // from 15 to 12 and overwrite bytes that the directory on disk still names, so it has to be
  // parked elsewhere first.
  const Case cases[] = {
      {"gaps before the members", {Gap(90000), Gap(5), {"a", mid}, {"b", "bb"}, {"c", big}}, false},
      {"gaps behind the members",
       {{"a", mid}, {"b", "bb"}, Gap(90000), {"c", big}, Gap(200000)},
       false},
      {"gaps and members alternating",
       {Gap(70000),
        {"a", mid},
        Gap(70000),
        {"b", mid},
        Gap(70000),
        {"c", mid},
        Gap(70000),
        {"d", mid}},
       false},
      {"a member larger than the gap in front of it",
       {Gap(3), {"big", big}, Gap(1), {"mid", mid}},
       false},
      {"the directory in front of the members", {Gap(10), {"a", mid}, {"b", "x"}}, true},
      {"data behind the directory", {{"a", "hello"}}, false},
      {"members without bytes", {Gap(100), {"empty", ""}, {"a", "abc"}, {"zero", ""}}, false},
      {"no members", {Gap(500)}, false},
      {"compact already", {{"a", "one"}, {"b", "two"}}, false},
  };
  for (const Case& c : cases) {
    std::string bytes = LayOut(c.pieces, c.directoryFirst);
    // LayOut puts nothing behind the directory, so the trailing bytes are added here. The text
    // must stay equal to the label in the table, or the case loses its trailer unnoticed.
    if (std::string(c.what) == "data behind the directory") bytes += std::string(4000, 'T');
    ExpectCompacts(bytes, MembersOf(c.pieces), c.what);
  }
}

TEST(CompactTest, RandomLayoutsCompactWithinTheirSpace) {
  // The fixed seed gives the same layouts on each run, so a failing trial number can be repeated.
  // Plain remainders are used because the results of the standard distributions may differ between
  // libraries.
  std::mt19937 random(20261224);
  for (int trial = 0; trial < 60; ++trial) {
    std::vector<TPiece> pieces;
    const int count = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) {
      // Two gaps in three are under 300 bytes and the rest under 140000, so members meet gaps both
      // smaller and larger than themselves.
      if (random() % 2) pieces.push_back(Gap(random() % 3 ? random() % 300 : random() % 140000));
      // A length of 0 can occur, which mixes in members without bytes.
      const std::size_t length = random() % 4 ? random() % 2000 : random() % 200000;
      pieces.push_back({"m" + std::to_string(i), std::string(length, static_cast<char>('a' + i))});
    }
    if (random() % 2) pieces.push_back(Gap(random() % 70000));
    ExpectCompacts(LayOut(pieces, random() % 4 == 0), MembersOf(pieces),
                   "trial " + std::to_string(trial));
  }
}

TEST(CompactTest, ArchivesItCannotCompactAreLeftAsTheyAre) {
  struct Case {
    const char* what;
    std::string bytes;
    TPakError error;
  };
  const Case cases[] = {
      {"member past the end",
       HeaderBytes("PACK", 17, 128) + "hello" + EntryBytes("A", 12, 5) + EntryBytes("B", 100, 500),
       pakBadMember},
      {"members sharing bytes",
       HeaderBytes("PACK", 17, 128) + "hello" + EntryBytes("A", 12, 5) + EntryBytes("B", 14, 2),
       pakOverlapping},
      {"member over the header", HeaderBytes("PACK", 17, 64) + "hello" + EntryBytes("A", 4, 5),
       pakOverlapping},
  };
  for (const Case& c : cases) {
    auto stream = std::make_unique<TMemoryStream>(c.bytes);
    TMemoryStream* file = stream.get();
    auto pak = TPakFile::Init(std::move(stream));
    ASSERT_TRUE(pak) << c.what;
    EXPECT_EQ(pak->Compact().Error, c.error) << c.what;
    EXPECT_EQ(file->data, c.bytes) << c.what;
  }
}

TEST(CompactTest, MembersWithoutBytesMayPointAnywhereAndGetAPlaceInside) {
  const std::string bytes = HeaderBytes("PACK", 20, 192) + "~~~hello" + EntryBytes("A", 15, 5) +
                            EntryBytes("E", -5, 0) + EntryBytes("F", 0x7FFFFFF0, 0);
  auto stream = std::make_unique<TMemoryStream>(bytes);
  TMemoryStream* file = stream.get();
  auto pak = TPakFile::Init(std::move(stream));
  ASSERT_TRUE(pak);
  EXPECT_EQ(pak->Compact().Value, 3);
  EXPECT_EQ(file->data, HeaderBytes("PACK", 17, 192) + "hello" + EntryBytes("A", 12, 5) +
                            EntryBytes("E", 17, 0) + EntryBytes("F", 17, 0));
}

TEST(CompactTest, AFullDiskStopsItWithEveryMemberKeptAndALaterTryFinishes) {
  const std::vector<TPiece> pieces = {
      Gap(2), {"a", std::string(100000, 'a')}, Gap(50), {"b", std::string(80000, 'b')}, Gap(1)};
  const TMembers members = MembersOf(pieces);
  const std::string bytes = LayOut(pieces);
  // No room to park the first member behind the end.
  auto stream = std::make_unique<TCheckedStream>(bytes, members);
  TCheckedStream* file = stream.get();
  file->capacity = bytes.size() + 1000;
  auto pak = TPakFile::Init(std::move(stream));
  ASSERT_TRUE(pak);
  EXPECT_EQ(pak->Compact().Error, pakWriteError);
  EXPECT_EQ(file->firstProblem, "");
  EXPECT_EQ(file->data.size(), bytes.size());
  file->capacity = SIZE_MAX;
  const TPakResult<std::int64_t> finished = pak->Compact();
  EXPECT_EQ(finished.Error, pakOk);
  EXPECT_GT(finished.Value, 0);
  EXPECT_EQ(static_cast<std::int64_t>(file->data.size()), CompactedEnd(file->data) + 128);
  EXPECT_EQ(file->firstProblem, "");
}

TEST(CompactTest, ProgressCountsTheMembersAndBytesMovedIntoPlace) {
  struct TRecorder : TPakCompactProgress {
    void Start(int members, std::int64_t bytes) override { start = {members, bytes}; }
    void Moved(int members, std::int64_t bytes) override {
      last = {members, bytes};
      ++reports;
    }
    std::pair<int, std::int64_t> start{-1, -1}, last{-1, -1};
    int reports = 0;
  } recorder;
  const std::vector<TPiece> pieces = {
      {"in", "place"}, Gap(200000), {"a", std::string(140000, 'a')}, {"b", "bb"}};
  auto pak = TPakFile::Init(std::make_unique<TMemoryStream>(LayOut(pieces)));
  ASSERT_TRUE(pak);
  ASSERT_EQ(pak->Compact(&recorder).Error, pakOk);
  EXPECT_EQ(recorder.start, (std::pair<int, std::int64_t>{2, 140002}));
  EXPECT_EQ(recorder.last, (std::pair<int, std::int64_t>{2, 140002}));
  EXPECT_GE(recorder.reports, 4);  // a's three blocks and b
}

// Delete and rename change the index and the directory written back; the
// space they leave is unused until compaction.
class PakEditTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(LayOut(pieces)); }
  void Open(std::string bytes) {
    auto stream = std::make_unique<TMemoryStream>(std::move(bytes));
    file = stream.get();
    pak = TPakFile::Init(std::move(stream));
    ASSERT_TRUE(pak);
  }
  void Reopen() {
    ASSERT_EQ(pak->Flush(), pakOk);
    const std::string bytes = file->data;
    Open(bytes);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    pak->Index().ForEach(
        [&names](const TPakEntry& entry) { names.push_back(NameText(entry.Name)); });
    return names;
  }
  void Add(const std::string& name, const std::string& data) {
    TMemoryStream source(data);
    ASSERT_EQ(pak->Add(DosToPakName(name), &source), pakOk);
  }
  std::int32_t PositionOf(const std::string& name) const {
    return pak->Index().Find(DosToPakName(name))->Position;
  }

  // 12 + 3 + 5 + 4 + 6 member bytes, then 4 entries.
  const std::vector<TPiece> pieces = {{"maps/e1m1.bsp", "aaa"},
                                      {"maps/e1m2.bsp", "bbbbb"},
                                      {"readme", "cccc"},
                                      {"sound/a.wav", "dddddd"}};
  // Owned by pak, and valid until the next Open or Reopen. The four members start at 12, 15, 20
  // and 24, and the directory at 30.
  TMemoryStream* file = nullptr;
  std::unique_ptr<TPakFile> pak;
};

TEST_F(PakEditTest, DeletedMembersLeaveTheDirectoryAndTheirBytesAreUnused) {
  EXPECT_EQ(pak->MemberBytes(), 18);
  EXPECT_EQ(pak->UnusedBytes(), 0);
  EXPECT_EQ(pak->Delete(DosToPakName("maps/e1m2.bsp")), pakOk);
  EXPECT_EQ(pak->MemberBytes(), 13);
  // Until write-back the old directory still is the one on disk; the new one
  // will go behind the end, so the old one counts as unused already.
  EXPECT_EQ(pak->UnusedBytes(), 5 + 256);
  EXPECT_EQ(pak->DeleteIf([](const TPakEntry& entry) { return entry.Name[0] == 's'; }).Value, 1);
  Reopen();
  EXPECT_EQ(Names(), (std::vector<std::string>{"maps/e1m1.bsp", "readme"}));
  EXPECT_EQ(pak->UnusedBytes(), 5 + 6 + 256);
  EXPECT_EQ(file->data.size(), 12 + 18 + 256 + 128u);

  EXPECT_EQ(pak->Delete(DosToPakName("nothing")), pakNotFound);
  EXPECT_EQ(pak->DeleteIf([](const TPakEntry&) { return false; }).Value, 0);
  EXPECT_FALSE(pak->Modified());
}

TEST_F(PakEditTest, DeletingANameAForeignArchiveHoldsTwiceRemovesBoth) {
  Open(LayOut({{"b", "first"}, {"a", "1"}, {"b", "second"}}));
  ASSERT_EQ(pak->Index().Count(), 3);
  EXPECT_EQ(pak->Delete(DosToPakName("b")), pakOk);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a"}));
  EXPECT_EQ(pak->MemberBytes(), 1);
  Reopen();
  EXPECT_EQ(pak->UnusedBytes(), 11 + 3 * 64);
}

TEST_F(PakEditTest, RenamesAreAllOrNone) {
  using TRenames = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* what;
    TRenames renames;
    TPakError error;
    std::vector<std::string> names;  // after the call
  };
  const std::vector<std::string> unchanged = {"maps/e1m1.bsp", "maps/e1m2.bsp", "readme",
                                              "sound/a.wav"};
  const Case cases[] = {
      {"one member",
       {{"readme", "docs/readme.txt"}},
       pakOk,
       {"docs/readme.txt", "maps/e1m1.bsp", "maps/e1m2.bsp", "sound/a.wav"}},
      {"a folder",
       {{"maps/e1m1.bsp", "levels/e1m1.bsp"}, {"maps/e1m2.bsp", "levels/e1m2.bsp"}},
       pakOk,
       {"levels/e1m1.bsp", "levels/e1m2.bsp", "readme", "sound/a.wav"}},
      {"two members swap names",
       {{"readme", "sound/a.wav"}, {"sound/a.wav", "readme"}},
       pakOk,
       unchanged},
      {"a name another member keeps", {{"readme", "sound/a.wav"}}, pakNameTaken, unchanged},
      {"one name given twice", {{"readme", "x"}, {"sound/a.wav", "x"}}, pakNameTaken, unchanged},
      {"a folder where one new name is taken",
       {{"maps/e1m1.bsp", "readme"}, {"maps/e1m2.bsp", "levels/e1m2.bsp"}},
       pakNameTaken,
       unchanged},
      {"a member that is not there", {{"readme", "a"}, {"nothing", "b"}}, pakNotFound, unchanged},
  };
  for (const Case& c : cases) {
    Open(LayOut(pieces));
    std::vector<std::pair<TPakName, TPakName>> renames;
    for (const auto& [from, to] : c.renames)
      renames.push_back({DosToPakName(from), DosToPakName(to)});
    EXPECT_EQ(pak->Rename(renames), c.error) << c.what;
    EXPECT_EQ(Names(), c.names) << c.what;
    EXPECT_EQ(pak->Modified(), c.error == pakOk) << c.what;
    Reopen();
    EXPECT_EQ(Names(), c.names) << c.what;
  }
  // A renamed member keeps its bytes.
  Open(LayOut(pieces));
  ASSERT_EQ(pak->Rename({{DosToPakName("readme"), DosToPakName("docs/readme")}}), pakOk);
  Reopen();
  TMemoryStream out;
  EXPECT_EQ(pak->Extract(DosToPakName("docs/readme"), out), pakOk);
  EXPECT_EQ(out.data, "cccc");
}

TEST_F(PakEditTest, AdditionsFillOnlyGapsTheDirectoryOnDiskDoesNotReferTo) {
  ASSERT_EQ(pak->Delete(DosToPakName("maps/e1m2.bsp")), pakOk);  // 5 bytes at 15
  Add("replaced", "55555");
  Add("readme", "new!");  // replaces the 4 bytes at 20
  // Both old places are still named by the directory on disk.
  EXPECT_GE(PositionOf("replaced"), 12 + 18 + 256);
  EXPECT_GE(PositionOf("readme"), 12 + 18 + 256);
  Reopen();
  // Now they are one gap of 9 bytes at 15, and the old directory at 30 is one
  // of 256, which the next directory (4 entries now) takes; the smallest gap
  // that fits wins, and the directory's is not one of them.
  Add("four", "4444");
  EXPECT_EQ(PositionOf("four"), 15);
  Add("two", "22");
  EXPECT_EQ(PositionOf("two"), 19);
  const auto end = static_cast<std::int32_t>(file->data.size());
  Add("large", std::string(200, 'L'));
  EXPECT_EQ(PositionOf("large"), end);
  Add("huge", std::string(300, 'H'));
  EXPECT_GE(PositionOf("huge"), static_cast<std::int32_t>(file->data.size()) - 300);
  Reopen();
  const std::pair<const char*, std::string> expected[] = {
      {"four", "4444"},         {"two", "22"},      {"large", std::string(200, 'L')},
      {"maps/e1m1.bsp", "aaa"}, {"readme", "new!"}, {"replaced", "55555"},
      {"sound/a.wav", "dddddd"}};
  for (const auto& [name, data] : expected) {
    TMemoryStream out;
    EXPECT_EQ(pak->Extract(DosToPakName(name), out), pakOk) << name;
    EXPECT_EQ(out.data, data) << name;
  }
}

TEST_F(PakEditTest, DataBehindTheLastByteInUseIsUnusedButAdditionsGoBehindIt) {
  Open(LayOut(pieces) + "TRAILER");
  EXPECT_EQ(pak->UnusedBytes(), 7);
  Add("x", "1234567");
  // The 7 bytes would fit the trailer exactly, yet the member starts at 293, behind it.
  EXPECT_EQ(PositionOf("x"), 12 + 18 + 256 + 7);
}

// An archive stream that checks after every write and cut that the file is a
// valid archive holding the members before the edit or those after it.
class TEditCheckedStream : public TCheckingStream {
 public:
  TEditCheckedStream(std::string bytes, const TMembers& before, const TMembers& after)
      : TCheckingStream(std::move(bytes)), before_(before), after_(after) {}
  std::string firstProblem;

 private:
  void Check() override {
    if (!firstProblem.empty() || ArchiveProblem(data, before_).empty()) return;
    const std::string problem = ArchiveProblem(data, after_);
    if (!problem.empty()) firstProblem = problem + " after write " + std::to_string(writes.size());
  }
  const TMembers& before_;
  const TMembers& after_;
};

// A new name that fills a gap lengthens the directory that ends the file:
// the new directory goes behind it with room, far enough that the two places
// hold the next one; a write of it that fails gives back every byte, so the
// file is as it was and a retry needs no more room than the first try.
TEST(PakEditsTest, ADirectoryGivenRoomThatFailsToBeWrittenLeavesTheFileAsItWas) {
  std::vector<TPiece> pieces = {Gap(200)};
  for (int i = 0; i < 100; ++i) pieces.push_back({"m" + std::to_string(i), std::string(100, 'a')});
  const std::string bytes = LayOut(pieces);
  const std::int64_t directory = 101 * 64;
  auto stream = std::make_unique<TMemoryStream>(bytes);
  TMemoryStream* file = stream.get();
  auto pak = TPakFile::Init(std::move(stream));
  ASSERT_TRUE(pak);
  TMemoryStream source(std::string(100, 'n'));
  ASSERT_EQ(pak->Add(DosToPakName("new"), &source), pakOk);
  ASSERT_EQ(file->data.size(), bytes.size()) << "the member fills the gap";
  const std::int64_t place = static_cast<std::int64_t>(bytes.size()) - 100 * 64;
  EXPECT_EQ(pak->DirectoryPlace(), place + DirectoryRoom(directory));
  file->capacity = bytes.size() + 100;
  EXPECT_EQ(pak->Flush(), pakWriteError);
  EXPECT_EQ(file->data, bytes.substr(0, 12) + file->data.substr(12, 200) + bytes.substr(212));
  file->capacity = SIZE_MAX;
  ASSERT_EQ(pak->Flush(), pakOk);
  TMembers members = MembersOf(pieces);
  members["new"] = std::string(100, 'n');
  EXPECT_EQ(ArchiveProblem(file->data, members), "");
  EXPECT_EQ(static_cast<std::int64_t>(file->data.size()),
            place + DirectoryRoom(directory) + directory);
}

// Each write-back puts the directory where the one before the directory on
// disk stood, and a directory that grows gets room to grow in: a hundred
// edits, each in a session of its own, grow an archive of 2,000 members by
// at most one directory and the members' bytes after every edit (and by the
// room a growing directory is given where the edits add names), with the
// file a valid archive at every write; and what another program left behind
// the directory stays. Behind such data the first added member has to go
// behind it, so the old directory's place stays behind as unused bytes
// there: one directory more.
TEST(PakEditsTest, AHundredEditsGrowTheArchiveByOneDirectoryAtMost) {
  constexpr int count = 2000;
  std::vector<TMember> members;
  for (int i = 0; i < count; ++i)
    members.push_back({"m" + std::to_string(i), std::string(100, 'a')});
  struct TKind {
    const char* name;
    int newNames;   // names each edit adds
    bool replaces;  // each edit gives a held name new bytes
    bool renames;
    bool deletes;
  };
  const std::vector<TKind> kinds = {{"replace", 0, true, false, false},
                                    {"rename", 0, false, true, false},
                                    {"delete", 0, false, false, true},
                                    {"add a name", 1, false, false, false},
                                    {"add ten names", 10, false, false, false}};
  for (const bool trailer : {false, true}) {
    for (const TKind& kind : kinds) {
      SCOPED_TRACE(std::string(kind.name) + (trailer ? ", data behind the directory" : ""));
      TMembers now;
      for (const TMember& member : members) now[member.name] = member.data;
      std::string bytes = BuildArchive(members) + (trailer ? "TRAILER" : "");
      const std::size_t start = bytes.size();
      std::int64_t added = 0;
      for (int e = 0; e < 100; ++e) {
        const std::string name = "m" + std::to_string(e);
        TMembers after = now;
        auto stream = std::make_unique<TEditCheckedStream>(bytes, now, after);
        TEditCheckedStream* file = stream.get();
        auto pak = TPakFile::Init(std::move(stream));
        ASSERT_TRUE(pak);
        const std::string data(100, static_cast<char>('b' + e % 20));
        if (kind.replaces) {
          after[name] = data;
          TMemoryStream source(data);
          ASSERT_EQ(pak->Add(DosToPakName(name), &source), pakOk);
          added += 100;
        } else if (kind.renames) {
          after["r" + std::to_string(e)] = after[name];
          after.erase(name);
          ASSERT_EQ(pak->Rename({{DosToPakName(name), DosToPakName("r" + std::to_string(e))}}),
                    pakOk);
        } else if (kind.deletes) {
          after.erase(name);
          ASSERT_EQ(pak->Delete(DosToPakName(name)), pakOk);
        } else {
          std::vector<TPakNewMember> adding;
          for (int n = 0; n < kind.newNames; ++n) {
            const std::string target = "n" + std::to_string(e * kind.newNames + n);
            after[target] = data;
            adding.push_back(
                {DosToPakName(target), reinterpret_cast<const unsigned char*>(data.data()), 100});
          }
          std::sort(adding.begin(), adding.end(),
                    [](const auto& a, const auto& b) { return a.Name < b.Name; });
          pak->AddMembers(adding);
          for (const TPakNewMember& member : adding) ASSERT_EQ(member.Outcome, pakOk);
          added += 100 * kind.newNames;
        }
        ASSERT_EQ(pak->Flush(), pakOk);
        ASSERT_EQ(file->firstProblem, "") << "edit " << e;
        bytes = file->data;
        now = after;
        const std::int64_t directory = std::int64_t{pak->Header().DirLength};
        const std::int64_t growth = static_cast<std::int64_t>(bytes.size() - start);
        // The new names' entries count as the members' bytes too. Behind
        // another program's data the first directory's place stays behind:
        // one directory more. Many names an edit outgrow the room, and each
        // place outgrown stays behind until members fill it: two more.
        std::int64_t bound = std::max<std::int64_t>(directory, count * 64) + added;
        if (kind.newNames > 0) {
          bound = DirectoryRoom(directory) + added + (directory - count * 64);
          if (trailer) bound += directory;
          if (kind.newNames > 1) bound += 2 * directory;
        }
        EXPECT_LE(growth, bound) << "edit " << e;
        if (trailer) {
          EXPECT_EQ(bytes.substr(start - 7, 7), "TRAILER") << "edit " << e;
        }
      }
      EXPECT_EQ(ArchiveProblem(bytes, now), "");
    }
  }
}

}  // namespace
