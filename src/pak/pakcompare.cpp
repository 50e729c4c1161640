#include "pak/pakcompare.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Each name's entries, in index order.
using TEntriesByName = std::map<std::string, std::vector<const TListedMember*>>;

TEntriesByName ByName(const TPakListing& listing) {
  TEntriesByName members;
  for (const TListedMember& member : listing.Members)
    members[PakToDosName(member.Entry.Name)].push_back(&member);
  return members;
}

// Whether the entries of one name hold the same bytes, entry for entry: a
// name held twice in one archive and once in the other differs.
bool SameEntries(const std::vector<const TListedMember*>& a,
                 const std::vector<const TListedMember*>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const TListedMember* x, const TListedMember* y) {
                      return x->Sha256 && y->Sha256 && *x->Sha256 == *y->Sha256;
                    });
}

}  // namespace

TListingDiff DiffListings(const TPakListing& first, const TPakListing& second) {
  const auto a = ByName(first);
  const auto b = ByName(second);
  TListingDiff diff;
  for (const auto& [name, members] : a) {
    const auto other = b.find(name);
    if (other == b.end()) {
      diff.OnlyInFirst.push_back(name);
    } else if (!SameEntries(members, other->second)) {
      diff.Different.push_back(name);
    }
  }
  for (const auto& [name, members] : b)
    if (!a.contains(name)) diff.OnlyInSecond.push_back(name);
  return diff;
}

TWhichResult WhichProvides(std::string_view name, const std::vector<TPakListing>& searchList,
                           const TEngineProfile& profile) {
  const std::string wanted = ComparedName(name, profile);
  TWhichResult result;
  for (int i = static_cast<int>(searchList.size()) - 1; i >= 0; --i) {
    const auto& members = searchList[static_cast<std::size_t>(i)].Members;
    const bool holds =
        std::any_of(members.begin(), members.end(), [&](const TListedMember& member) {
          return ComparedName(NameAsRead(member.Entry, profile), profile) == wanted;
        });
    if (!holds) continue;
    if (result.Provider < 0) {
      result.Provider = i;
    } else {
      result.Shadowed.push_back(i);
    }
  }
  return result;
}
