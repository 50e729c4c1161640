// The references of maps, programs and models: which files each asks for and
// where it asks, what a map holds itself left out, and damaged members.
#include "media/references.h"

#include <gtest/gtest.h>

#include "media/bspmap.h"
#include "media/entities.h"
#include "support/reference_files.h"

namespace {

using Map = TReferenceFiles::TMap;

// Runs FindReferences over maps, programs, models and sprites built in memory, and checks which
// file names come out, in what order and from which place. Found turns the result into lines for
// the tests of valid members, while the damage tests look at the status alone. The last tests go
// one level down, to ParseMapEntities and ReadBspHeader. AsBytes copies nothing: a temporary
// string given to it lives only to the end of that statement, so its result must not be kept
// longer.
std::span<const std::uint8_t> AsBytes(const std::string& member) {
  return {reinterpret_cast<const std::uint8_t*>(member.data()), member.size()};
}

// Each reference as "first name @ where".
std::vector<std::string> Found(const std::string& name, const std::string& member) {
  // Only the first candidate name is printed; a reference may have several. The status check is an
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  const TMediaReferences found = FindReferences(name, AsBytes(member));
  EXPECT_EQ(found.Status, TMediaStatus::Ok) << name;
  std::vector<std::string> lines;
  for (const TMediaReference& ref : found.References)
    lines.push_back(ref.Names[0] + " @ " + ref.Where);
  return lines;
}

// Five entities, counted from 0, and the numbers show up in the expected places. The line with
// slashes is part of the text and must be skipped by the parser. The wad key gives no reference,
// and "*1" and "*2" are models inside the map itself.
const std::string kQuakeEntities = R"({
"classname" "worldspawn"
"sky" "storm"
"wad" "gfx/base.wad"
}
// a comment the compilers leave
{
"classname" "func_door"
"model" "*1"
"noise1" "doors/creak.wav"
}
{ "classname" "misc_model" "model" "progs/tree.mdl" "origin" "0 0 0" }
{
"classname" "trigger_changelevel"
"map" "e1m2"
"model" "*2"
}
{
"classname" "ambient_generic"
"noise" "ambience/gone.wav"
}
)";

TEST(MapReferences, QuakeEntitiesNameModelsSoundsTheNextMapAndTheSky) {
  // References come in the order of the entities. The sky name becomes six sides under gfx/env,
  // sounds get the sound/ folder, a map gets maps/ and .bsp, and a model's path is kept as it is.
  const std::vector<std::string> expected = {"gfx/env/stormrt.tga @ entity 0 sky",
                                             "gfx/env/stormbk.tga @ entity 0 sky",
                                             "gfx/env/stormlf.tga @ entity 0 sky",
                                             "gfx/env/stormft.tga @ entity 0 sky",
                                             "gfx/env/stormup.tga @ entity 0 sky",
                                             "gfx/env/stormdn.tga @ entity 0 sky",
                                             "sound/doors/creak.wav @ entity 1 noise1",
                                             "progs/tree.mdl @ entity 2 model",
                                             "maps/e1m2.bsp @ entity 3 map",
                                             "sound/ambience/gone.wav @ entity 4 noise"};
  // Both formats carry the same entity text, so they must give the same list.
  for (const Map kind : {Map::Quake, Map::Bsp2}) {
    EXPECT_EQ(Found("maps/start.bsp", TReferenceFiles::Map(kind, kQuakeEntities)), expected);
  }
  // A sky side may be any picture the engines load.
  const TMediaReferences refs =
      FindReferences("MAPS/START.BSP", AsBytes(TReferenceFiles::Map(Map::Quake, kQuakeEntities)));
  // The capitals in the file name above must not matter. This is an ASSERT because the next check
  // reads element 0.
  ASSERT_FALSE(refs.References.empty());
  EXPECT_EQ(refs.References[0].Names,
            (std::vector<std::string>{"gfx/env/stormrt.tga", "gfx/env/stormrt.pcx",
                                      "gfx/env/stormrt.png", "gfx/env/stormrt.jpg"}));
}

