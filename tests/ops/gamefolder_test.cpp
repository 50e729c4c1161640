// A game folder opened for pakdesk's stack window, and what unpacking it
// writes: the copies that win, only below the folder.
#include "ops/gamefolder.h"

#include "ops/gameunpack.h"
#include "ops/ops_fixture.h"
#include "support/reference_files.h"

namespace {

// Builds small game folders on disk, opens them as a base folder with a mod over it, and checks
// the resulting stack and the files unpacked from it. Both tests write id1 and mod before
// TGameFolder::Open, then call Mark() so that NewLines() and NewBoxes() return just the reports of
// the step under test.
class GameFolderTest : public OpsTest {
 protected:
  const TGameProfile& quake = *FindGameProfile("quake");
};

}  // namespace

TEST_F(GameFolderTest, OpeningReportsWhatTheStackHoldsAndLacks) {
  std::filesystem::create_directories("game/id1");
  std::filesystem::create_directories("game/mod");
  WriteFile("game/id1/pak0.pak",
            PakBytes({{"maps/a.bsp", TReferenceFiles::Map(TReferenceFiles::TMap::Quake,
                                                          "{ \"model\" \"progs/gone.mdl\" }")},
                      {"a.cfg", "id1"}}));
  WriteFile("game/mod/a.cfg", "mod");
  Mark();
  const std::unique_ptr<TGameFolder> game = TGameFolder::Open("game", "mod", quake, Reporter());
  ASSERT_NE(game, nullptr);
  // The three sources are the id1 folder, its pak0.pak and the mod folder. The mod's a.cfg shadows
  // the one in the pak, and the missing file is the model the map names.
  EXPECT_EQ(NewLines(),
            (std::vector<std::string>{"Opening game folder game for quake, mod mod",
                                      "2 files from 3 sources, 1 shadowed, 1 missing"}));
  EXPECT_EQ(game->Title(), "game (quake, mod mod)");
  ASSERT_EQ(game->References().Missing.size(), 1u);
  EXPECT_EQ(game->References().Missing[0].Name, "progs/gone.mdl");
  Mark();
  // A mod name that climbs out of the game folder gives null and one error.
  EXPECT_EQ(TGameFolder::Open("game", "../x", quake, Reporter()), nullptr);
  ASSERT_EQ(NewBoxes().size(), 1u);
}

TEST_F(GameFolderTest, UnpackWritesTheWinnersAndNothingOutsideTheFolder) {
  std::filesystem::create_directories("game/id1");
  std::filesystem::create_directories("game/mod");
  WriteFile(
      "game/id1/pak0.pak",
      PakBytes(
          {{"a.cfg", "id1"}, {"../escaped.cfg", "out"}, {"maps/b.bsp", "b"}, {"sub/c.txt", "c"}}));
  WriteFile("game/mod/a.cfg", "mod");
  const std::unique_ptr<TGameFolder> game = TGameFolder::Open("game", "mod", quake, Reporter());
  ASSERT_NE(game, nullptr);
  // A link where a folder goes: nothing is written through it.
  std::filesystem::create_directories("out");
  std::filesystem::create_directories("elsewhere");
  // The target is relative to out, so sub/c.txt written through the link would land in
  // elsewhere/c.txt.
  std::filesystem::create_directory_symlink("../elsewhere", "out/sub");
  std::vector<std::size_t> every(game->Stack().Files().size());
  for (std::size_t i = 0; i < every.size(); ++i) every[i] = i;
  Mark();
  UnpackGameFiles(*game, every, "out", Reporter());
  EXPECT_EQ(ReadFile("out/a.cfg"), "mod");
  EXPECT_EQ(ReadFile("out/maps/b.bsp"), "b");
  EXPECT_FALSE(std::filesystem::exists("escaped.cfg"));
  EXPECT_FALSE(std::filesystem::exists("elsewhere/c.txt"));
  EXPECT_EQ(NewBoxes().size(), 2u);
  // The 4 bytes are "mod" and "b"; ../escaped.cfg and sub/c.txt are the two left out.
  EXPECT_EQ(NewLines().back(), "2 members unpacked (4 bytes), 2 not unpacked");
}
