/*
 * Keeps the table of game profiles and applies the rules that depend on them: looking a profile
 * up, comparing and hashing names, and ordering a folder's packs. Case is ignored through Folded
 * throughout, so lowered keys, hashes and comparisons agree on which names are the same.
 * PackLoadOrder works on names alone and never touches the disk.
 */
#include "game/gameprofile.h"

#include <algorithm>
#include <array>
#include <set>

namespace {

// Folds ASCII letters only, whatever the locale; other bytes pass unchanged.
char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr std::array<std::string_view, 1> quakeExtensions{"pak"};
constexpr std::array<std::string_view, 5> quake2Extensions{"pak", "pk2", "pk3", "pkz", "zip"};
constexpr std::array<std::string_view, 2> darkplacesExtensions{"pak", "pk3"};

// Built on the first call and kept, so pointers into it stay valid. FindEngineProfile must know
// all three names, since its results are dereferenced.
const std::array<TGameProfile, 3>& Profiles() {
  static const std::array<TGameProfile, 3> profiles{{
      {"quake", "id1", *FindEngineProfile("quake"), TPackRule::NumberedUntilGap, quakeExtensions,
       false, TLooseNames::Exact, false},
      {"quake2", "baseq2", *FindEngineProfile("quake2"), TPackRule::NumberedThenOthers,
       quake2Extensions, false, TLooseNames::ExactThenLower, true},
      {"darkplaces", "id1", *FindEngineProfile("darkplaces"), TPackRule::EverySorted,
       darkplacesExtensions, true, TLooseNames::IgnoreCase, true},
  }};
  return profiles;
}

}  // namespace

std::span<const TGameProfile> GameProfiles() { return Profiles(); }

const TGameProfile* FindGameProfile(std::string_view name) {
  for (const TGameProfile& profile : Profiles())
    if (profile.Name == name) return &profile;
  return nullptr;
}

// An unmatched reader gets the first entry, so the table's order matters.
const TGameProfile& GameProfileFor(const TEngineProfile& reader) {
  const TGameProfile* profile = FindGameProfile(reader.Name);
  return profile != nullptr ? *profile : Profiles().front();
}

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = Folded(c);
  return lower;
}

std::string StackKey(std::string_view name, const TGameProfile& profile) {
  return profile.PackNamesIgnoreCase ? AsciiLower(name) : std::string(name);
}

// Must agree with TNameEqual: names equal there have to hash alike, so both need the same
// IgnoreCase.
std::size_t TNameHash::operator()(std::string_view name) const {
  if (!IgnoreCase) return std::hash<std::string_view>{}(name);
  // FNV-1a over the folded bytes.
  std::size_t hash = 14695981039346656037ull;
  for (const char c : name) {
    // The unsigned cast keeps a negative char from sign-extending into the upper bits of the hash.
    hash ^= static_cast<unsigned char>(Folded(c));
    hash *= 1099511628211ull;
  }
  return hash;
}

bool TNameEqual::operator()(std::string_view a, std::string_view b) const {
  if (!IgnoreCase) return a == b;
  // Sizes are compared first because std::equal reads as many bytes of b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Folded(x) == Folded(y); });
}

namespace {

// The extension after the last '.', or empty.
std::string_view Extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

}  // namespace

std::vector<std::string> PackLoadOrder(const std::vector<std::string>& names,
                                       const TGameProfile& profile) {
  std::vector<std::string> order;
  // The set drops duplicates and yields the names in byte order.
  const std::set<std::string> present(names.begin(), names.end());
  switch (profile.Packs) {
    case TPackRule::NumberedUntilGap:
      // With pak0, pak1 and pak3 present, only pak0 and pak1 are taken.
      for (int n = 0;; ++n) {
        const std::string name = "pak" + std::to_string(n) + ".pak";
        if (!present.contains(name)) break;
        order.push_back(name);
      }
      break;
    case TPackRule::NumberedThenOthers: {
      constexpr int numbered = 100;
      // The extension is the outer loop, so pak1.pak comes before pak0.pk2. Names starting with
      // "pak" but not numbered 0 to 99 are in neither pass.
      for (const std::string_view extension : profile.Extensions)
        for (int n = 0; n < numbered; ++n) {
          const std::string name = "pak" + std::to_string(n) + "." + std::string(extension);
          if (present.contains(name)) order.push_back(name);
        }
      // The others, by extension, each in byte order (the engine takes them as
      // its directory listing gives them; sorted, the stack does not depend
      // on the file system).
      for (const std::string_view extension : profile.Extensions)
        for (const std::string& name : present)
          if (Extension(name) == extension && !name.starts_with("pak") &&
              name.size() > extension.size() + 1)
            order.push_back(name);
      break;
    }
    case TPackRule::EverySorted: {
      std::vector<std::string> sorted(present.begin(), present.end());
      // Stable over the set's byte order, so names differing only in case keep a fixed order:
      // "A.pak" before "a.pak".
      std::stable_sort(
          sorted.begin(), sorted.end(),
          [](const std::string& a, const std::string& b) { return AsciiLower(a) < AsciiLower(b); });
      // Extensions rank before names: b.pak precedes a.pk3. The size test drops a bare ".pak",
      // whose 4 characters are not more than 3 + 1.
      for (const std::string_view extension : profile.Extensions)
        for (const std::string& name : sorted)
          if (AsciiLower(Extension(name)) == extension && name.size() > extension.size() + 1)
            order.push_back(name);
      break;
    }
  }
  return order;
}
