// The darkplaces profile against DarkPlaces itself: for crafted paks, the
// member that darkplaces-server executes is the one the profile says it reads
// (or none, where the profile says it skips the pak or finds no such name).
// Skipped where darkplaces-server is not installed.
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "pak/pak_fixtures.h"
#include "pak/pakerror.h"
#include "pak/pakfile.h"
#include "pak/pakverify.h"
#include "pak/verify_fixture.h"
#include "runtime/stream.h"

namespace {

// Each crafted pak is judged twice: RunDarkPlaces starts the real server on it and captures the
// console, while Predicted works out from the directory and the verifier's findings which entry's
// bytes should run. Every script that may run echoes its own mark, so the console shows which
// member was executed. The test then looks for the predicted mark, or for the engine's complaint
// about the file when nothing is predicted.
constexpr const char* darkplacesServer = "/usr/games/darkplaces-server";

// The console output of darkplaces-server on a game folder whose id1 holds
// only pak0.pak with these bytes, told to execute the file execName.
std::string RunDarkPlaces(const TempDir& dir, const std::string& pak, const std::string& execName) {
  // The previous case's pak must go before the next run; the home folder is kept, and creating it
  // again does no harm.
  std::filesystem::remove_all(dir.Path("game"));
  std::filesystem::create_directories(dir.Path("game/id1"));
  std::filesystem::create_directories(dir.Path("home"));
  WriteFileBytes(dir.Path("game/id1/pak0.pak"), pak);
  // Paths and execName stand in single quotes for the shell, so they must contain none. Both
  // output streams are merged, input is empty so that nothing waits for a terminal, and +quit ends
  // the server, which lets the read loop reach its end.
  const std::string command = "HOME='" + dir.Path("home") + "' " + darkplacesServer +
                              " -basedir '" + dir.Path("game") + "' -nohome +exec '" + execName +
                              "' +quit 2>&1 </dev/null";
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      output.append(buffer, n);
    ::pclose(pipe);
  }
  return output;
}

// What the profile says the reader executes for execName: the bytes of the
// entry it finds, or none.
std::optional<std::string> Predicted(const std::string& pak, const std::string& execName,
                                     const TEngineProfile& profile) {
  TMemoryStream stream(pak);
  TPakDirectory directory;
  // An unreadable directory counts as a pak from which nothing runs.
  if (ReadPakDirectory(stream, directory) != pakOk) return std::nullopt;
  const TVerified report = Verified(directory, profile);
  for (const TKeptFinding& finding : report.Findings) {
    // A directory remainder rules out the whole pak only when the profile rates it an error.
    const bool skipsPak = finding.Kind == TFindingKind::TooManyMembers ||
                          (finding.Kind == TFindingKind::DirectoryRemainder &&
                           finding.Severity == TFindingSeverity::Error);
    if (skipsPak) return std::nullopt;
  }
  int found = -1;
  for (int i = 0; i < static_cast<int>(directory.Entries.size()); ++i) {
    const TPakEntry& entry = directory.Entries[static_cast<std::size_t>(i)];
    // Only the stored name goes through NameAsRead. Where the profile cuts a name of 56 bytes to
    // 55, asking for the 55 finds it and asking for all 56 does not.
    if (ComparedName(NameAsRead(entry, profile), profile) != ComparedName(execName, profile))
      continue;
    found = i;
    // The first match in directory order need not be the one read: if a SameName finding lists it
    // in Entries, the finding's Other takes its place. That settles the whole group, so the search
    // stops here.
    for (const TKeptFinding& finding : report.Findings)
      if (finding.Kind == TFindingKind::SameName &&
          std::find(finding.Entries.begin(), finding.Entries.end(), i) != finding.Entries.end())
        found = finding.Other;
    break;
  }
  if (found < 0) return std::nullopt;
  const TPakEntry& entry = directory.Entries[static_cast<std::size_t>(found)];
  return pak.substr(static_cast<std::size_t>(entry.Position),
                    static_cast<std::size_t>(entry.Length));
}

// The test cuts the mark back out by this layout: five characters in front, a newline behind.
std::string Echo(const std::string& mark) { return "echo " + mark + "\n"; }

// An archive as this program writes it: the members added in turn.
std::string Written(const std::vector<TMember>& members) {
  auto stream = std::make_unique<TMemoryStream>();
  // The pak owns the stream after Init, so this pointer is good only while pak lives; the return
  // copies the bytes before that ends.
  TMemoryStream* file = stream.get();
  auto pak = TPakFile::Init(std::move(stream));
  for (const TMember& member : members) {
    TMemoryStream source(member.data);
    EXPECT_EQ(pak->Add(DosToPakName(member.name), &source), pakOk);
  }
  EXPECT_EQ(pak->Flush(), pakOk);
  return file->data;
}

}  // namespace

