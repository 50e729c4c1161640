// pakrun --deps on a game folder and on a list of paks: exactly the missing
// files with every referrer, none that the stack provides, read from the
// copies that win; the report's forms; what cannot be read.
#include "ops/referencejobs.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "ops/ops_fixture.h"
#include "support/reference_files.h"

namespace {

using Map = TReferenceFiles::TMap;

// Writes small game folders and paks to disk, runs the reference check over them, and compares its
// report, error text and exit code. Maps, programs and models are generated with known references,
// so the expected counts can be worked out by hand. The entity numbers in the reports follow the
// order in this text from zero: the worldspawn is 0 and the door 1, so reordering its lines
// changes the expected output. CheckStackReferences takes a game folder with an optional mod,
// CheckPackReferences a list of paks in which later ones win.
const std::string kStart = R"({ "classname" "worldspawn" }
{ "classname" "func_door" "model" "*1" "noise1" "doors/creak.wav" }
{ "classname" "misc_model" "model" "progs/tree.mdl" }
{ "classname" "trigger_changelevel" "map" "e1m2" }
{ "classname" "ambient_generic" "noise" "ambience/gone.wav" }
)";

class ReferenceJobsTest : public OpsTest {
 protected:
  std::ostringstream out;
  std::ostringstream err;
  // Dereferenced without a check, so the profile must exist or the fixture itself is invalid.
  const TGameProfile& quake = *FindGameProfile("quake");

  // id1's pak0 holds the map, the program and some of what they ask for; the
  // mod's loose files add one more.
  void MakeGame() {
    std::filesystem::create_directories("game/id1");
    std::filesystem::create_directories("game/mod/sound/doors");
    WriteFile("game/id1/pak0.pak",
              PakBytes({{"maps/start.bsp", TReferenceFiles::Map(Map::Quake, kStart)},
                        {"progs.dat", TReferenceFiles::Progs({"progs/tree.mdl", "weapons/ax1.wav",
                                                              "ambience/gone.wav"})},
                        {"progs/tree.mdl", "IDPO"}}));
    WriteFile("game/mod/sound/doors/creak.wav", "RIFF");
  }
};

}  // namespace

// Seven references: four from the map (creak.wav, tree.mdl, e1m2, gone.wav) and three from
// progs.dat; the door's "*1" is a model inside the map and is not counted. gone.wav is asked for
// twice but is one missing file with two referrers. The string numbers are byte offsets:
// "progs/tree.mdl" starts at 1 and takes 15 bytes with its terminator, so the next string is at
// 16, and the one after it at 16 + 16 = 32.
TEST_F(ReferenceJobsTest, AStackNamesExactlyTheMissingFilesWithEveryReferrer) {
  MakeGame();
  EXPECT_EQ(CheckStackReferences("game", "mod", quake, TListFormat::Text, out, err), 1);
  EXPECT_EQ(out.str(),
            "Missing : maps/e1m2.bsp (maps/start.bsp: entity 3 map)\n"
            "Missing : sound/ambience/gone.wav (maps/start.bsp: entity 4 noise, "
            "progs.dat: string 32)\n"
            "Missing : sound/weapons/ax1.wav (progs.dat: string 16)\n"
            "2 files read, 7 references, 3 missing\n");
  EXPECT_EQ(err.str(), "");
  // Without the mod its sound is missing too.
  out.str("");
  // An empty mod name leaves the base folder alone, so the creak.wav that the mod supplied is no
  // longer found.
  EXPECT_EQ(CheckStackReferences("game", "", quake, TListFormat::Text, out, err), 1);
  EXPECT_NE(out.str().find("Missing : sound/doors/creak.wav (maps/start.bsp: entity 1 noise1)"),
            std::string::npos);
}

