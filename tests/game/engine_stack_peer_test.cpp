// The stack against the engines themselves: on a generated game folder
// (id1's paks and a loose file, a mod's paks, a pk3 and a loose file, every
// source holding its own copy of probe.cfg) the engine's `path` shows the
// search path the profile builds, and round by round the copy the engine
// executes is the one `pakrun --which NAME --stack` names; that copy is then
// removed and the engine asked again, until no source holds the name.
// Skipped, with a message, where an engine is not installed.
//
// QuakeSpasm keeps a folder of its own under the user's home
// (~/.quakespasm/id1 and ~/.quakespasm/<mod>, found through the password
// file, not $HOME); it searches it first, and it holds no probe.cfg. Where
// that home cannot be written, QuakeSpasm stops at once, and its test is
// skipped with the engine's line. The folders a test's runs made there are
// removed after it, where they are still empty.
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <netinet/in.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <vector>

#include "game/game_fixtures.h"
#include "game/gamestack.h"

namespace {

const std::string pakrun = PAKDESK_BINARY_DIR "/pakrun";
const std::string probe = "probe.cfg";
const std::string mod = "pakdeskpeer";

struct TEngine {
  const char* Program;
  const char* Profile;
  const char* Options;  // before -basedir
};
constexpr TEngine quakespasm{"/usr/games/quakespasm", "quake", "-dedicated"};
constexpr TEngine darkplaces{"/usr/games/darkplaces-server", "darkplaces", "-nohome"};

// A UDP port that nothing holds now, chosen by the kernel: each run of a
// server engine listens on one of its own, so that engines started by tests
// that run at once do not find their port taken and stop.
int FreeUdpPort() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  if (fd >= 0) ::close(fd);
  return port;
}

std::string Output(const std::string& command) {
  std::string output;
  if (FILE* pipe = ::popen((command + " 2>&1 </dev/null").c_str(), "r")) {
    std::array<char, 4096> buffer;
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
      output.append(buffer.data(), n);
    ::pclose(pipe);
  }
  return output;
}

// QuakeSpasm runs a mod only for the registered game, which it knows by
// id1's gfx/pop.lmp: these 128 big-endian words, as its source holds them.
std::string RegisteredPop() {
  static constexpr std::array<std::uint16_t, 128> pop{
      0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x6600,
      0x0000, 0x0000, 0x0000, 0x6600, 0x0000, 0x0000, 0x0066, 0x0000, 0x0000, 0x0000, 0x0000,
      0x0067, 0x0000, 0x0000, 0x6665, 0x0000, 0x0000, 0x0000, 0x0000, 0x0065, 0x6600, 0x0063,
      0x6561, 0x0000, 0x0000, 0x0000, 0x0000, 0x0061, 0x6563, 0x0064, 0x6561, 0x0000, 0x0000,
      0x0000, 0x0000, 0x0061, 0x6564, 0x0064, 0x6564, 0x0000, 0x6469, 0x6969, 0x6400, 0x0064,
      0x6564, 0x0063, 0x6568, 0x6200, 0x0064, 0x6864, 0x0000, 0x6268, 0x6563, 0x0000, 0x6567,
      0x6963, 0x0064, 0x6764, 0x0063, 0x6967, 0x6500, 0x0000, 0x6266, 0x6769, 0x6a68, 0x6768,
      0x6a69, 0x6766, 0x6200, 0x0000, 0x0062, 0x6566, 0x6666, 0x6666, 0x6666, 0x6562, 0x0000,
      0x0000, 0x0000, 0x0062, 0x6364, 0x6664, 0x6362, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
      0x0062, 0x6662, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0061, 0x6661, 0x0000,
      0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x6500, 0x0000, 0x0000, 0x0000, 0x0000,
      0x0000, 0x0000, 0x0000, 0x6400, 0x0000, 0x0000, 0x0000};
  std::string bytes;
  for (const std::uint16_t word : pop) {
    bytes += static_cast<char>(word >> 8);
    bytes += static_cast<char>(word & 0xFF);
  }
  return bytes;
}

// What QuakeSpasm needs of id1 to start: gfx/pop.lmp and a gfx.wad (of no lumps).
std::string RegisteredPak(std::vector<TMember> members = {}) {
  members.push_back({"gfx/pop.lmp", RegisteredPop()});
  members.push_back(
      {"gfx.wad", std::string("WAD2") + std::string(4, '\0') + std::string("\x0c\0\0\0", 4)});
  return BuildArchive(members);
}