TEST(MapReferences, Quake2MapsNameTexturesAndTheirEnginesLevels) {
  // Entity 2's sound starts with * and entity 7's model is in the map, so neither gives a
  // reference, but both still count in the numbering. "*base2$start" loses its star and everything
  // from the $ on, leaving maps/base2.bsp. The .pcx and .cin targets go to pics/ and video/, and a
  // noise without an extension gets .wav.
  const std::string entities = R"({ "classname" "worldspawn" "sky" "unit1_" }
{ "classname" "target_speaker" "noise" "world/amb10" }
{ "classname" "target_speaker" "noise" "*pain100_1.wav" }
{ "classname" "target_changelevel" "map" "*base2$start" }
{ "classname" "target_changelevel" "map" "victory.pcx" }
{ "classname" "target_changelevel" "map" "end.cin" }
{ "classname" "misc_banner" "model" "models/objects/banner/tris.md2" }
{ "classname" "func_plat" "model" "*3" }
)";
  const std::string map =
      TReferenceFiles::Map(Map::Quake2, entities, {"e1u1/floor1_3", "e1u1/wall", "e1u1/floor1_3"});
  const std::vector<std::string> found = Found("maps/base1.bsp", map);
  // Textures come after all the entities. floor1_3 is given twice to the fixture but listed once,
  // at its first place.
  const std::vector<std::string> expected = {"env/unit1_rt.tga @ entity 0 sky",
                                             "env/unit1_bk.tga @ entity 0 sky",
                                             "env/unit1_lf.tga @ entity 0 sky",
                                             "env/unit1_ft.tga @ entity 0 sky",
                                             "env/unit1_up.tga @ entity 0 sky",
                                             "env/unit1_dn.tga @ entity 0 sky",
                                             "sound/world/amb10.wav @ entity 1 noise",
                                             "maps/base2.bsp @ entity 3 map",
                                             "pics/victory.pcx @ entity 4 map",
                                             "video/end.cin @ entity 5 map",
                                             "models/objects/banner/tris.md2 @ entity 6 model",
                                             "textures/e1u1/floor1_3.wal @ texture e1u1/floor1_3",
                                             "textures/e1u1/wall.wal @ texture e1u1/wall"};
  EXPECT_EQ(found, expected);
}

TEST(ProgramReferences, StringsThatAreFileNamesOnly) {
  // The last five are not file names: a message, a word without an extension, an extension without
  // a name, a name with a space and a model inside a map.
  const std::string progs = TReferenceFiles::Progs(
      {"progs/player.mdl", "weapons/ax1.wav", "maps/b_bh10.bsp", "progs/s_bubble.spr",
       "You got the shotgun", "start", ".wav", "a name.wav", "*1"});
  // The number is the string's offset in the table, which starts with an empty string at 0. The
  // first name takes 16 characters and a zero byte, so the next is at 1 + 17 = 18, then 18 + 16 =
  // 34 and 34 + 16 = 50.
  const std::vector<std::string> expected = {
      "progs/player.mdl @ string 1", "sound/weapons/ax1.wav @ string 18",
      "maps/b_bh10.bsp @ string 34", "progs/s_bubble.spr @ string 50"};
  EXPECT_EQ(Found("progs.dat", progs), expected);
  // The QuakeWorld program is known as well, in any case of letters.
  EXPECT_EQ(Found("QWPROGS.DAT", progs), expected);
  // A program in a folder is none the engine runs.
  EXPECT_FALSE(HoldsReferences("progs/progs.dat"));
}

TEST(ModelReferences, Md2NamesItsSkins) {
  const std::string model =
      TReferenceFiles::Md2({"models/monsters/tank/skin.pcx", "models/monsters/tank/pain.pcx"});
  // Skin names are paths from the game's root and are reported unchanged, with the skin's index as
  // the place.
  EXPECT_EQ(Found("models/monsters/tank/tris.md2", model),
            (std::vector<std::string>{"models/monsters/tank/skin.pcx @ skin 0",
                                      "models/monsters/tank/pain.pcx @ skin 1"}));
}

TEST(ModelReferences, Sp2NamesItsFramesPictures) {
  const std::string sprite =
      TReferenceFiles::Sp2({"sprites/s_bubble_0.pcx", "sprites/s_bubble_1.pcx"});
  // The frames of a Quake II sprite are separate pictures, so each frame gives one reference.
  EXPECT_EQ(Found("sprites/s_bubble.sp2", sprite),
            (std::vector<std::string>{"sprites/s_bubble_0.pcx @ frame 0",
                                      "sprites/s_bubble_1.pcx @ frame 1"}));
  // A Quake sprite holds its pictures: it is not read at all.
  EXPECT_FALSE(HoldsReferences("progs/s_bubble.spr"));
}

// Every member cut short at every length is reported as damaged; none crashes
// or names garbage.
TEST(References, EveryTruncatedMemberIsDamaged) {
  // Losing the last byte alone must already be noticed, so a member added here must not end in
  // bytes that its reader ignores.
  const std::vector<std::pair<std::string, std::string>> members = {
      {"maps/q1.bsp", TReferenceFiles::Map(Map::Quake, kQuakeEntities)},
      {"maps/bsp2.bsp", TReferenceFiles::Map(Map::Bsp2, kQuakeEntities)},
      {"maps/q2.bsp",
       TReferenceFiles::Map(Map::Quake2, "{ \"classname\" \"worldspawn\" }", {"a/b"})},
      {"progs.dat", TReferenceFiles::Progs({"progs/player.mdl"})},
      {"m/tris.md2", TReferenceFiles::Md2({"m/skin.pcx"})},
      {"s/a.sp2", TReferenceFiles::Sp2({"s/a.pcx"})}};
  for (const auto& [name, member] : members) {
    for (std::size_t length = 0; length < member.size(); ++length) {
      SCOPED_TRACE(name + " cut to " + std::to_string(length));
      // substr makes a shorter copy, which lives until FindReferences returns.
      const TMediaReferences refs = FindReferences(name, AsBytes(member.substr(0, length)));
      EXPECT_NE(refs.Status, TMediaStatus::Ok);
    }
  }
}

