// VerifyDirectory on directories built in memory: each finding, each profile,
// and the choices the readers make, as QuakeSpasm, DarkPlaces and Yamagi Quake II
// were seen to make them.
#include "pak/pakverify.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "pak/pakerror.h"
#include "pak_fixtures.h"
#include "verify_fixture.h"

namespace {

// Builds an entry as a packing program would store it. No NUL is added: a name of 55 bytes or
// fewer ends at the untouched bytes behind it, while one of 56 fills the whole field.
TPakEntry Entry(const std::string& name, std::int32_t position, std::int32_t length) {
  TPakEntry entry;
  // The copy stops at the field's 56 bytes, so a longer name loses its tail instead of running
  // over Position and Length.
  std::copy_n(name.begin(), std::min(name.size(), pakNameSize), entry.Name.begin());
  entry.Position = position;
  entry.Length = length;
  return entry;
}

// A directory whose members' data and directory fill the file without gaps:
// data of the given lengths from offset 12 on, one entry each, the directory last.
TPakDirectory Packed(const std::vector<std::pair<std::string, std::int32_t>>& members) {
  // One member "a" of length 1 gets position 12; the directory then starts at 13, is 64 bytes
  // long, and the file ends at 77. Tests that expect fixed numbers in a text rely on this layout.
  TPakDirectory directory;
  std::int32_t at = static_cast<std::int32_t>(pakHeaderSize);
  for (const auto& [name, length] : members) {
    directory.Entries.push_back(Entry(name, at, length));
    at += length;
  }
  directory.Header.DirOffset = at;
  directory.Header.DirLength = static_cast<std::int32_t>(members.size() * pakEntrySize);
  // The sum is made in 64 bits, as FileSize is, so a large offset plus the directory length cannot
  // overflow 32 bits.
  directory.FileSize = std::int64_t{at} + directory.Header.DirLength;
  return directory;
}

// One byte each keeps the members apart and inside the file, so a finding can only come from the
// names or their number. Equal names stay separate entries, in the order given.
TPakDirectory Named(const std::vector<std::string>& names) {
  std::vector<std::pair<std::string, std::int32_t>> members;
  for (const std::string& name : names) members.emplace_back(name, 1);
  return Packed(members);
}

// The name must match a profile exactly, since the result is dereferenced to give the reference.
const TEngineProfile& Profile(std::string_view name) {
  const TEngineProfile* profile = FindEngineProfile(name);
  EXPECT_NE(profile, nullptr) << name;
  return *profile;
}

// Comparing the whole list, rather than searching it, checks wording, order and the absence of
// further findings at once.
std::vector<std::string> Texts(const TPakDirectory& directory, const TEngineProfile& profile) {
  std::vector<std::string> texts;
  for (const TKeptFinding& finding : Verified(directory, profile).Findings)
    texts.push_back(finding.Text);
  return texts;
}

// Looks at the kind only, so a test that uses it does not depend on the wording, the severity or
// how often the kind occurs.
bool Has(const TVerified& report, TFindingKind kind) {
  return std::any_of(report.Findings.begin(), report.Findings.end(),
                     [&](const TKeptFinding& f) { return f.Kind == kind; });
}

}  // namespace

TEST(EngineProfileTest, NamesAndDefault) {
  // The front profile matters beyond its place in the list: the truncation test below takes it as
  // the reader to check for.
  EXPECT_EQ(EngineProfiles().front().Name, "quake");
  EXPECT_EQ(EngineProfileNames(), "quake, quake2, darkplaces");
  EXPECT_EQ(FindEngineProfile("quake3"), nullptr);
  // The lookup counts case, unlike the way some of the readers compare member names.
  EXPECT_EQ(FindEngineProfile("QUAKE"), nullptr);
}

