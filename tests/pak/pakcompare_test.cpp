// Two archives compared name by name over their indexes, and which archive of
// a search list provides a name.
#include "pak/pakcompare.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "pak/pak_fixtures.h"

namespace {

// The names of a comparison, each kind in the order its lines are written.
struct TDiffNames {
  std::vector<std::string> OnlyInFirst;
  std::vector<std::string> OnlyInSecond;
  std::vector<std::string> Differ;
  // Compares the lists element by element, so a name in the wrong order fails a test just as a
  // missing one does.
  bool operator==(const TDiffNames&) const = default;
};

// GoogleTest finds this by argument type and uses it to print both sides when an EXPECT_EQ fails.
void PrintTo(const TDiffNames& names, std::ostream* out) {
  const auto list = [out](const char* label, const std::vector<std::string>& items) {
    *out << label << ':';
    for (const std::string& item : items) *out << " \"" << item << '"';
    *out << "; ";
  };
  list("only in first", names.OnlyInFirst);
  list("only in second", names.OnlyInSecond);
  list("differ", names.Differ);
}

std::unique_ptr<TPakFile> Open(const std::string& bytes) {
  auto pak = TPakFile::Init(std::make_unique<TMemoryStream>(bytes));
  // The ASSERT macros return without a value, so a function that returns a pointer has to use
  // EXPECT.
  EXPECT_TRUE(pak);
  return pak;
}

// Sorts the names of two archives into the three lists in two steps. FindDifferingNames first
// yields flags for the names both archives hold; the walk over both indexes then meets those names
// again and takes one flag for each, so both have to go through the shared names in the same
// order.
TDiffNames Compare(const std::string& a, const std::string& b) {
  const std::unique_ptr<TPakFile> first = Open(a);
  const std::unique_ptr<TPakFile> second = Open(b);
  std::vector<bool> differs;
  TComparedSide failedIn = TComparedSide::First;
  EXPECT_EQ(FindDifferingNames(*first, *second, differs, failedIn), pakOk);
  TDiffNames names;
  std::size_t inBoth = 0;
  ForEachNamePair(first->Index().Entries(), second->Index().Entries(), [&](const TNamePair& pair) {
    if (pair.Second.empty()) {
      names.OnlyInFirst.emplace_back(pair.Name);
    } else if (pair.First.empty()) {
      // The index advances only when this condition is evaluated, that is for names both sides
      // hold; names on one side use up no flag. With too few flags, at() throws instead of reading
      // past the end.
      names.OnlyInSecond.emplace_back(pair.Name);
    } else if (differs.at(inBoth++)) {
      names.Differ.emplace_back(pair.Name);
    }
    return true;
  });
  // Flags left over after the walk would mean that the two steps disagree on which names are
  // shared.
  EXPECT_EQ(inBoth, differs.size());
  return names;
}

std::vector<TMember> Reversed(std::vector<TMember> members) {
  std::reverse(members.begin(), members.end());
  return members;
}

}  // namespace

TEST(PakCompareTest, NamesOnlyOneHoldsAndNamesWithOtherBytes) {
  const std::string big(3 << 20, 'b');
  // Same length and same bytes up to the last one, so a comparison that stops early would call the
  // two equal.
  std::string bigChangedAtTheEnd = big;
  bigChangedAtTheEnd.back() = 'c';
  const std::vector<TMember> many = {{"m/1", "one"}, {"m/2", "two"}, {"m/3", "three"}};
  struct TCase {
    const char* label;
    std::string first;
    std::string second;
    TDiffNames expected;
  };
  // Expected lists stand in the order only in first, only in second, differ. In the case outside
  // the file, both archives are 12 + 128 = 140 bytes long and "out" would end at 5 + 900 = 905, so
  // it is expected to differ although both entries are identical; "empty" has length 0 and counts
  // as equal at 9999 and at 12.
  const std::vector<TCase> cases = {
      {"by name and bytes",
       BuildArchive({{"both", "1"}, {"changed", "2"}, {"longer", "abc"}, {"onlya", "3"}}),
       BuildArchive({{"both", "1"}, {"changed", "9"}, {"longer", "abcd"}, {"onlyb", "4"}}),
       {{"onlya"}, {"onlyb"}, {"changed", "longer"}}},
      {"the same", BuildArchive(many), BuildArchive(many), {}},
      // Laid out in other orders: the bytes are read in the first's order.
      {"the same laid out otherwise", BuildArchive(Reversed(many)), BuildArchive(many), {}},
      {"other bytes laid out otherwise",
       BuildArchive(Reversed(many)),
       BuildArchive({{"m/1", "uno"}, {"m/2", "two"}, {"m/3", "tres!"}}),
       {{}, {}, {"m/1", "m/3"}}},
      // Names that sort first and last, a name another begins with, and bytes
      // past ASCII, which sort after it.
      {"names at the ends of the walk",
       BuildArchive({{"a", "1"}, {"ab", "2"}, {"m", "3"}, {"\xc3\xa9t\xc3\xa9", "4"}}),
       BuildArchive({{"0", "1"}, {"ab/c", "2"}, {"m", "3"}, {"zz", "4"}, {"\xff", "5"}}),
       {{"a", "ab", "\xc3\xa9t\xc3\xa9"}, {"0", "ab/c", "zz", "\xff"}, {}}},
      {"the second empty", BuildArchive(many), BuildArchive({}), {{"m/1", "m/2", "m/3"}, {}, {}}},
      {"the first empty", BuildArchive({}), BuildArchive(many), {{}, {"m/1", "m/2", "m/3"}, {}}},
      {"both empty", BuildArchive({}), BuildArchive({}), {}},
      // What follows a name's NUL is no part of it.
      {"bytes behind the NUL",
       BuildArchive({{std::string("x\0junk", 6), "1"}}),
       BuildArchive({{std::string("x\0more", 6), "1"}}),
       {}},
      // Members longer than one read, equal and differing in their last byte.
      {"large members",
       BuildArchive({{"big", big}, {"changed", big}}),
       BuildArchive({{"big", big}, {"changed", bigChangedAtTheEnd}}),
       {{}, {}, {"changed"}}},
      // A member of no bytes is empty wherever it points; one outside its
      // file has no bytes to be the same as.
      {"outside the file",
       HeaderBytes("PACK", 12, 128) + EntryBytes("empty", 9999, 0) + EntryBytes("out", 5, 900),
       HeaderBytes("PACK", 12, 128) + EntryBytes("empty", 12, 0) + EntryBytes("out", 5, 900),
       {{}, {}, {"out"}}},
  };
  for (const TCase& c : cases) EXPECT_EQ(Compare(c.first, c.second), c.expected) << c.label;
}