TEST(EnginePeerTest, DarkPlacesReadsWhatItsProfileSays) {
  if (!std::filesystem::exists(darkplacesServer))
    GTEST_SKIP() << darkplacesServer << " is not installed";
  const TEngineProfile& profile = *FindEngineProfile("darkplaces");
  // 52 + 4 = 56 bytes fill the name field, leaving no room for a NUL.
  const std::string n56 = std::string(52, 'a') + ".cfg";
  std::string remainder = BuildArchive({{"a.cfg", Echo("MARK-A")}});
  // Bytes 8 to 11 of the header hold the directory length. One entry takes 64, so 74 leaves a
  // remainder of 10, and the zeros appended next make the file long enough for it.
  remainder.replace(8, 4, Int32Bytes(64 + 10));
  remainder += std::string(10, '\0');
  const auto many = [](int count) {
    std::vector<TMember> members{{"a.cfg", Echo("MARK-MANY")}};
    for (int i = 1; i < count; ++i) members.push_back({"f" + std::to_string(i), ""});
    return BuildArchive(members);
  };
  // A script of 64 KiB or more, which goes on a 4 KiB block, and one packed
  // behind it.
  std::string filler;
  while (filler.size() < 70000) filler += "// filler\n";
  // Written is used because TPakFile itself must place these members: x.txt ends at 13, a.cfg (18
  // + 70,000 bytes) moves up to 4096, and b.cfg follows at 74114.
  const std::string aligned = Written(
      {{"x.txt", "x"}, {"a.cfg", Echo("MARK-ALIGNED") + filler}, {"b.cfg", Echo("MARK-B")}});
  struct Case {
    const char* what;
    std::string pak;
    std::string execName;
  };
  const std::vector<Case> cases{
      {"plain", BuildArchive({{"a.cfg", Echo("MARK-A")}}), "a.cfg"},
      {"upper case", BuildArchive({{"A.CFG", Echo("MARK-UPPER")}}), "a.cfg"},
      {"equal names, bisection hits the second",
       BuildArchive({{"gfx/pop.lmp", "p"},
                     {"gfx.wad", "w"},
                     {"a.cfg", Echo("MARK-1")},
                     {"a.cfg", Echo("MARK-2")}}),
       "a.cfg"},
      {"equal names, bisection hits the first",
       BuildArchive(
           {{"a.cfg", Echo("MARK-1")}, {"a.cfg", Echo("MARK-2")}, {"b", ""}, {"c", ""}, {"d", ""}}),
       "a.cfg"},
      {"56 bytes read as 55", BuildArchive({{n56, Echo("MARK-56")}}), n56.substr(0, 55)},
      {"56 bytes not read whole", BuildArchive({{n56, Echo("MARK-56")}}), n56},
      {"names equal once cut",
       BuildArchive({{"x", ""}, {n56, Echo("MARK-X")}, {n56.substr(0, 55) + "h", Echo("MARK-Y")}}),
       n56.substr(0, 55)},
      {"directory length not a multiple of 64", remainder, "a.cfg"},
      {"65,536 members", many(65536), "a.cfg"},
      {"65,537 members", many(65537), "a.cfg"},
      {"a member on a 4 KiB block", aligned, "a.cfg"},
      {"a member behind one on a block", aligned, "b.cfg"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string output = RunDarkPlaces(dir, c.pak, c.execName);
    // The game folder has no quake.rc, so this message proves that the engine got as far as
    // running scripts. An empty output, as after a failed popen, stops the test here.
    ASSERT_NE(output.find("couldn't exec quake.rc"), std::string::npos)
        << "the engine did not start:\n"
        << output;
    const std::optional<std::string> predicted = Predicted(c.pak, c.execName, profile);
    if (predicted) {
      // For "echo MARK-1\n" the newline is at 11, so 11 - 5 = 6 characters are taken: MARK-1.
      // Filler behind the first line is left out.
      const std::string mark = predicted->substr(5, predicted->find('\n') - 5);
      // The space behind the mark keeps MARK-A from matching inside MARK-ALIGNED.
      EXPECT_NE(output.find(mark + " "), std::string::npos) << "expected " << mark << " in:\n"
                                                            << output;
    } else {
      EXPECT_NE(output.find("couldn't exec " + c.execName), std::string::npos) << output;
    }
  }
}
