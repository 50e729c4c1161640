// pakrun's reading jobs on files: their lines and exit statuses.
#include "ops/archivejobs.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>

#include "ops/ops_fixture.h"

namespace {

// Runs the verify, list, diff and which jobs on paks written to disk and checks the returned
// status, the text in out and the failures in err. Both streams belong to the fixture and gather
// text from call to call, so a test that compares a whole stream must first empty it with str("")
// or count in what earlier calls wrote. The paks go by bare relative names, which the expected
// lines repeat. One verify case runs in a forked child, because it lowers a limit of its whole
// process, and hands its text back through a file.
class ArchiveJobsTest : public OpsTest {
 protected:
  std::ostringstream out;
  std::ostringstream err;
  // The expected lines say "for quake" and name QuakeSpasm, so these tests rely on that profile
  // being first in the list.
  const TEngineProfile& quake = EngineProfiles().front();
};

}  // namespace

TEST_F(ArchiveJobsTest, VerifyStatusFollowsErrorsAndWithStrictWarnings) {
  WriteFile("clean.pak", PakBytes({{"maps/e1m1.bsp", "abc"}}));
  WriteFile("warned.pak", PakBytes({{"Maps/E1M1.bsp", "abc"}}));
  WriteFile("twice.pak", PakBytes({{"a.cfg", "1"}, {"a.cfg", "2"}}));
  EXPECT_EQ(VerifyArchives({"clean.pak"}, quake, true, out, err), 0);
  // 79 bytes are a 12-byte header, 3 bytes of data and one 64-byte directory entry.
  EXPECT_EQ(out.str(),
            "Verified clean.pak for quake: 0 errors, 0 warnings, 1 member, a file of 79 bytes\n");
  EXPECT_EQ(VerifyArchives({"warned.pak"}, quake, false, out, err), 0);
  // The same pak passes without strict and fails with it, so its finding is a warning and not an
  // error.
  EXPECT_EQ(VerifyArchives({"warned.pak"}, quake, true, out, err), 1);
  out.str("");
  EXPECT_EQ(VerifyArchives({"twice.pak", "missing.pak"}, quake, false, out, err), 1);
  // 142 bytes are 12 of header, 2 of data and two 64-byte entries. Entries are numbered from 1 in
  // the message.
  EXPECT_EQ(out.str(),
            "Error : 2 entries (1, 2) that QuakeSpasm reads as a.cfg; it finds entry 1\n"
            "Verified twice.pak for quake: 1 error, 0 warnings, 2 members, a file of 142 bytes\n");
  // err was not emptied since the test began, so this also shows that clean.pak, warned.pak and
  // twice.pak put nothing there.
  EXPECT_EQ(err.str(), "Error : No such file or directory (missing.pak)\n");
  // A directory outside the file is a finding, not a refusal.
  WriteFile("cut.pak", PakBytes({{"a", "1"}}).substr(0, 40));
  // The whole pak has 12 + 1 + 64 = 77 bytes with its directory at 13. Cut to 40, it keeps a
  // header that promises 64 bytes of directory where 27 are left.
  out.str("");
  EXPECT_EQ(VerifyArchives({"cut.pak"}, quake, false, out, err), 1);
  EXPECT_EQ(out.str().substr(0, 22), "Error : the directory ");
}

// The sanitizers keep far more address space than the limit below leaves.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool addressSpaceCanBeLimited = false;
#else
constexpr bool addressSpaceCanBeLimited = true;
#endif

