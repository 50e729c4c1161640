/*
 * Compares archives by their listings alone. A difference is found by looking up each name of one
 * sorted map in the other, which also puts the results in name order. A search list is scanned
 * from its last archive to its first, so the first hit is the provider and later hits are
 * shadowed.
 */
#include "pak/pakcompare.h"

#include <algorithm>
#include <map>

namespace {

// Each name's first member.
std::map<std::string, const TListedMember*> ByName(const TPakListing& listing) {
  std::map<std::string, const TListedMember*> members;
  // emplace leaves an existing key alone, so the first of several equal names stays. The map
  // points into the listing, which must outlive it.
  for (const TListedMember& member : listing.Members)
    members.emplace(PakToDosName(member.Entry.Name), &member);
  return members;
}

}  // namespace

TListingDiff DiffListings(const TPakListing& first, const TPakListing& second) {
  const auto a = ByName(first);
  const auto b = ByName(second);
  TListingDiff diff;
  for (const auto& [name, member] : a) {
    const auto other = b.find(name);
    if (other == b.end()) {
      diff.OnlyInFirst.push_back(name);
    } else if (!member->Sha256 || !other->second->Sha256 ||
               *member->Sha256 != *other->second->Sha256) {
      // A hash lacking on either side, or on both, also leads here.
      diff.Different.push_back(name);
    }
  }
  for (const auto& [name, member] : b)
    if (!a.contains(name)) diff.OnlyInSecond.push_back(name);
  return diff;
}

TWhichResult WhichProvides(std::string_view name, const std::vector<TPakListing>& searchList,
                           const TEngineProfile& profile) {
  const std::string wanted = ComparedName(name, profile);
  TWhichResult result;
  // The index is signed so that the loop can end below zero; an empty list leaves Provider at -1.
  for (int i = static_cast<int>(searchList.size()) - 1; i >= 0; --i) {
    const auto& members = searchList[static_cast<std::size_t>(i)].Members;
    const bool holds =
        std::any_of(members.begin(), members.end(), [&](const TListedMember& member) {
          return ComparedName(NameAsRead(member.Entry, profile), profile) == wanted;
        });
    if (!holds) continue;
    // If archives 0 and 2 of three hold the name, Provider becomes 2 and Shadowed holds 0.
    if (result.Provider < 0) {
      result.Provider = i;
    } else {
      result.Shadowed.push_back(i);
    }
  }
  return result;
}
