// The stack of a game folder: sources in each engine's search order, the copy
// that wins and those it shadows, names matched as the engine matches them,
// and every copy's bytes read back from a pak, a pk3 or a loose file.
#include "game/gamestack.h"

#include <gtest/gtest.h>

#include "game/game_fixtures.h"

namespace {

// Each test starts from a temporary tree of its own, laid out anew by SetUp; it changes files with
// Put first and opens the stack after.
class GameStackTest : public ::testing::Test {
 protected:
  // The tree engines were measured on: id1's two paks and a loose file, the
  // mod's pak0, aaa.pak, zzz.pk3 and loose files; every source holds t.cfg.
  void SetUp() override {
    // Each t.cfg holds the name of its source, so the bytes read back tell which copy was read.
    Put("id1/pak0.pak", BuildArchive({{"t.cfg", "id1 pak0"}, {"gfx/pop.lmp", "pop"}}));
    Put("id1/pak1.pak", BuildArchive({{"t.cfg", "id1 pak1"}, {"maps/e1m1.bsp", "e1m1"}}));
    Put("id1/t.cfg", "id1 loose");
    Put("mod/pak0.pak", BuildArchive({{"t.cfg", "mod pak0"}}));
    Put("mod/aaa.pak", BuildArchive({{"t.cfg", "mod aaa"}}));
    Put("mod/zzz.pk3", ZipBytes({{"t.cfg", "mod zzz"}, {"maps/", ""}, {"maps/m.bsp", "m", false}}));
    Put("mod/t.cfg", "mod loose");
    Put("mod/sub/Deep.CFG", "deep");
  }

  // Tests also use this to replace a pak of SetUp; the new archive is whole, so members still
  // wanted, such as t.cfg, must be given again.
  void Put(const std::string& path, const std::string& bytes) { PlaceFile(dir_, path, bytes); }

  // problems_ is cleared first, so it tells of the latest call only. A failed open is recorded
  // here but still returns null, so callers assert before they use the stack. The profile must be
  // a known name in its exact spelling, because the lookup's result is dereferenced at once.
  std::unique_ptr<TGameStack> Open(const char* profile, const std::string& mod = "mod") {
    std::string error;
    problems_.clear();
    auto stack = TGameStack::Open(dir_.Path(""), mod, *FindGameProfile(profile), problems_, error);
    EXPECT_NE(stack, nullptr) << error;
    return stack;
  }

  static std::vector<std::string> SourcePaths(const TGameStack& stack) {
    std::vector<std::string> paths;
    for (const auto& source : stack.Sources()) paths.push_back(source->Path());
    return paths;
  }

  // What provides name and what it shadows, as --which says it.
  static std::vector<std::string> Which(const TGameStack& stack, const std::string& name) {
    std::vector<std::string> found;
    // No match gives an empty list; otherwise the first entry is the winner and the shadowed
    // copies follow in search order.
    const std::optional<TStackFile> file = stack.Find(name);
    if (!file) return found;
    for (const TStackCopy& copy : file->Copies) found.push_back(stack.CopyText(copy));
    return found;
  }

  static std::string Bytes(const TGameStack& stack, const TStackCopy& copy) {
    std::string error;
    const std::optional<std::string> bytes = stack.ReadAll(copy, 1 << 20, error);
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or("");
  }