TEST_F(ArchiveJobsTest, VerifyWithoutRoomForItsChecksSaysNotEnoughMemory) {
  if (!addressSpaceCanBeLimited) GTEST_SKIP() << "the sanitizers' memory cannot be limited";
  // A sparse file whose directory names a million empty entries: 64 MB to
  // read, and 8 MB more for the check of equal names.
  constexpr std::int64_t entries = 1000000;
  const auto int32 = [](std::int64_t value) {
    std::string bytes(4, '\0');
    // Writes the lowest byte first, as pak numbers are stored: 64000000 (0x03D09000) becomes 00 90
    // D0 03.
    for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
  };
  // The header puts the directory at offset 12, right behind itself. Growing the file then fills
  // that range with zeros, which read as entries with empty names and zero lengths.
  WriteFile("big.pak", "PACK" + int32(12) + int32(entries * 64));
  std::filesystem::resize_file("big.pak", 12 + entries * 64);
  // The limit set below cannot be undone, so it must fall on a child. The child's copies of out
  // and err are lost to the parent, hence the "result" file.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(120);
    // Room for the directory and a little more, not for the check's arrays.
    std::size_t pages = 0;
    // The first number in statm is the size of the process's address space in pages.
    std::ifstream("/proc/self/statm") >> pages;
    // The limit counts what is already mapped, so the present size is the base. On top come
    // 64000000 bytes for the directory and 3145728 spare, less than the 8 MB the equal-name check
    // wants.
    const rlim_t room = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::getpagesize()) +
                        static_cast<rlim_t>(entries * 64) + (3 << 20);
    const rlimit limit{room, room};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(3);
    const int status = VerifyArchives({"big.pak"}, quake, false, out, err);
    // The temporary stream is closed at the end of this statement, which puts its text on disk. It
    // must be, since _exit flushes no buffers; _exit also keeps the child from running on into the
    // other tests.
    std::ofstream("result") << status << '\n' << out.str() << err.str();
    ::_exit(0);
  }
  int waited = 0;
  ASSERT_EQ(::waitpid(child, &waited, 0), child);
  // A child ended by the alarm or by a crash was stopped by a signal, so WIFEXITED is false for
  // it.
  ASSERT_TRUE(WIFEXITED(waited)) << "the check crashed or hung";
  ASSERT_EQ(WEXITSTATUS(waited), 0);
  std::ifstream result("result");
  std::stringstream lines;
  lines << result.rdbuf();
  // What was found before memory ran out stays written.
  EXPECT_EQ(lines.str(),
            "1\n"
            "Error : 1000000 members; QuakeSpasm reads at most 2048 and stops with a fatal error\n"
            "Error : not enough memory (big.pak)\n");
}

TEST_F(ArchiveJobsTest, ListingsOfSeveralArchives) {
  // The byte ff is not valid UTF-8 and cannot stand in JSON text as it is; name_hex gives the
  // stored bytes 78 ff 0a exactly.
  WriteFile("a.pak", PakBytes({{"x\xff\n", "hello"}}));
  WriteFile("b.pak", PakBytes({}));
  EXPECT_EQ(ListArchives({"a.pak", "b.pak"}, TListFormat::Json, out, err), 0);
  // The JSON listing is one object to a line, one line for each archive, so each line must parse
  // on its own.
  std::istringstream lines(out.str());
  std::string first;
  std::string second;
  std::getline(lines, first);
  std::getline(lines, second);
  const nlohmann::json a = nlohmann::json::parse(first);
  EXPECT_EQ(a["archive"], "a.pak");
  EXPECT_EQ(a["members"][0]["name_hex"], "78ff0a");
  EXPECT_EQ(a["members"][0]["sha256"],
            "2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824");
  EXPECT_EQ(nlohmann::json::parse(second)["totals"]["members"], 0);
  out.str("");
  // An archive that cannot be opened makes the status 1, but the one before it is still listed.
  EXPECT_EQ(ListArchives({"a.pak", "none.pak"}, TListFormat::Text, out, err), 1);
  EXPECT_EQ(out.str().substr(0, 7), "a.pak:\n");
  EXPECT_NE(err.str().find("(none.pak)"), std::string::npos);
}