TEST(VerifyTest, ACleanArchiveHasNoFindings) {
  for (const TEngineProfile& profile : EngineProfiles()) {
    // Lower-case names with '/' in two different places at the root: nothing here may trip the
    // upper-case, separator or single-folder warnings of any profile.
    const TPakDirectory directory = Named({"maps/e1m1.bsp", "progs.dat"});
    const TVerified report = Verified(directory, profile);
    EXPECT_TRUE(report.Findings.empty()) << profile.Name;
    // The size is taken from the directory; here it is 12 + 2 + 2 * 64 = 142 bytes.
    EXPECT_EQ(VerifySummaryText("g.pak", {report.Errors, report.Warnings}, directory, profile),
              "Verified g.pak for " + std::string(profile.Name) +
                  ": 0 errors, 0 warnings, 2 members, a file of " +
                  std::to_string(directory.FileSize) + " bytes");
  }
}

TEST(VerifyTest, MemberCountAtTheLimitPassesAndOneOverIsAnError) {
  for (const TEngineProfile& profile : EngineProfiles()) {
    // The limit itself must pass, which pins the comparison as "greater than" and not "greater or
    // equal".
    for (const std::int64_t count : {profile.MaxMembers, profile.MaxMembers + 1}) {
      std::vector<std::pair<std::string, std::int32_t>> members;
      // Distinct names and empty members leave the count as the only thing that can be wrong,
      // however large the limit is.
      for (std::int64_t i = 0; i < count; ++i) members.emplace_back("f" + std::to_string(i), 0);
      const TPakDirectory directory = Packed(members);
      const TVerified report = Verified(directory, profile);
      EXPECT_EQ(Has(report, TFindingKind::TooManyMembers), count > profile.MaxMembers)
          << profile.Name << " " << count;
      // The excess is reported once for the archive, not once for each member over the limit.
      EXPECT_EQ(report.Errors, count > profile.MaxMembers ? 1 : 0) << profile.Name << " " << count;
    }
  }
  // All 2049 names are empty, yet front() is still the count: errors come before warnings, and the
  // archive's own errors before those of its entries.
  const TPakDirectory over =
      Packed(std::vector<std::pair<std::string, std::int32_t>>(2049, {"", 0}));
  EXPECT_EQ(Verified(over, Profile("quake")).Findings.front().Text,
            "Error : 2049 members; QuakeSpasm reads at most 2048 and stops with a fatal error");
}

TEST(VerifyTest, NamesOf55FitAndNamesOf56Or57AreReadThreeWays) {
  // 55 characters leave room for one NUL in the 56-byte field; 52 letters and ".cfg" fill it to
  // the last byte.
  const std::string n55(55, 'a');
  const std::string n56 = std::string(52, 'a') + ".cfg";
  for (const TEngineProfile& profile : EngineProfiles()) {
    EXPECT_FALSE(Has(Verified(Named({n55}), profile), TFindingKind::NameWithoutNul))
        << profile.Name;
    // A 57-character name given to the program is stored as its first 56.
    for (const std::string& name : {n56, n56 + "x"}) {
      // The 57-character name loses its "x" in Entry, so both rounds of the loop check the same
      // stored bytes.
      const TPakDirectory directory = Named({name});
      const TVerified report = Verified(directory, profile);
      EXPECT_TRUE(Has(report, TFindingKind::NameWithoutNul)) << profile.Name << " " << name.size();
      EXPECT_EQ(report.Errors, 1);
    }
  }
  // QuakeSpasm copies the field as a C string: the position bytes follow, up to a NUL.
  TPakEntry runsOn = Entry(n56, 0x0102030C, 5);
  // The numbers are stored little-endian: position 0x0102030C gives the bytes 0C 03 02 01, and
  // length 5 gives 05 00 00 00. The name therefore runs through the whole position and one byte of
  // the length before it meets a NUL.
  EXPECT_EQ(NameAsRead(runsOn, Profile("quake")), n56 + "\x0c\x03\x02\x01\x05");
  // 512 is 0x200, so the first position byte is already the NUL and the name comes out whole. How
  // such a name is read depends on where its data lies.
  EXPECT_EQ(NameAsRead(Entry(n56, 512, 13), Profile("quake")), n56);  // position bytes 00 02
  EXPECT_EQ(NameAsRead(runsOn, Profile("quake2")), n56 + "\x0c\x03\x02\x01\x05");
  // This reader keeps the last byte of its copy for the NUL, so the position never shows but the
  // 56th character is lost.
  EXPECT_EQ(NameAsRead(runsOn, Profile("darkplaces")), n56.substr(0, 55));
  const TPakDirectory directory = Named({n56});
  EXPECT_EQ(Texts(directory, Profile("darkplaces")),
            std::vector<std::string>{"Error : " + n56 +
                                     ": 56 bytes without a NUL; DarkPlaces cuts it to " +
                                     n56.substr(0, 55)});
}

