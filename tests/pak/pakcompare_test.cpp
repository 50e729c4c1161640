// Differences between two listings, and which archive of a search list
// provides a name.
#include "pak/pakcompare.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TPakListing Listing(
    const std::vector<std::pair<std::string, std::optional<std::string>>>& members) {
  TPakListing listing;
  for (const auto& [name, hash] : members) {
    TListedMember member;
    std::copy_n(name.begin(), std::min(name.size(), pakNameSize), member.Entry.Name.begin());
    member.Sha256 = hash;
    listing.Members.push_back(member);
  }
  return listing;
}

}  // namespace

TEST(PakCompareTest, DiffByNameAndHash) {
  const TPakListing a =
      Listing({{"both", "1"}, {"changed", "2"}, {"onlya", "3"}, {"outside", std::nullopt}});
  const TPakListing b =
      Listing({{"both", "1"}, {"changed", "9"}, {"onlyb", "4"}, {"outside", std::nullopt}});
  const TListingDiff diff = DiffListings(a, b);
  EXPECT_EQ(diff.OnlyInFirst, std::vector<std::string>{"onlya"});
  EXPECT_EQ(diff.OnlyInSecond, std::vector<std::string>{"onlyb"});
  EXPECT_EQ(diff.Different, (std::vector<std::string>{"changed", "outside"}));
  EXPECT_FALSE(diff.Same());
  EXPECT_TRUE(DiffListings(a, a).Different == std::vector<std::string>{"outside"});
  const TPakListing c = Listing({{"x", "1"}});
  EXPECT_TRUE(DiffListings(c, c).Same());
}

// Entries of one name count one by one: held twice against once, or in
// another order, the name differs.
TEST(PakCompareTest, EveryEntryOfANameCounts) {
  const TPakListing twice = Listing({{"dup", "1"}, {"dup", "2"}});
  const TPakListing once = Listing({{"dup", "1"}});
  const TPakListing swapped = Listing({{"dup", "2"}, {"dup", "1"}});
  for (const TPakListing* other : {&once, &swapped}) {
    EXPECT_EQ(DiffListings(twice, *other).Different, std::vector<std::string>{"dup"});
    EXPECT_EQ(DiffListings(*other, twice).Different, std::vector<std::string>{"dup"});
  }
  EXPECT_TRUE(DiffListings(twice, Listing({{"dup", "1"}, {"dup", "2"}})).Same());
}

TEST(PakCompareTest, TheLatestArchiveProvidesAndShadowsTheEarlierOnes) {
  const std::vector<TPakListing> search{
      Listing({{"maps/e1m1.bsp", "0"}}), Listing({{"progs.dat", "1"}}),
      Listing({{"MAPS/E1M1.BSP", "2"}}), Listing({{"maps/e1m1.bsp", "3"}})};
  const TWhichResult exact = WhichProvides("maps/e1m1.bsp", search, *FindEngineProfile("quake"));
  EXPECT_EQ(exact.Provider, 3);
  EXPECT_EQ(exact.Shadowed, std::vector<int>{0});
  const TWhichResult noCase = WhichProvides("maps/e1m1.bsp", search, *FindEngineProfile("quake2"));
  EXPECT_EQ(noCase.Provider, 3);
  EXPECT_EQ(noCase.Shadowed, (std::vector<int>{2, 0}));
  EXPECT_EQ(WhichProvides("gfx.wad", search, *FindEngineProfile("quake")).Provider, -1);
}