// --diff writes each kind of line in name order, the names escaped as all of
// pakrun's output is, however many lines there are.
TEST_F(ArchiveJobsTest, DiffLinesComeKindByKindInNameOrder) {
  WriteFile("a\x1b.pak", PakBytes({{"z", "1"},
                                   {"dup", "1"},
                                   {"dup", "2"},
                                   {"esc\x1b[2J", "x"},
                                   {"a\\b", "s"},
                                   {"same", "s"}}));
  WriteFile("b.pak",
            PakBytes({{"dup", "1"}, {"a\\b", "t"}, {"same", "s"}, {"\x9b", "y"}, {"0", "n"}}));
  EXPECT_EQ(DiffArchives("a\x1b.pak", "b.pak", out, err), 1);
  // The order is by unsigned byte: 0 (0x30) comes before 9b, which a signed comparison would put
  // first. dup differs although its first entries are equal, because the left pak has a second
  // one; it still gets a single line.
  EXPECT_EQ(out.str(),
            "Only in a\\x1b.pak: esc\\x1b[2J\n"
            "Only in a\\x1b.pak: z\n"
            "Only in b.pak: 0\n"
            "Only in b.pak: \\x9b\n"
            "Differs: a\\\\b\n"
            "Differs: dup\n");
  EXPECT_EQ(err.str(), "");

  // Many more lines than one write of the output holds; one side empty.
  std::vector<TMember> members;
  std::string onlyInMany;
  // Starting at 10000 gives every number five digits, so name order equals counting order. The
  // 5000 lines of 26 bytes make 130000 bytes of output.
  for (int i = 0; i < 5000; ++i) {
    const std::string name = "n/" + std::to_string(10000 + i);
    members.push_back({name, ""});
    onlyInMany += "Only in many.pak: " + name + "\n";
  }
  WriteFile("many.pak", PakBytes(members));
  WriteFile("empty.pak", PakBytes({}));
  for (const bool manyFirst : {true, false}) {
    out.str("");
    EXPECT_EQ(manyFirst ? DiffArchives("many.pak", "empty.pak", out, err)
                        : DiffArchives("empty.pak", "many.pak", out, err),
              1);
    EXPECT_EQ(out.str(), onlyInMany);
  }
  out.str("");
  EXPECT_EQ(DiffArchives("empty.pak", "empty.pak", out, err), 0);
  EXPECT_EQ(out.str(), "");
}

TEST_F(ArchiveJobsTest, DiffAndWhich) {
  WriteFile("a.pak", PakBytes({{"same", "1"}, {"changed", "old"}, {"gone", "x"}}));
  WriteFile("b.pak", PakBytes({{"same", "1"}, {"changed", "new"}, {"new", "y"}}));
  EXPECT_EQ(DiffArchives("a.pak", "a.pak", out, err), 0);
  EXPECT_EQ(DiffArchives("a.pak", "b.pak", out, err), 1);
  EXPECT_EQ(out.str(), "Only in a.pak: gone\nOnly in b.pak: new\nDiffers: changed\n");
  // Status 2 sets an archive that cannot be read apart from 1, which means that differences were
  // found.
  EXPECT_EQ(DiffArchives("a.pak", "nothing.pak", out, err), 2);
  out.str("");
  // The later pak in the list wins, and the earlier one is reported as shadowed even though both
  // hold the same bytes.
  EXPECT_EQ(WhichArchive("same", {"a.pak", "b.pak"}, quake, out, err), 0);
  EXPECT_EQ(out.str(), "same: provided by b.pak\nsame: shadowed in a.pak\n");
  err.str("");
  EXPECT_EQ(WhichArchive("SAME", {"a.pak", "b.pak"}, quake, out, err), 1);
  EXPECT_EQ(err.str(), "Error : SAME is in none of the paks\n");
  out.str("");
  // The quake2 profile ignores case where quake does not, so the name that was just missing is now
  // found. The lines show it as it was asked for, not as stored.
  EXPECT_EQ(WhichArchive("SAME", {"a.pak", "b.pak"}, *FindEngineProfile("quake2"), out, err), 0);
  EXPECT_EQ(out.str(), "SAME: provided by b.pak\nSAME: shadowed in a.pak\n");
}
