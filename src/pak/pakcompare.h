// Comparisons across archives: what differs between two, walked name by name
// over their indexes, and which of a search list of archives (their listings)
// provides a name.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pak/pakfile.h"
#include "pak/paklisting.h"
#include "pak/pakverify.h"

// One name of two archives' indexes, with its entries in each, in index order
// (none on the side that does not hold it).
struct TNamePair {
  std::string_view Name;  // the stored name up to its first NUL
  std::span<const TPakEntry> First;
  std::span<const TPakEntry> Second;
  bool InBoth() const { return !First.empty() && !Second.empty(); }
};

// Walks two lists of entries sorted as TPakIndex sorts them together, in name
// order, and calls each once a name; entries whose names agree up to the first
// NUL are one name (the index keeps them side by side). each returns false to
// stop the walk. Nothing is copied: the pairs point into the lists.
void ForEachNamePair(std::span<const TPakEntry> first, std::span<const TPakEntry> second,
                     const std::function<bool(const TNamePair&)>& each);

// Which of the two archives compared.
enum class TComparedSide : std::uint8_t { First, Second };

// For each name both archives hold, in name order, whether they hold other
// bytes under it: a name held by several entries is the same only when the
// other archive holds as many, with the same bytes in the same order, and a
// member whose bytes lie outside its file is like no other. Bytes are read
// only where the entries' lengths agree, and only until they differ, in the
// order the first archive holds them, members lying side by side in one read
// of up to 1 MiB. differs holds a flag a name both hold, in name order (as
// ForEachNamePair gives them). pakOk; or the error of the read that failed
// (pakReadError), with failedIn saying whose; or pakNoMemory, for the
// comparison's own blocks and flags (failedIn then says nothing).
TPakError FindDifferingNames(TPakFile& first, TPakFile& second, std::vector<bool>& differs,
                             TComparedSide& failedIn);

struct TWhichResult {
  // Places in the search list: the archive whose copy is read (-1: none), and
  // the archives whose copies it shadows, latest first.
  int Provider = -1;
  std::vector<int> Shadowed;
};

// For archives in the order an engine loads them, later ones overriding
// earlier ones: which provides name, and which copies it shadows. Names are
// compared as the profile's reader compares them (case ignored or not).
TWhichResult WhichProvides(std::string_view name, const std::vector<TPakListing>& searchList,
                           const TEngineProfile& profile);