TEST(VerifyTest, EntriesAReaderCannotTellApartAndTheOneItFinds) {
  struct Case {
    const char* profile;
    std::vector<std::string> names;
    bool error;
    // Counted from 0 in the list of names; -1 stands where no finding is expected, and is then not
    // compared.
    int found;  // the entry the reader finds
  };
  const std::string n56 = std::string(52, 'a') + ".cfg";
  // Differs from n56 in its last character alone, which is the one a cut to 55 drops.
  const std::string twin56 = std::string(52, 'a') + ".cfh";
  // The bisection can be followed by hand. Sorted, the first DarkPlaces case is a.cfg, a.cfg,
  // gfx.wad, gfx/pop.lmp ('.' sorts before '/'); the middle of 0 to 3, rounded down, is 1, the
  // second a.cfg, entry 3. In the five-name case the middle of 0 to 4 is "b", then the middle of 0
  // to 1 is 0, the first a.cfg. Adding or removing a name can thus change which twin is found.
  const std::vector<Case> cases{
      // The first one, by a walk in directory order.
      {"quake", {"x", "a.cfg", "a.cfg"}, true, 1},
      {"quake2", {"x", "a.cfg", "a.cfg"}, true, 1},
      // Bisection of the list sorted without case: with these four names
      // DarkPlaces finds the second a.cfg, as it did when run on this pak.
      {"darkplaces", {"gfx/pop.lmp", "gfx.wad", "a.cfg", "a.cfg"}, true, 3},
      {"darkplaces", {"a.cfg", "a.cfg", "b", "c", "d"}, true, 0},
      // Case twins are two names only where case counts.
      {"quake", {"a.cfg", "A.CFG"}, false, -1},
      {"quake2", {"a.cfg", "A.CFG"}, true, 0},
      {"darkplaces", {"a.cfg", "A.CFG"}, true, 0},
      // Names that differ in the 56th byte only: one name once cut to 55.
      {"darkplaces", {"gfx/pop.lmp", "gfx.wad", n56, twin56}, true, 3},
      {"quake", {n56, twin56}, false, -1},
  };
  for (const Case& c : cases) {
    const TVerified report = Verified(Named(c.names), Profile(c.profile));
    const auto same =
        std::find_if(report.Findings.begin(), report.Findings.end(),
                     [](const TKeptFinding& f) { return f.Kind == TFindingKind::SameName; });
    // An ASSERT, because the next check reads through the iterator, which must not be the end when
    // a finding was expected.
    ASSERT_EQ(same != report.Findings.end(), c.error) << c.profile << " " << c.names[0];
    if (c.error) {
      EXPECT_EQ(same->Other, c.found) << c.profile << " " << c.names[0];
    }
  }
  // Other counts entries from 0, but the text counts from 1: indexes 0 and 2 are written as 1 and
  // 3. The group takes the name of its first entry, "a.cfg".
  const TPakDirectory directory = Named({"a.cfg", "x", "A.cfg"});
  EXPECT_EQ(Texts(directory, Profile("quake2")),
            std::vector<std::string>{"Error : 2 entries (1, 3) that Yamagi Quake II reads as a.cfg "
                                     "(case ignored); it finds entry 1"});
}

