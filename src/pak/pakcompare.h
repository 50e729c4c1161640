// Comparisons across archives, on their listings: what differs between two
// archives, and which of a search list of archives provides a name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pak/paklisting.h"
#include "pak/pakverify.h"

struct TListingDiff {
  // Names (up to their first NUL), each in name order.
  std::vector<std::string> OnlyInFirst;
  std::vector<std::string> OnlyInSecond;
  // In both, with other bytes (by SHA-256; a member outside its file has
  // none and differs from everything).
  std::vector<std::string> Different;
  bool Same() const { return OnlyInFirst.empty() && OnlyInSecond.empty() && Different.empty(); }
};

// Compares two listings made with hashes, name by name; a name held by
// several entries is the same only when the other archive holds as many, with
// the same bytes in the same order.
TListingDiff DiffListings(const TPakListing& first, const TPakListing& second);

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