TEST(References, WrongKindsAndHostileFieldsAreBadHeaders) {
  std::string progs = TReferenceFiles::Progs({"progs/player.mdl"});
  // The four bytes are little-endian 0x7FFFFFFF, a table of about 2 GiB. It is reported as
  // Truncated because the member ends long before that.
  progs[44] = '\xFF', progs[45] = '\xFF', progs[46] = '\xFF', progs[47] = '\x7F';  // table size
  std::string model = TReferenceFiles::Md2({"skin.pcx"});
  // The count of skins is read as signed: -1 makes a bad header, not a huge count that runs past
  // the end.
  model[20] = '\xFF', model[21] = '\xFF', model[22] = '\xFF', model[23] = '\xFF';  // -1 skins
  EXPECT_EQ(FindReferences("progs.dat", AsBytes(progs)).Status, TMediaStatus::Truncated);
  EXPECT_EQ(FindReferences("m.md2", AsBytes(model)).Status, TMediaStatus::BadHeader);
  // The name says map, but the content starts with PACK, which is no map header.
  EXPECT_EQ(FindReferences("maps/x.bsp", AsBytes("PACK not a map at all")).Status,
            TMediaStatus::BadHeader);
  // The name alone decides here; the map path in the text is not looked for.
  EXPECT_EQ(FindReferences("readme.txt", AsBytes("maps/x.bsp")).Status, TMediaStatus::Unsupported);
}

TEST(TMapEntities, ReadAsTheEnginesTokenize) {
  struct Case {
    std::string text;
    TMediaStatus status;
    std::size_t entities;
  };
  // Words without quotes are tokens too, and an empty value is allowed. Text that ends inside an
  // entity is Truncated and that entity is dropped. A token outside the braces or a brace in place
  // of a value is BadHeader, with the entities finished before it kept: "{ } \"stray\"" leaves 1.
  const std::vector<Case> cases = {
      {"", TMediaStatus::Ok, 0},
      {"{ classname worldspawn } {\"a\" \"b\"}", TMediaStatus::Ok, 2},
      {"{ \"a\" \"\" }", TMediaStatus::Ok, 1},
      {"{ \"a\" \"b\" ", TMediaStatus::Truncated, 0},
      {"{ \"a\" ", TMediaStatus::Truncated, 0},
      {"{ \"a\" \"unclosed", TMediaStatus::Truncated, 0},
      {"{ } \"stray\"", TMediaStatus::BadHeader, 1},
      {"{ \"a\" { }", TMediaStatus::BadHeader, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TMapEntities parsed = ParseMapEntities(c.text);
    EXPECT_EQ(parsed.Status, c.status);
    EXPECT_EQ(parsed.Entities.size(), c.entities);
  }
  // The comment ends at the line break, so sky is not read as a key but message is. Quotes keep
  // the space in "a b".
  const TMapEntities bare = ParseMapEntities("{ classname worldspawn // sky x\n message \"a b\" }");
  ASSERT_EQ(bare.Entities.size(), 1u);
  EXPECT_EQ(bare.Entities[0].Pairs, (std::vector<std::pair<std::string, std::string>>{
                                        {"classname", "worldspawn"}, {"message", "a b"}}));
}

TEST(BspMap, TheHeaderOfEachFormat) {
  // The list needs tuples of one type, so write each lump count with the u suffix; it also matches
  // the unsigned size() below.
  for (const auto& [kind, format, lumps] : {std::tuple{Map::Quake, TBspFormat::Quake, 15u},
                                            std::tuple{Map::Bsp2, TBspFormat::Bsp2, 15u},
                                            std::tuple{Map::Quake2, TBspFormat::Quake2, 19u}}) {
    const std::string map = TReferenceFiles::Map(kind, "{ }");
    const TBspHeader header = ReadBspHeader(AsBytes(map));
    EXPECT_EQ(header.Status, TMediaStatus::Ok);
    EXPECT_EQ(header.Format, format);
    EXPECT_EQ(header.Lumps.size(), lumps);
    // Getting exactly the text put in shows that the entity lump's offset and length were both
    // read rightly for each format.
    EXPECT_EQ(BspEntityText(header, AsBytes(map)), "{ }");
  }
}

}  // namespace