// The generated game folder: each source by its path below the base
// directory, and whether it still holds probe.cfg.
class TGameTree {
 public:
  explicit TGameTree(const TempDir& dir) : dir_(dir) {
    for (const char* source : {"id1/pak0.pak", "id1/pak1.pak", "id1/probe.cfg", "mod/pak0.pak",
                               "mod/aaa.pak", "mod/zzz.pk3", "mod/probe.cfg"})
      holds_[Named(source)] = true;
  }

  // The source's path with the mod's folder name in it.
  static std::string Named(const std::string& source) {
    return source.starts_with("mod/") ? mod + source.substr(3) : source;
  }
  // What probe.cfg of that source prints when executed.
  std::string Mark(const std::string& source) const {
    return "MARK-" + std::to_string(std::distance(holds_.begin(), holds_.find(source))) + "-END";
  }
  std::string Source(const std::string& mark) const {
    for (const auto& [source, holds] : holds_)
      if (Mark(source) == mark) return source;
    return "";
  }

  void Remove(const std::string& source) {
    holds_.at(source) = false;
    Write();
  }

  void Write() const {
    for (const auto& [source, holds] : holds_) {
      const std::string echo = "echo " + Mark(source) + "\n";
      // Every pack keeps a member of its own, so that none becomes empty.
      const std::string filler = "filler/" + std::to_string(source.size()) + ".txt";
      if (source.ends_with(".pk3")) {
        std::vector<TZipMember> members{{filler, source, false}};
        if (holds) members.push_back({probe, echo, true});
        PlaceFile(dir_, "base/" + source, ZipBytes(members));
      } else if (source.ends_with(".pak")) {
        std::vector<TMember> members{{filler, source}};
        if (holds) members.push_back({probe, echo});
        PlaceFile(dir_, "base/" + source,
                  source == "id1/pak0.pak" ? RegisteredPak(members) : BuildArchive(members));
      } else if (holds) {
        PlaceFile(dir_, "base/" + source, echo);
      } else {
        std::filesystem::remove(dir_.Path("base/" + source));
      }
    }
  }

 private:
  const TempDir& dir_;
  std::map<std::string, bool> holds_;
};

// QuakeSpasm's folders in the user's home that did not exist when it was
// made: on its end, those still empty are removed, the deepest first.
class TEngineHomeTidy {
 public:
  TEngineHomeTidy() {
    const passwd* user = ::getpwuid(::getuid());
    if (user == nullptr || user->pw_dir == nullptr) return;
    const std::filesystem::path own = std::filesystem::path(user->pw_dir) / ".quakespasm";
    for (const auto& folder : {own / "id1", own / mod, own})
      if (!std::filesystem::exists(folder)) made_.push_back(folder);
  }
  ~TEngineHomeTidy() {
    std::error_code ignored;  // not empty, or gone already: left as it is
    for (const auto& folder : made_) std::filesystem::remove(folder, ignored);
  }
  TEngineHomeTidy(const TEngineHomeTidy&) = delete;
  TEngineHomeTidy& operator=(const TEngineHomeTidy&) = delete;

 private:
  std::vector<std::filesystem::path> made_;
};

class EngineStackPeerTest : public ::testing::TestWithParam<TEngine> {
 protected:
  // Why the engine cannot run here (not installed, or it stops before it
  // reads anything), or empty.
  std::string CannotRun() const {
    if (!std::filesystem::exists(GetParam().Program))
      return std::string(GetParam().Program) + " is not installed";
    PlaceFile(dir_, "base/id1/pak0.pak", RegisteredPak());
    std::filesystem::create_directories(dir_.Path("base/" + mod));
    const std::string output = RunEngine("");
    const std::size_t fatal = output.find("QUAKE ERROR: Unable to create directory");
    if (fatal == std::string::npos) return "";
    return "the engine stops: " + output.substr(fatal, output.find('\n', fatal) - fatal);
  }

  std::string RunEngine(const std::string& extra) const {
    return Output("HOME='" + dir_.Path("home") + "' " + GetParam().Program + " " +
                  GetParam().Options + " -port " + std::to_string(FreeUdpPort()) + " -basedir '" +
                  dir_.Path("base") + "' -game " + mod + " " + extra + " +quit");
  }

  // The search path the engine's `path` prints, below the base directory,
  // folders with a trailing '/'.
  std::vector<std::string> EnginePath() const {
    std::istringstream lines(RunEngine("+path"));
    const std::string base = dir_.Path("base") + "/";
    std::vector<std::string> path;
    for (std::string line; std::getline(lines, line);) {
      if (!line.starts_with(base)) continue;
      line = line.substr(base.size());
      // A pack is shown with its count of files, a folder without.
      const std::size_t count = line.find(" (");
      if (count != std::string::npos) {
        line.erase(count);
      } else if (!line.ends_with("/")) {
        line += '/';
      }
      path.push_back(line);
    }
    return path;
  }