TEST(VerifyTest, MembersOutsideTheFileOrOverlapping) {
  // Packed would lay the members out cleanly, so the positions are set by hand. With the header at
  // 0 to 12 and "inside" at 12 to 22, "header" at 4 to 14 shares bytes with both, and
  // "ondirectory" at 25 to 35 runs five bytes into the directory at 30. The two empty members lie
  // outside the file but hold no bytes, so they bring no error.
  TPakDirectory directory;
  directory.Entries = {Entry("inside", 12, 10),  Entry("pastend", 20, 5000),
                       Entry("neglen", 12, -1),  Entry("negpos", -4, 2),
                       Entry("empty", 99999, 0), Entry("emptyneg", -1, 0),
                       Entry("header", 4, 10),   Entry("overlap", 15, 4),
                       Entry("same", 15, 4),     Entry("ondirectory", 25, 10)};
  directory.Header.DirOffset = 30;
  directory.Header.DirLength = static_cast<std::int32_t>(directory.Entries.size() * pakEntrySize);
  // Ten entries of 64 bytes behind offset 30 make the 670 bytes that the texts name.
  directory.FileSize = 30 + directory.Header.DirLength;
  const std::vector<std::string> texts = Texts(directory, Profile("quake"));
  // Errors come before warnings, so the first Errors texts are exactly the errors; warnings about
  // the same archive are left out of the comparison.
  const std::vector<std::string> errors(
      texts.begin(), texts.begin() + Verified(directory, Profile("quake")).Errors);
  // Of two overlapping members the one that starts later is reported, which is why "inside" is
  // named and not "header". "same" covers the same bytes as "overlap", yet is reported against
  // "inside", whose end at 22 lies farther on. "pastend" gets one finding, though its position 20
  // is within "inside" too.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "Error : inside overlaps header",
                        "Error : pastend: 5000 bytes at 20 lie outside the file of 670 bytes",
                        "Error : neglen: -1 bytes at 12, a negative length",
                        "Error : negpos: 2 bytes at -4 lie outside the file of 670 bytes",
                        "Error : header overlaps the header",
                        "Error : overlap overlaps inside",
                        "Error : same overlaps inside",
                        "Error : ondirectory overlaps the directory",
                    }));
}