// Both files in id1's pak that hold references are replaced by the mod's, so their missing names
// must vanish from the report. Two references from each new file make four, and progs/tree.mdl is
// still found in id1's pak.
TEST_F(ReferenceJobsTest, TheCopyThatWinsIsReadAndWhatIsProvidedIsNoLine) {
  MakeGame();
  // The mod's own start map replaces id1's and asks only for what is there.
  std::filesystem::create_directories("game/mod/maps");
  WriteFile("game/mod/maps/start.bsp",
            TReferenceFiles::Map(Map::Quake, R"({ "classname" "worldspawn" }
{ "model" "progs/tree.mdl" "noise" "doors/creak.wav" })"));
  WriteFile("game/mod/progs.dat", TReferenceFiles::Progs({"progs/tree.mdl", "maps/start.bsp"}));
  EXPECT_EQ(CheckStackReferences("game", "mod", quake, TListFormat::Text, out, err), 0);
  EXPECT_EQ(out.str(), "2 files read, 4 references, 0 missing\n");
}

// Providing works across paks in both directions: base.pak's map finds its wall texture in
// patch.pak. The model is in both, and the later copy is the one read, so new.pcx is reported and
// base.pak's skin.pcx is not. Map, texture and skin give three references: the model, the wall and
// new.pcx.
TEST_F(ReferenceJobsTest, PaksAloneLaterOnesOverridingAsWhichTakesThem) {
  WriteFile(
      "base.pak",
      PakBytes({{"maps/q2.bsp", TReferenceFiles::Map(Map::Quake2,
                                                     R"({ "classname" "worldspawn" }
{ "classname" "misc_banner" "model" "models/banner/tris.md2" })",
                                                     {"e1u1/wall"})},
                {"models/banner/tris.md2", TReferenceFiles::Md2({"models/banner/skin.pcx"})}}));
  WriteFile(
      "patch.pak",
      PakBytes({{"textures/e1u1/wall.wal", "wal"},
                {"models/banner/tris.md2", TReferenceFiles::Md2({"models/banner/new.pcx"})}}));
  const TGameProfile& quake2 = *FindGameProfile("quake2");
  EXPECT_EQ(CheckPackReferences({"base.pak", "patch.pak"}, quake2, TListFormat::Tsv, out, err), 1);
  EXPECT_EQ(out.str(),
            "# missing\tfile\tsource\twhere\n"
            "models/banner/new.pcx\tmodels/banner/tris.md2\tpatch.pak\tskin 0\n"
            "# 2 files read, 3 references, 1 missing\n");
  out.str("");
  EXPECT_EQ(CheckPackReferences({"base.pak", "patch.pak"}, quake2, TListFormat::Json, out, err), 1);
  // Parsed rather than compared as text, so spacing and key order are free to change.
  const nlohmann::json report = nlohmann::json::parse(out.str());
  EXPECT_EQ(report["missing"][0]["name"], "models/banner/new.pcx");
  EXPECT_EQ(report["missing"][0]["referrers"][0]["source"], "patch.pak");
  EXPECT_EQ(report["totals"]["missing"], 1);
  EXPECT_EQ(err.str(), "");
}

TEST_F(ReferenceJobsTest, WhatCannotBeReadIsAnErrorLineAndFailsTheCheck) {
  const std::string map = TReferenceFiles::Map(Map::Quake, kStart);
  // Dropping the last 20 bytes leaves the pak itself sound, but the map inside now ends before its
  // own header says it does.
  WriteFile("cut.pak", PakBytes({{"maps/cut.bsp", map.substr(0, map.size() - 20)}}));
  EXPECT_EQ(CheckPackReferences({"cut.pak"}, quake, TListFormat::Text, out, err), 1);
  EXPECT_EQ(err.str(), "Error : maps/cut.bsp (cut.pak) could not be read: member is truncated\n");
  err.str("");
  // A pak that cannot be opened also has to be named; the search leaves the rest of the error text
  // open.
  EXPECT_EQ(CheckPackReferences({"cut.pak", "none.pak"}, quake, TListFormat::Text, out, err), 1);
  EXPECT_NE(err.str().find("(none.pak)"), std::string::npos);
  err.str("");
  EXPECT_EQ(CheckStackReferences("nowhere", "", quake, TListFormat::Text, out, err), 1);
  // "Error : " is 8 characters long; what follows it is left open here.
  EXPECT_EQ(err.str().substr(0, 8), "Error : ");
}