  // Which copy the engine executes for name: its source, or "" for none.
  std::string EngineReads(const TGameTree& tree, const std::string& name) const {
    const std::string output = RunEngine("+exec " + name);
    EXPECT_TRUE(output.find("execing") != std::string::npos ||
                output.find("couldn't exec " + name) != std::string::npos)
        << "the engine did not start:\n"
        << output;
    const std::size_t mark = output.find("MARK-");
    if (mark == std::string::npos) return "";
    const std::size_t end = output.find("-END", mark);
    return tree.Source(output.substr(mark, end + 4 - mark));
  }

  // What pakrun --which says provides name: its source, or "" for none.
  std::string PakrunReads(const std::string& name) const {
    const std::string output =
        Output(pakrun + " --which " + name + " --stack '" + dir_.Path("base") + "' --game " + mod +
               " --profile " + GetParam().Profile);
    const std::string provided = name + ": provided by ";
    if (!output.starts_with(provided)) return "";
    const std::string source = output.substr(provided.size(), output.find('\n') - provided.size());
    // A loose copy is named by its file.
    return source;
  }

  TEngineHomeTidy homeTidy_;
  TempDir dir_;
};

TEST_P(EngineStackPeerTest, TheEngineReadsTheCopyWhichNamesRoundByRound) {
  if (const std::string why = CannotRun(); !why.empty()) GTEST_SKIP() << why;
  ASSERT_TRUE(std::filesystem::exists(pakrun)) << "build pakrun first";
  std::filesystem::create_directories(dir_.Path("home"));
  TGameTree tree(dir_);
  tree.Write();

  // The search path, as the engine prints it and as the stack builds it.
  std::string error;
  std::vector<TStackProblem> problems;
  const auto stack = TGameStack::Open(dir_.Path("base"), mod, *FindGameProfile(GetParam().Profile),
                                      problems, error);
  ASSERT_NE(stack, nullptr) << error;
  std::vector<std::string> built;
  for (const auto& source : stack->Sources()) built.push_back(source->Path());
  EXPECT_EQ(EnginePath(), built);

  // The name in upper case: found only where the engine ignores case.
  EXPECT_EQ(EngineReads(tree, "PROBE.CFG"), PakrunReads("PROBE.CFG"));

  std::set<std::string> seen;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string engine = EngineReads(tree, probe);
    EXPECT_EQ(PakrunReads(probe), engine);
    if (engine.empty()) break;
    EXPECT_TRUE(seen.insert(engine).second) << engine << " was read after it was removed";
    tree.Remove(engine);
  }
  EXPECT_GE(seen.size(), 5u) << "the rounds went through every source the engine searches";
}

TEST_P(EngineStackPeerTest, TheSearchPathFollowsTheProfilesRules) {
  if (const std::string why = CannotRun(); !why.empty()) GTEST_SKIP() << why;
  // Which packs of a folder are read and in which order: a gap in the
  // numbers, an empty pak, names and extensions in either case, pak10
  // against pak2, pk3 beside pak.
  const std::string pak0 = RegisteredPak();
  const std::string pak = BuildArchive({{"x.cfg", "echo x"}});
  const std::string pk3 = ZipBytes({{"x.cfg", "echo x"}});
  const std::vector<std::vector<std::pair<std::string, std::string>>> layouts{
      {{"pak1.pak", pak},
       {"pak3.pak", pak},
       {"pak10.pak", pak},
       {"a.pak", pak},
       {"B.pak", pak},
       {"C.PAK", pak},
       {"x.pk3", pk3},
       {"Y.PK3", pk3}},
      {{"pak1.pak", BuildArchive({})}, {"pak2.pak", pak}},
  };
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    SCOPED_TRACE("layout " + std::to_string(i));
    std::filesystem::remove_all(dir_.Path("base"));
    std::filesystem::create_directories(dir_.Path("base/" + mod));
    PlaceFile(dir_, "base/id1/pak0.pak", pak0);
    for (const auto& [name, bytes] : layouts[i]) PlaceFile(dir_, "base/id1/" + name, bytes);
    std::string error;
    std::vector<TStackProblem> problems;
    const auto stack = TGameStack::Open(dir_.Path("base"), mod,
                                        *FindGameProfile(GetParam().Profile), problems, error);
    ASSERT_NE(stack, nullptr) << error;
    std::vector<std::string> built;
    for (const auto& source : stack->Sources()) built.push_back(source->Path());
    EXPECT_EQ(EnginePath(), built);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineStackPeerTest, ::testing::Values(quakespasm, darkplaces),
                         [](const auto& info) { return std::string(info.param.Profile); });

}  // namespace