TEST(VerifyTest, TheDirectoryItself) {
  TPakDirectory outside = Named({"a"});
  // The directory now starts where the file ends, at 77. The entries are cleared to match what
  // ReadPakDirectory leaves for a directory outside the file.
  outside.Header.DirOffset = static_cast<std::int32_t>(outside.FileSize);
  outside.Entries.clear();
  TPakDirectory remainder = Named({"a"});
  // The file grows with the directory, which so stays inside it; only the remainder is left to
  // find: 74 = 64 + 10.
  remainder.Header.DirLength += 10;
  remainder.FileSize += 10;
  // A bare 12-byte header with a directory of length 0.
  TPakDirectory empty = Packed({});
  struct Case {
    const TPakDirectory* directory;
    const char* profile;
    std::vector<std::string> texts;
  };
  // The same defect is weighed by what each reader does with it: a remainder is an error where the
  // pak is skipped and a warning where the rest still loads. An unreachable directory is not
  // reported as having no members as well.
  const std::vector<Case> cases{
      {&outside,
       "quake",
       {"Error : the directory (64 bytes at 77) lies outside the file of 77 bytes"}},
      {&remainder,
       "darkplaces",
       {"Error : the directory length 74 is not a multiple of 64; DarkPlaces skips the pak"}},
      {&remainder,
       "quake",
       {"Warning : the directory length 74 is not a multiple of 64; QuakeSpasm ignores the last 10 "
        "bytes"}},
      {&empty, "quake", {"Error : no members; QuakeSpasm skips an empty pak"}},
      {&empty,
       "quake2",
       {"Error : no members; Yamagi Quake II stops with a fatal error on an empty pak"}},
      {&empty, "darkplaces", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Texts(*c.directory, Profile(c.profile)), c.texts) << c.profile;
}

TEST(VerifyTest, NamesThatAreLegalButFragile) {
  TPakDirectory directory = Named({"Maps/E1M1.bsp", "maps\\e1m2.bsp", "/abs", "a//b", "./a", "..",
                                   "caf\xc3\xa9", "tab\there", ""});
  // An empty member at 12 shares no byte with the first one, so the stray byte in its name is its
  // only oddity.
  directory.Entries.push_back(Entry("junk", 12, 0));
  // "junk" takes bytes 0 to 3 and its NUL byte 4; a reader that stops at the NUL never sees byte
  // 10.
  directory.Entries.back().Name[10] = 'x';  // after the NUL that ends "junk"
  // Length and file size must grow with the entry added by hand, or the header would no longer fit
  // the entries.
  directory.Header.DirLength += static_cast<std::int32_t>(pakEntrySize);
  directory.FileSize += pakEntrySize;
  // One warning for each entry, in directory order. An entry without a name is called by its
  // number, counted from 1.
  EXPECT_EQ(Texts(directory, Profile("quake")),
            (std::vector<std::string>{
                "Warning : Maps/E1M1.bsp has upper-case letters; QuakeSpasm on Linux compares "
                "names exactly",
                "Warning : maps\\e1m2.bsp holds a backslash; engines look names up with '/'",
                "Warning : /abs has a leading '/', or a '.', '..' or empty component",
                "Warning : a//b has a leading '/', or a '.', '..' or empty component",
                "Warning : ./a has a leading '/', or a '.', '..' or empty component",
                "Warning : .. has a leading '/', or a '.', '..' or empty component",
                "Warning : caf\xc3\xa9 has characters outside printable ASCII",
                "Warning : tab\there has characters outside printable ASCII",
                "Warning : entry 9 has an empty name",
                "Warning : junk has bytes after its NUL",
            }));
  // Where names are compared without case, upper case is no risk.
  EXPECT_FALSE(Has(Verified(directory, Profile("quake2")), TFindingKind::UpperCase));
}

TEST(VerifyTest, UnusedBytesAndSizeNearTheLimit) {
  TPakDirectory directory = Named({"a", "b"});
  // Before the change a is at 12, b at 13 and the directory at 14. Moving b to 12 frees byte 13.
  directory.Entries[1].Position = 12;  // b shares a's byte, its own byte is unused
  directory.FileSize += 100;           // and 100 more behind the directory
  // An empty member at the freed byte uses nothing, so byte 13 still counts as unused: 1 + 100 =
  // 101.
  directory.Entries.push_back(Entry("c", 13, 0));
  const TVerified report = Verified(directory, Profile("quake"));
  EXPECT_EQ(UnusedBytes(directory), 101);
  EXPECT_EQ(Texts(directory, Profile("quake")).back(), "Warning : 101 unused bytes");
  TPakDirectory large = Named({"a"});
  large.FileSize = 0x7FFFFFFF;
  // The directory ends exactly at the end of the file, so the size is what is tested and not a
  // directory out of bounds.
  large.Header.DirOffset = 0x7FFFFFFF - 64;
  EXPECT_TRUE(Has(Verified(large, Profile("quake")), TFindingKind::NearSizeLimit));
  EXPECT_FALSE(Has(Verified(Named({"a"}), Profile("quake")), TFindingKind::NearSizeLimit));
  EXPECT_EQ(report.Errors, 1);  // b overlaps a
}

// A mod folder packed under its own name: the engine looks for maps/e1m1.bsp
// and finds nothing of mymod/maps/e1m1.bsp.
TEST(VerifyTest, EveryMemberUnderOneFolderNoEngineReadsIsAWarning) {
  struct TCase {
    std::vector<std::string> Names;
    bool Warned;
  };
  // The warning needs every member under one and the same first folder, and that folder must not
  // be one read at the root. A single member is enough, and a single file at the root is enough to
  // prevent it.
  const std::vector<TCase> cases{
      {{"mymod/maps/e1m1.bsp", "mymod/progs.dat"}, true},
      {{"mymod/progs.dat"}, true},
      {{"maps/e1m1.bsp", "maps/e1m2.bsp"}, false},  // maps is read at the root
      {{"Sound/a.wav"}, false},                     // whatever its case
      {{"mymod/maps/e1m1.bsp", "progs.dat"}, false},
      {{"mymod/a", "other/b"}, false},
      {{"readme.txt"}, false},
  };
  for (const TCase& c : cases) {
    for (const TEngineProfile& profile : EngineProfiles())
      EXPECT_EQ(Has(Verified(Named(c.Names), profile), TFindingKind::UnderOneFolder), c.Warned)
          << c.Names[0] << " for " << profile.Name;
  }
  // The names are lower case, so QuakeSpasm's upper-case warning does not join the one expected.
  EXPECT_EQ(Texts(Named(cases[0].Names), Profile("quake")),
            std::vector<std::string>{"Warning : every member is under mymod/: engines look for "
                                     "maps/, progs/, sound/ ... at the root"});
}

TEST(PakDirectoryTest, ReadsEveryEntryInFileOrderWithoutChangingTheFile) {
  // Header to 12, data "ab" at 12 and 13, then three entries from 14 on, 192 bytes. The name "b"
  // occurs twice, and the second one overlaps "a": reading keeps both and leaves judging to
  // VerifyDirectory.
  const std::string bytes = HeaderBytes("PACK", 14, 192) + "ab" + EntryBytes("b", 12, 1) +
                            EntryBytes("a", 13, 1) + EntryBytes("b", 12, 2);
  TMemoryStream stream(bytes);
  TPakDirectory directory;
  ASSERT_EQ(ReadPakDirectory(stream, directory), pakOk);
  ASSERT_EQ(directory.Entries.size(), 3u);
  EXPECT_EQ(NameText(directory.Entries[0].Name), "b");
  // Length 2 tells the second "b" from the first, so neither order nor duplicates were lost.
  EXPECT_EQ(directory.Entries[2].Length, 2);
  EXPECT_EQ(directory.FileSize, static_cast<std::int64_t>(bytes.size()));
  EXPECT_TRUE(stream.writes.empty());
  TMemoryStream notPak(HeaderBytes("pack", 12, 0));
  EXPECT_EQ(ReadPakDirectory(notPak, directory), pakInvalid);
  // A header that points outside its file still reads as pakOk, so that the verifier can report
  // it. The three entries of the first read must not survive in the reused directory.
  TMemoryStream pointsOutside(HeaderBytes("PACK", 12, 64));
  ASSERT_EQ(ReadPakDirectory(pointsOutside, directory), pakOk);
  EXPECT_TRUE(directory.Entries.empty());
  EXPECT_FALSE(directory.DirectoryInsideFile());
}

TEST(PakDirectoryTest, EveryTruncationReadsCleanlyAndVerifies) {
  const std::string bytes = BuildArchive({{"A/B.TXT", "hello"}, {"C", "world!"}});
  // The loop includes the full length, the one cut that must verify without errors.
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    TMemoryStream stream(bytes.substr(0, cut));
    TPakDirectory directory;
    if (const TPakError read = ReadPakDirectory(stream, directory); read != pakOk) {
      // A cut either makes the file no pak at all or leaves a directory the verifier finds wrong;
      // another error code would mean a short file was taken for a failed read.
      EXPECT_EQ(read, pakInvalid) << cut;
      continue;
    }
    const TVerified report = Verified(directory, EngineProfiles().front());
    // Errors are counted, not findings, since the upper-case names bring warnings under this
    // profile even when the file is whole.
    EXPECT_EQ(report.Errors > 0, cut < bytes.size()) << cut;
  }
}

