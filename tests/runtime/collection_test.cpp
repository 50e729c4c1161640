/*
 * Checks sorted collections through Insert, Search, IndexOf and iteration: where an item lands,
 * what is reported for a missing key, what Duplicates changes, and how seldom growth moves the
 * storage. The tests with pairs use the string half as a label that the comparison ignores. The
 * string collection is checked for the order it brings itself.
 */
#include "runtime/collection.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Pairs sorted by their key only, so that which of two equal keys stays shows.
class TPairCollection : public TSortedCollection<std::pair<int, std::string>> {
 public:
  int Compare(const std::pair<int, std::string>& a,
              const std::pair<int, std::string>& b) const override {
    return a.first < b.first ? -1 : (a.first > b.first ? 1 : 0);
  }
};

std::vector<std::string> Values(const TPairCollection& c) {
  std::vector<std::string> out;
  c.ForEach([&out](const std::pair<int, std::string>& item) { out.push_back(item.second); });
  return out;
}

TEST(SortedCollection, InsertsAtTheSortedPlaceAndKeepsTheFirstOfEqualItems) {
  TPairCollection c;
  for (auto item : {std::pair{3, "c"}, {1, "a"}, {2, "b"}, {1, "A"}, {3, "C"}, {0, "z"}})
    c.Insert({item.first, item.second});
  EXPECT_EQ(Values(c), (std::vector<std::string>{"z", "a", "b", "c"}));
  EXPECT_EQ(c.Count(), 4);
  EXPECT_EQ(c.At(2).second, "b");
}

TEST(SortedCollection, SearchTellsWhereAKeyIsOrWouldGo) {
  TPairCollection c;
  for (int key : {10, 20, 30}) c.Insert({key, ""});
  struct Case {
    int key;
    bool found;
    int index;
  };
  // A key that is not found still yields an index, the place where it would be inserted: 25 gives
  // 2, between 20 and 30, and 99 gives 3, which equals the count.
  for (const Case& t : {Case{5, false, 0}, Case{10, true, 0}, Case{25, false, 2}, Case{30, true, 2},
                        Case{99, false, 3}}) {
    int index = -1;
    EXPECT_EQ(c.Search({t.key, ""}, index), t.found) << t.key;
    EXPECT_EQ(index, t.index) << t.key;
  }
  EXPECT_EQ(c.IndexOf({20, ""}), 1);
  // IndexOf drops the insertion place and answers -1, where Search would set the index for 21 to
  // 2.
  EXPECT_EQ(c.IndexOf({21, ""}), -1);
}

TEST(SortedCollection, DuplicatesAllowedKeepsEveryItem) {
  TPairCollection c;
  c.Duplicates = true;
  c.Insert({1, "first"});
  c.Insert({1, "second"});
  c.Insert({0, "zero"});
  EXPECT_EQ(c.Count(), 3);
  EXPECT_EQ(c.At(0).second, "zero");
}

TEST(Collection, ReservingOneMoreAtATimeMovesTheItemsRarely) {
  TPairCollection c;
  int moves = 0;
  const std::pair<int, std::string>* storage = nullptr;
  for (int i = 0; i < 10000; ++i) {
    c.Reserve(c.Count() + 1);
    c.Insert({i, "x"});
    // The first pass counts as a move because storage starts null. Staying below 40 over 10000
    // items rules out growth by one; doubling from 1 takes about 14 steps.
    if (&c.At(0) != storage) ++moves;
    storage = &c.At(0);
  }
  EXPECT_LT(moves, 40);
}

TEST(StringCollection, SortsByteWiseWithCaseAndPrefixes) {
  TStringCollection c;
  // The byte E9 comes last only if bytes compare as unsigned; as a signed char it would be
  // negative and sort before B. The second "a" is dropped.
  for (const char* s : {"b", "B", "a", "ab", "a", "", "\xE9"}) c.Insert(s);
  std::vector<std::string> out;
  c.ForEach([&out](std::string& s) { out.push_back(s); });
  EXPECT_EQ(out, (std::vector<std::string>{"", "B", "a", "ab", "b", "\xE9"}));
}

}  // namespace
