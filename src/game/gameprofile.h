// TGameProfile: how one engine builds its search path from a game folder:
// which folders (the base game's, then the mod's), which packs of each folder
// in which order, whether a folder's loose files come before or after its
// packs, and how names are matched. Each row was measured against its engine
// where one runs here (tests/game/engine_stack_peer_test.cpp):
//   quake       QuakeSpasm: id1, then the mod. pak0.pak, pak1.pak, ... up to
//               the first that is missing or holds no member; the highest
//               number is searched first, then the folder's loose files.
//               No other pack is read; names match exactly.
//   quake2      Yamagi Quake II (from its sources; no engine runs here):
//               baseq2, then the mod. pakN.pak for N from 0 to 99 (gaps
//               skipped), then pakN of .pk2, .pk3, .pkz and .zip, then every
//               other pack of those kinds whose name does not begin with "pak",
//               by extension, each sorted by name; the last loaded is searched
//               first, the loose files after all packs. Names in packs match
//               without case; a loose file by its exact name or its lower-case
//               one.
//   darkplaces  DarkPlaces: id1, then the mod. Every *.pak, then every *.pk3
//               (extensions in any case), each sorted by name without case;
//               the last loaded is searched first, and the folder's loose
//               files before all of them. Names match without case, loose
//               files too.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pak/pakverify.h"

enum class TPackRule : std::uint8_t {
  NumberedUntilGap,    // pak0.pak, pak1.pak, ... until one is missing or empty
  NumberedThenOthers,  // pakN per extension (gaps skipped), then the others by extension
  EverySorted,         // every pack of each extension, sorted without case
};

enum class TLooseNames : std::uint8_t {
  Exact,           // the path as asked
  ExactThenLower,  // the path as asked, else the path in lower case
  IgnoreCase,      // any file whose path equals it without case
};

struct TGameProfile {
  std::string_view Name;        // as --profile names it
  std::string_view BaseFolder;  // the base game's folder below the base directory
  // The engine's PAK reader: its name rule (case, 56-byte names), the engine's name.
  const TEngineProfile& Reader;
  TPackRule Packs;
  // The pack extensions read, lower case, in the order they are loaded.
  std::span<const std::string_view> Extensions;
  // Whether a folder's loose files are searched before its packs.
  bool LooseFirst;
  TLooseNames LooseNames;
  // Whether names in packs match without case.
  bool PackNamesIgnoreCase;
};

// The profiles, in the order of pakverify's; the first is the default.
std::span<const TGameProfile> GameProfiles();
// The profile of that name (exact, lower case), or nullptr.
const TGameProfile* FindGameProfile(std::string_view name);
// The profile that goes with a PAK reader's profile (same name).
const TGameProfile& GameProfileFor(const TEngineProfile& reader);

// ASCII letters in lower case, every other byte as it is: how the engines
// fold a name (tolower in the C locale).
std::string AsciiLower(std::string_view text);

// A name in the form two names are compared in to tell whether they are one
// file: in lower case (ASCII letters) where the profile matches names
// without case, else as it is.
std::string StackKey(std::string_view name, const TGameProfile& profile);

// Hash and equality of names as a profile compares them to tell whether they
// are one file: without case (ASCII letters) where it matches names without
// case, else exactly; for hashed containers of views, with no copy made.
struct TNameHash {
  bool IgnoreCase;
  std::size_t operator()(std::string_view name) const;
};
struct TNameEqual {
  bool IgnoreCase;
  bool operator()(std::string_view a, std::string_view b) const;
};

// The packs of a folder whose entries have these names, in the order the
// engine loads them (the last loaded is searched first). For
// NumberedUntilGap the run also ends at a pack that holds no member, which
// only opening it tells.
std::vector<std::string> PackLoadOrder(const std::vector<std::string>& names,
                                       const TGameProfile& profile);