// Each finding is handed over as it is found, yet in the order of a whole
// report: errors, then warnings, the archive's own first, then entry by entry.
// Here the members are stored out of the order of their positions, and the
// three readers see different groups of equal names.
TEST(VerifyTest, FindingsOfManyKindsInOneArchiveComeInTheOrderOfAReport) {
  const std::vector<std::string> entries{EntryBytes("maps/b.bsp", 200, 50),
                                         EntryBytes("Maps/A.bsp", 12, 10),
                                         EntryBytes("a.cfg", 15, 5),
                                         EntryBytes("a.cfg", 5000, 10),
                                         EntryBytes("", 4, 4),
                                         EntryBytes(std::string(56, 'n'), 100, 10),
                                         EntryBytes("x\\y", 120, 5),
                                         EntryBytes("ondir", 390, 20),
                                         EntryBytes("A.CFG", 16, 2),
                                         EntryBytes(std::string("junk\0x", 6), 130, 3),
                                         EntryBytes("a/../b", 140, 0)};
  // Eleven entries from offset 400 on take 704 bytes; with the 20 behind them the file has the
  // 1124 bytes named below.
  std::string bytes = HeaderBytes("PACK", 400, static_cast<std::int32_t>(entries.size() * 64));
  // The resize keeps the 12 header bytes and fills the data area, so that the entries land at the
  // offset the header gives.
  bytes.resize(400, 'z');
  for (const std::string& entry : entries) bytes += entry;
  // These 20 bytes belong to nothing. With the 300 that no member covers between 12 and 400 they
  // make the 320 unused bytes.
  bytes += std::string(20, '\0');
  TMemoryStream stream(bytes);
  TPakDirectory directory;
  ASSERT_EQ(ReadPakDirectory(stream, directory), pakOk);
  const std::string n56(56, 'n');
  const auto errors = [&](const std::string& engine, const std::string& twins,
                          const std::string& long56) {
    // Entry 3 comes twice, first for its overlap and then for its twins: a group is reported once,
    // at its first entry. The unused bytes concern the archive and so precede the warnings of the
    // entries.
    return std::vector<std::string>{
        "Error : a.cfg overlaps Maps/A.bsp",
        "Error : " + twins,
        "Error : a.cfg: 10 bytes at 5000 lie outside the file of 1124 bytes",
        "Error : entry 5 overlaps the header",
        "Error : " + n56 + ": 56 bytes without a NUL; " + engine + long56,
        "Error : ondir overlaps the directory",
        "Error : A.CFG overlaps Maps/A.bsp",
        "Warning : 320 unused bytes"};
  };
  const std::vector<std::string> nameWarnings{
      "Warning : entry 5 has an empty name",
      "Warning : x\\y holds a backslash; engines look names up with '/'",
      "Warning : junk has bytes after its NUL",
      "Warning : a/../b has a leading '/', or a '.', '..' or empty component"};
  // With case counted, A.CFG is no twin, so the group has two entries. The long name's position is
  // 100, stored as 64 00 00 00, which reads as "d" and then a NUL.
  std::vector<std::string> quake =
      errors("QuakeSpasm", "2 entries (3, 4) that QuakeSpasm reads as a.cfg; it finds entry 3",
             " reads on into its position: " + n56 + "d");
  const std::string upper = " has upper-case letters; QuakeSpasm on Linux compares names exactly";
  // The upper-case warnings fall in between the others by entry number: 2, 5, 7, 9, 10, 11.
  quake.insert(quake.end(), {"Warning : Maps/A.bsp" + upper, nameWarnings[0], nameWarnings[1],
                             "Warning : A.CFG" + upper, nameWarnings[2], nameWarnings[3]});
  std::vector<std::string> quake2 =
      errors("Yamagi Quake II",
             "3 entries (3, 4, 9) that Yamagi Quake II reads as a.cfg (case ignored); it finds "
             "entry 3",
             " reads on into its position: " + n56 + "d");
  quake2.insert(quake2.end(), nameWarnings.begin(), nameWarnings.end());
  // Sorted without case, the eleven names have "junk" in the middle at 5; the lower half, 0 to 4,
  // has its middle at 2, the second a.cfg, which is entry 4.
  std::vector<std::string> darkplaces =
      errors("DarkPlaces",
             "3 entries (3, 4, 9) that DarkPlaces reads as a.cfg (case ignored); it finds entry 4",
             " cuts it to " + n56.substr(0, 55));
  darkplaces.insert(darkplaces.end(), nameWarnings.begin(), nameWarnings.end());
  const std::vector<std::pair<const char*, const std::vector<std::string>*>> cases{
      {"quake", &quake}, {"quake2", &quake2}, {"darkplaces", &darkplaces}};
  for (const auto& [profile, texts] : cases) {
    const TVerified verified = Verified(directory, Profile(profile));
    EXPECT_EQ(Texts(directory, Profile(profile)), *texts) << profile;
    // The profiles differ in how they word and group the errors, not in how many there are.
    EXPECT_EQ(verified.Errors, 7) << profile;
    EXPECT_EQ(verified.Warnings, static_cast<std::int64_t>(texts->size()) - 7) << profile;
  }
}

