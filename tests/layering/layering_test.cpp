// The layers of the program, checked on the text of every source file: a file
// includes only its own folder and the folders of the layers below it, and only
// the terminal driver includes curses. The build enforces the first rule too
// (each library sees only the folders below it); this check also covers the
// headers no library compiles on their own, and names the offending line.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path sourceRoot = fs::path(PAKDESK_SOURCE_DIR);

// The folders of src each layer may include, its own among them.
const std::map<std::string, std::set<std::string>> allowed{
    {"runtime", {"runtime"}},
    {"pak", {"pak", "runtime"}},
    {"media", {"media", "runtime"}},
    {"framework", {"framework", "runtime"}},
    {"terminal", {"terminal", "framework", "runtime"}},
    {"game", {"game", "pak", "media", "runtime"}},
    {"ops", {"ops", "game", "pak", "media", "runtime"}},
    {"command", {"command", "ops", "game", "pak", "runtime"}},
    {"ui", {"ui", "command", "ops", "game", "pak", "media", "framework", "runtime"}},
    {"app",
     {"app", "ui", "command", "ops", "game", "pak", "media", "framework", "terminal", "runtime"}},
    // pakrun: no framework, so no menu bar, desktop, window or dialog.
    {"batch", {"batch", "command", "ops", "game", "pak", "runtime"}},
};

struct TInclude {
  std::string File;  // relative to the source root
  int Line;
  std::string Target;
};

std::vector<TInclude> IncludesUnder(const fs::path& folder, const std::regex& pattern) {
  std::vector<TInclude> found;
  for (const auto& entry : fs::recursive_directory_iterator(sourceRoot / folder)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
    std::ifstream in(entry.path());
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
      ++number;
      std::smatch match;
      if (std::regex_search(text, match, pattern))
        found.push_back(
            {fs::relative(entry.path(), sourceRoot).generic_string(), number, match[1]});
    }
  }
  return found;
}

// The layer of a file under src: its first folder.
std::string LayerOf(const std::string& file) {
  const std::string inSrc = file.substr(std::string("src/").size());
  return inSrc.substr(0, inSrc.find('/'));
}

std::string FolderOf(const std::string& include) { return include.substr(0, include.find('/')); }

}  // namespace

TEST(Layering, EveryIncludeOfTheProgramRunsDownward) {
  const std::regex quoted(R"(^\s*#\s*include\s+"([^"]+)\")");
  std::vector<std::string> upward;
  int checked = 0;
  for (const TInclude& include : IncludesUnder("src", quoted)) {
    ++checked;
    const std::string layer = LayerOf(include.File);
    ASSERT_TRUE(allowed.contains(layer)) << include.File << " lies in no known layer";
    const std::string folder = FolderOf(include.Target);
    if (allowed.at(layer).contains(folder)) continue;
    upward.push_back(include.File + ":" + std::to_string(include.Line) + " includes " +
                     include.Target);
  }
  EXPECT_GT(checked, 100) << "the walk found the sources";
  EXPECT_EQ(upward, std::vector<std::string>{});
}

TEST(Layering, OnlyTheTerminalDriverIncludesCurses) {
  const std::regex curses(R"(^\s*#\s*include\s*[<"]((n?curses|ncursesw/)[^>"]*|term\.h)[>"])");
  std::vector<std::string> outside;
  for (const char* folder : {"src", "bench", "fuzz", "tests"}) {
    for (const TInclude& include : IncludesUnder(folder, curses)) {
      // The driver and its own key test, which compares with curses' key codes.
      if (include.File.starts_with("src/terminal/") ||
          include.File == "tests/terminal/terminal_keys_test.cpp")
        continue;
      outside.push_back(include.File + ":" + std::to_string(include.Line) + " includes " +
                        include.Target);
    }
  }
  EXPECT_EQ(outside, std::vector<std::string>{});
}
