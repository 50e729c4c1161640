/*
 * Looks a single name up in fixed lists of root folders and files, ignoring ASCII case, and builds
 * a short sample text from the head of the folder list. The order of rootFolders therefore shows
 * in that text.
 */
#include "pak/gamefolders.h"

#include <algorithm>
#include <array>

namespace {

// Quake's, Quake II's and DarkPlaces' own folders, the ones a mod fills.
constexpr std::array<std::string_view, 14> rootFolders{
    "maps", "progs",   "sound", "gfx", "textures", "models", "env",
    "pics", "sprites", "music", "sky", "players",  "demos",  "scripts"};
constexpr std::array<std::string_view, 4> rootFiles{"progs.dat", "qwprogs.dat", "quake.rc",
                                                    "default.cfg"};
// How many of the folders a line names before "...".
constexpr std::size_t foldersNamed = 3;

// Both ends are given to std::equal, so names of different length never match: "map" is not
// "maps".
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // Folds A to Z only, whatever the locale; other bytes must be identical.
    const auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return lower(x) == lower(y);
  });
}

template <std::size_t N>
bool Holds(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(),
                     [name](std::string_view known) { return SameIgnoringCase(known, name); });
}

}  // namespace

bool IsEngineRootFolder(std::string_view name) { return Holds(rootFolders, name); }
bool IsEngineRootFile(std::string_view name) { return Holds(rootFiles, name); }

std::string EngineRootFoldersText() {
  std::string text;
  for (std::size_t i = 0; i < foldersNamed; ++i) text += std::string(rootFolders[i]) + "/, ";
  // Drops the last ", " before the dots; this needs foldersNamed to be at least 1.
  text.resize(text.size() - 2);
  return text + " ...";
}