// The groups of equal names are found through a hash of the names: two names
// that share it stay two names.
TEST(VerifyTest, NamesThatShareAHashAreNotTakenForOneName) {
  // These two have the same 32-bit FNV-1a.
  const std::string a = "maps/m449599.bsp";
  const std::string b = "maps/m612382.bsp";
  // The two names are interleaved, so the groups must be told apart by comparing names and not by
  // where the entries stand.
  const TPakDirectory directory = Named({a, b, b, a, b, "other"});
  for (const char* profile : {"quake", "darkplaces"}) {
    const TEngineProfile& reader = Profile(profile);
    const std::string ignored = reader.IgnoresCase ? " (case ignored)" : "";
    // One finding for each group, in the order of the groups' first entries, with no entry of one
    // name listed under the other.
    EXPECT_EQ(
        Texts(directory, reader),
        (std::vector<std::string>{"Error : 2 entries (1, 4) that " + std::string(reader.Engine) +
                                      " reads as " + a + ignored + "; it finds entry 1",
                                  "Error : 3 entries (2, 3, 5) that " + std::string(reader.Engine) +
                                      " reads as " + b + ignored + "; it finds entry 2"}))
        << profile;
  }
}

// Whatever fails to allocate while the findings are handed over ends the
// check as not enough memory, with what was handed over counted.
TEST(VerifyTest, AFailedAllocationInTheReceiverIsNoMemory) {
  // Each upper-case name draws one warning for QuakeSpasm, so four findings are due and the third
  // is not the last.
  const TPakDirectory directory = Named({"A", "B", "C", "D"});
  int handed = 0;
  const TPakResult<TVerifyTotals> totals =
      VerifyDirectory(directory, Profile("quake"), [&handed](const TFinding&) {
        // Counted before the throw, so handed includes the call that fails.
        if (++handed == 3) throw std::bad_alloc();
      });
  EXPECT_EQ(totals.Error, pakNoMemory);
  // The finding whose call threw is not counted, since it was never taken over; handed at 3 shows
  // that the fourth was not offered afterwards.
  EXPECT_EQ(totals.Value.Warnings, 2);
  EXPECT_EQ(handed, 3);
}