// Entries of one name count one by one: held twice against once, or in
// another order, the name differs.
TEST(PakCompareTest, EveryEntryOfANameCounts) {
  const std::string twice = BuildArchive({{"dup", "1"}, {"dup", "2"}, {"z", "z"}});
  const std::string once = BuildArchive({{"dup", "1"}, {"z", "z"}});
  const std::string swapped = BuildArchive({{"dup", "2"}, {"dup", "1"}, {"z", "z"}});
  const TDiffNames dupDiffers{{}, {}, {"dup"}};
  // Each pair is compared both ways round, since the surplus or reordered entry may be on either
  // side; "z" is equal throughout and must not be listed.
  for (const std::string* other : {&once, &swapped}) {
    EXPECT_EQ(Compare(twice, *other), dupDiffers);
    EXPECT_EQ(Compare(*other, twice), dupDiffers);
  }
  // Moving "z" to the front changes positions but not the order of the two "dup" entries among
  // themselves, so nothing differs.
  EXPECT_EQ(Compare(twice, BuildArchive({{"z", "z"}, {"dup", "1"}, {"dup", "2"}})), TDiffNames{});
}

TEST(PakCompareTest, AReadThatFailsSaysWhose) {
  // Names and lengths match on both sides, so only the members' bytes can settle the comparison
  // and they have to be read.
  const std::string bytes = BuildArchive({{"a", "same"}, {"b", "same"}});
  for (const TComparedSide side : {TComparedSide::First, TComparedSide::Second}) {
    auto failing = std::make_unique<TMemoryStream>(bytes);
    // The archive takes ownership of the stream; this pointer stays usable while broken lives.
    TMemoryStream* stream = failing.get();
    std::unique_ptr<TPakFile> broken = TPakFile::Init(std::move(failing));
    ASSERT_TRUE(broken);
    // Set only after Init, which has to read the header and directory itself; from here on a read
    // of one byte or more fails.
    stream->readableBytes = 0;
    const std::unique_ptr<TPakFile> whole = Open(bytes);
    TPakFile& first = side == TComparedSide::First ? *broken : *whole;
    TPakFile& second = side == TComparedSide::First ? *whole : *broken;
    std::vector<bool> differs;
    // Starts as the wrong side, so the check below passes only if the call really sets it.
    TComparedSide failedIn =
        side == TComparedSide::First ? TComparedSide::Second : TComparedSide::First;
    EXPECT_EQ(FindDifferingNames(first, second, differs, failedIn), pakReadError);
    EXPECT_EQ(failedIn, side);
  }
}

namespace {

TPakListing Listing(const std::vector<std::string>& names) {
  TPakListing listing;
  for (const std::string& name : names) {
    TListedMember member;
    // Copies at most pakNameSize bytes, with no terminator of its own, and keeps upper and lower
    // case as given. Position and length are not set, as these listings serve only to look up
    // names.
    std::copy_n(name.begin(), std::min(name.size(), pakNameSize), member.Entry.Name.begin());
    listing.Members.push_back(member);
  }
  return listing;
}

}  // namespace

TEST(PakCompareTest, TheLatestArchiveProvidesAndShadowsTheEarlierOnes) {
  const std::vector<TPakListing> search{Listing({"maps/e1m1.bsp"}), Listing({"progs.dat"}),
                                        Listing({"MAPS/E1M1.BSP"}), Listing({"maps/e1m1.bsp"})};
  // Results are indexes into search. Under this profile case matters: 3 provides the name, 0 is
  // shadowed, and the upper-case name in 2 is no match.
  const TWhichResult exact = WhichProvides("maps/e1m1.bsp", search, *FindEngineProfile("quake"));
  EXPECT_EQ(exact.Provider, 3);
  EXPECT_EQ(exact.Shadowed, std::vector<int>{0});
  // Here case is ignored, so 2 is shadowed as well, and the list runs from the latest archive to
  // the earliest.
  const TWhichResult noCase = WhichProvides("maps/e1m1.bsp", search, *FindEngineProfile("quake2"));
  EXPECT_EQ(noCase.Provider, 3);
  EXPECT_EQ(noCase.Shadowed, (std::vector<int>{2, 0}));
  // No listing holds this name, which gives -1 instead of an index.
  EXPECT_EQ(WhichProvides("gfx.wad", search, *FindEngineProfile("quake")).Provider, -1);
}