  TempDir dir_;
  std::vector<TStackProblem> problems_;
};

TEST_F(GameStackTest, EachProfileSearchesItsEnginesOrder) {
  using TPaths = std::vector<std::string>;
  struct TCase {
    const char* Profile;
    TPaths Sources;
  };
  // Quake takes only the numbered paks, so aaa.pak and zzz.pk3 are absent, and it searches the
  // higher number first and the loose folder last. DarkPlaces searches the loose folder first,
  // then the packs in reverse of their load order, which is aaa.pak, pak0.pak, zzz.pk3.
  const std::vector<TCase> cases{
      {"quake", {"mod/pak0.pak", "mod/", "id1/pak1.pak", "id1/pak0.pak", "id1/"}},
      {"darkplaces",
       {"mod/", "mod/zzz.pk3", "mod/pak0.pak", "mod/aaa.pak", "id1/", "id1/pak1.pak",
        "id1/pak0.pak"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Profile);
    const auto stack = Open(c.Profile);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(SourcePaths(*stack), c.Sources);
    EXPECT_EQ(problems_.size(), 0u);
    // Every source holds t.cfg: the first provides it, the others are shadowed.
    TPaths which;
    // A folder's copy is named by its file, a pack's by the pack itself: mod/ becomes mod/t.cfg,
    // while mod/pak0.pak stays as it is.
    for (const std::string& path : c.Sources)
      which.push_back(path.ends_with("/") ? path + "t.cfg" : path);
    EXPECT_EQ(Which(*stack, "t.cfg"), which);
  }
}

TEST_F(GameStackTest, TheListingHoldsEveryFileOnceWithItsWinnerFirst) {
  const auto stack = Open("darkplaces");
  ASSERT_NE(stack, nullptr);
  std::vector<std::string> names;
  for (const TStackFile& file : stack->Files()) names.emplace_back(file.Name);
  // Packs the stack reads are sources, not loose files; folder entries of a zip are no files.
  EXPECT_EQ(names, (std::vector<std::string>{"gfx/pop.lmp", "maps/e1m1.bsp", "maps/m.bsp",
                                             "sub/Deep.CFG", "t.cfg"}));
  // The names are in order and t.cfg comes last; a fixture file that sorts after it would make
  // back() another file.
  const TStackFile& cfg = stack->Files().back();
  std::vector<std::string> bytes;
  for (const TStackCopy& copy : cfg.Copies) bytes.push_back(Bytes(*stack, copy));
  EXPECT_EQ(bytes, (std::vector<std::string>{"mod loose", "mod zzz", "mod pak0", "mod aaa",
                                             "id1 loose", "id1 pak1", "id1 pak0"}));
  std::string error;
  EXPECT_EQ(stack->Size(cfg.Copies[0], error), 9);
  // Hashed as stored, loose and deflated in a pk3 alike.
  EXPECT_EQ(CopySha256(*stack, cfg.Copies[0], error),
            "78fff8ce8987bd957aa77aa80ca2d44640c2479e94fd0f2055affe487f78a304");
  EXPECT_EQ(CopySha256(*stack, cfg.Copies[1], error),
            "73df8e906a3131eae49c8d56aa3b991d9a62644e77d2228d3b6a9ec6866522ac");
}

TEST_F(GameStackTest, NamesMatchAsTheEngineMatchesThem) {
  Put("mod/MAPS/Big.bsp", "loose upper");
  Put("mod/pak0.pak", BuildArchive({{"t.cfg", "mod pak0"}, {"Progs.DAT", "progs"}}));
  struct TCase {
    const char* Profile;
    const char* Asked;
    std::vector<std::string> Found;
  };
  // Quake compares names exactly, in paks and on disk alike. DarkPlaces ignores case, and a loose
  // copy is reported as the disk spells it: asking for sub/deep.cfg gives mod/sub/Deep.CFG.
  const std::vector<TCase> cases{
      {"quake", "progs.dat", {}},
      {"quake", "Progs.DAT", {"mod/pak0.pak"}},
      {"quake", "sub/deep.cfg", {}},
      {"darkplaces", "progs.dat", {"mod/pak0.pak"}},
      {"darkplaces", "sub/deep.cfg", {"mod/sub/Deep.CFG"}},
      {"darkplaces",
       "T.CFG",
       {"mod/t.cfg", "mod/zzz.pk3", "mod/pak0.pak", "mod/aaa.pak", "id1/t.cfg", "id1/pak1.pak",
        "id1/pak0.pak"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Profile) + " " + c.Asked);
    const auto stack = Open(c.Profile);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(Which(*stack, c.Asked), c.Found);
  }
}

TEST_F(GameStackTest, QuakeTwoOpensALooseFileByItsNameOrItsLowerCaseName) {
  TempDir q2;
  PlaceFile(q2, "baseq2/pak0.pak", BuildArchive({{"Maps/Base1.bsp", "pak"}, {"x.cfg", "x"}}));
  PlaceFile(q2, "baseq2/maps/base1.bsp", "loose lower");
  PlaceFile(q2, "baseq2/Env/Sky.pcx", "loose upper");
  std::string error;
  std::vector<TStackProblem> problems;
  const auto stack = TGameStack::Open(q2.Path(""), "", *FindGameProfile("quake2"), problems, error);
  ASSERT_NE(stack, nullptr) << error;
  EXPECT_EQ(SourcePaths(*stack), (std::vector<std::string>{"baseq2/pak0.pak", "baseq2/"}));
  // The pak matches without regard to case. The loose folder has no MAPS/BASE1.BSP, but the
  // lower-case name maps/base1.bsp exists and is found second.
  EXPECT_EQ(Which(*stack, "MAPS/BASE1.BSP"),
            (std::vector<std::string>{"baseq2/pak0.pak", "baseq2/maps/base1.bsp"}));
  EXPECT_EQ(Which(*stack, "Env/Sky.pcx"), (std::vector<std::string>{"baseq2/Env/Sky.pcx"}));
  EXPECT_EQ(Which(*stack, "env/sky.pcx"), (std::vector<std::string>{}));
}

TEST_F(GameStackTest, QuakesNumberedPaksEndAtAGapOrAnEmptyPak) {
  // id1 now holds pak0, pak1 and pak3; the numbering ends at the missing pak2, so pak3 is no
  // source.
  Put("id1/pak3.pak", BuildArchive({{"t.cfg", "after a gap"}}));
  auto stack = Open("quake");
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(SourcePaths(*stack), (std::vector<std::string>{"mod/pak0.pak", "mod/", "id1/pak1.pak",
                                                           "id1/pak0.pak", "id1/"}));
  // With pak2 added the numbers 0 to 3 have no gap left, so what ends the list is the empty pak1,
  // which is itself no source either.
  Put("id1/pak1.pak", BuildArchive({}));
  Put("id1/pak2.pak", BuildArchive({{"t.cfg", "after an empty pak"}}));
  stack = Open("quake");
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(SourcePaths(*stack),
            (std::vector<std::string>{"mod/pak0.pak", "mod/", "id1/pak0.pak", "id1/"}));
  EXPECT_EQ(problems_.size(), 0u);
}

TEST_F(GameStackTest, APackThatCannotBeReadIsLeftOutWithItsReason) {
  Put("mod/aaa.pak", "not a pak at all");
  // The bytes start with a zip signature, but no valid archive follows. The space after \x04 ends
  // the hex escape, which would otherwise take in the letters d and a.
  Put("mod/zzz.pk3", "PK\x03\x04 damaged");
  const auto stack = Open("darkplaces");
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(SourcePaths(*stack), (std::vector<std::string>{"mod/", "mod/pak0.pak", "id1/",
                                                           "id1/pak1.pak", "id1/pak0.pak"}));
  // A wrong count must stop the test here, since the next lines index both entries. They come in
  // load order, paks before pk3.
  ASSERT_EQ(problems_.size(), 2u);
  EXPECT_EQ(problems_[0].Path, "mod/aaa.pak");
  EXPECT_EQ(problems_[0].Reason, "no valid pak file");
  EXPECT_EQ(problems_[1].Path, "mod/zzz.pk3");
  EXPECT_FALSE(problems_[1].Reason.empty());
}

TEST_F(GameStackTest, AFolderThatIsNotThereOrNoFolderNameIsAnError) {
  // mod/sub, . and .. are folders that exist, so for these it is the form of the name that is
  // refused.
  for (const std::string mod : {"nosuch", "../mod", "mod/sub", ".", ".."}) {
    SCOPED_TRACE(mod);
    std::string error;
    std::vector<TStackProblem> problems;
    EXPECT_EQ(TGameStack::Open(dir_.Path(""), mod, *FindGameProfile("quake"), problems, error),
              nullptr);
    EXPECT_FALSE(error.empty());
  }
  // The base game named as the mod is the base game alone.
  const auto stack = Open("quake", "id1");
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(SourcePaths(*stack),
            (std::vector<std::string>{"id1/pak1.pak", "id1/pak0.pak", "id1/"}));
}

TEST_F(GameStackTest, EqualNamesInOnePakResolveAsTheEnginesLookupDoes) {
  // DarkPlaces bisects its sorted list: of two equal names it finds the
  // second here, QuakeSpasm the first.
  Put("mod/pak0.pak",
      BuildArchive(
          {{"gfx/pop.lmp", "p"}, {"gfx.wad", "w"}, {"a.cfg", "first"}, {"a.cfg", "second"}}));
  const auto quake = Open("quake");
  const auto darkplaces = Open("darkplaces");
  ASSERT_NE(quake, nullptr);
  ASSERT_NE(darkplaces, nullptr);
  EXPECT_EQ(Bytes(*quake, quake->Find("a.cfg")->Copies.front()), "first");
  // The sorted list is a.cfg, a.cfg, gfx.wad, gfx/pop.lmp, at 0 to 3; a bisection starts at (0 +
  // 3) / 2 = 1, the second a.cfg. The two gfx members are thus part of the case: changing their
  // number can change the winner.
  EXPECT_EQ(Bytes(*darkplaces, darkplaces->Find("a.cfg")->Copies.front()), "second");
  EXPECT_EQ(darkplaces->Find("a.cfg")->Copies.size(), 2u);
}

TEST_F(GameStackTest, AMemberOutsideItsPakIsAReadError) {
  std::string pak = BuildArchive({{"t.cfg", "mod pak0"}});
  // The pak is a 12-byte header, 8 bytes of data and one 64-byte entry: a name of 56, a position
  // of 4, a length of 4. So the length is at 12 + 8 + 56 + 4 = 80, and 1000 runs past the 84-byte
  // file.
  pak.replace(12 + 8 + 56 + 4, 4, Int32Bytes(1000));  // the entry's length
  Put("mod/pak0.pak", pak);
  const auto stack = Open("quake");
  ASSERT_NE(stack, nullptr);
  std::string error;
  EXPECT_FALSE(stack->ReadAll(stack->Find("t.cfg")->Copies.front(), 1 << 20, error));
  EXPECT_EQ(error, "member outside file");
  // One of no bytes reads as nothing, wherever it points.
  pak = BuildArchive({{"t.cfg", ""}});
  // Without data the entry follows the header at once, so its position is at 12 + 56 = 68;
  // 16777215 lies far beyond the file's 76 bytes.
  pak.replace(12 + 56, 4, Int32Bytes(16777215));  // the entry's position
  Put("mod/pak0.pak", pak);
  const auto again = Open("quake");
  ASSERT_NE(again, nullptr);
  const std::optional<std::string> bytes =
      again->ReadAll(again->Find("t.cfg")->Copies.front(), 1 << 20, error);
  // A failed read would be an empty optional, which never equals an empty string, so this tells
  // the two apart.
  EXPECT_EQ(bytes, std::string()) << error;
}

}  // namespace
