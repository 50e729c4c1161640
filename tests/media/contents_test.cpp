// The parts of container members: a WAD2's lumps, a map's textures, a model's
// skins, a sprite's frames; hostile directories refused, every cut member read
// without a fault.
#include "media/contents.h"

#include <gtest/gtest.h>

#include "media/bspmap.h"
#include "media/maptextures.h"
#include "media/quakeimage.h"
#include "media/wad.h"
#include "support/media_fixtures.h"

namespace {

// Builds containers in memory, lists their parts with ReadContents, ReadWad or ReadMapTextures,
// and decodes single parts with DecodeContentItem. An item carries an offset and size within its
// member, so decoding needs the same bytes the listing was read from. Containers feeds both the
// listing test and the truncation test, so a format added there gets both. The order of lumps in
// GfxWad matters, because the decoding test takes the palette as item 0 and the plain lump as item
// 4.
Bytes GfxWad() {
  return WadFile({{"PALETTE", '@', RampPalette()},
                  {"SB_ARMOR1", 'B', LmpPicture(24, 24)},
                  {"CONCHARS", 'D', IndexPattern(128, 128)},
                  {"+0button", 'D', Miptex("+0button", 32, 16)},
                  {"NOTES", 'E', Bytes(5, 'x')}});
}

// Each part as "name type WxH size" (WxH 0x0 where the reader does not know it).
std::vector<std::string> Rows(const TContents& contents) {
  // One string a part lets a single vector comparison check order, count and fields together.
  std::vector<std::string> rows;
  for (const TContentItem& item : contents.Items)
    rows.push_back(item.Name + " " + std::string(item.Type) + " " + std::to_string(item.Width) +
                   "x" + std::to_string(item.Height) + " " + std::to_string(item.Size));
  return rows;
}

struct ContainerCase {
  std::string name;
  TMediaKind kind;
  Bytes member;
  std::string containerKind;
  std::vector<std::string> rows;
};

std::vector<ContainerCase> Containers() {
  // Sizes are bytes in the member. The qpic has 8 bytes of sizes and 24 * 24 pixels, 584; the
  // 32x16 miptex has a 40 byte header and four mip levels, 40 + 512 + 128 + 32 + 8 = 720. Parts
  // that are only named, such as Quake II textures and MD2 skins, have size 0, and a texture used
  // twice is listed once.
  return {
      {"wad",
       TMediaKind::Wad,
       GfxWad(),
       "WAD2",
       {"PALETTE palette 16x16 768", "SB_ARMOR1 qpic 24x24 584",
        "CONCHARS console font 128x128 16384", "+0button miptex 32x16 720", "NOTES lump 0x0 5"}},
      {"quake map",
       TMediaKind::Bsp,
       QuakeBspWithTextures("{\n\"classname\" \"worldspawn\"\n}\n",
                            {Miptex("+0slime", 16, 16), Miptex("{fence", 8, 8)}),
       "Quake map",
       {"+0slime miptex 16x16 380", "{fence miptex 8x8 125"}},
      {"quake ii map",
       TMediaKind::Bsp,
       Quake2BspWithTextures({"e1u1/floor1_1", "e1u1/wall2", "e1u1/floor1_1"}),
       "Quake II map",
       {"textures/e1u1/floor1_1.wal texture 0x0 0", "textures/e1u1/wall2.wal texture 0x0 0"}},
      {"mdl",
       TMediaKind::Mdl,
       MdlWithSkins(8, 4, 2),
       "Quake model",
       {"skin0 skin 8x4 32", "skin1.0 skin 8x4 32", "skin1.1 skin 8x4 32"}},
      {"md2",
       TMediaKind::Md2,
       Md2WithSkins({"models/monsters/soldier/skin.pcx", "models/monsters/soldier/pain.pcx"}),
       "Quake II model",
       {"models/monsters/soldier/skin.pcx skin 0x0 0",
        "models/monsters/soldier/pain.pcx skin 0x0 0"}},
      {"spr",
       TMediaKind::Spr,
       SprWithFrames(),
       "Quake sprite",
       {"frame0 frame 4x2 8", "frame1.0 frame 3x3 9", "frame1.1 frame 3x3 9"}},
  };
}

TEST(MediaContents, ContainersAreKnownByTheirExtensions) {
  // The extension is matched whatever its case.
  EXPECT_EQ(MediaKindOf("GFX.WAD"), TMediaKind::Wad);
  EXPECT_EQ(MediaKindOf("sprites/s_bubble.sp2"), TMediaKind::Spr);
  EXPECT_EQ(MediaKindOf("progs/s_bubble.spr"), TMediaKind::Spr);
  // A .lmp is a picture itself, not a container of parts.
  EXPECT_FALSE(HoldsContents(MediaKindOf("gfx/conback.lmp")));
}

TEST(MediaContents, ListsEachContainersParts) {
  for (const ContainerCase& c : Containers()) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(HoldsContents(c.kind));
    const TContents contents = ReadContents(c.kind, c.member);
    EXPECT_EQ(contents.Status, TMediaStatus::Ok);
    EXPECT_EQ(contents.Kind, c.containerKind);
    EXPECT_EQ(Rows(contents), c.rows);
  }
}

TEST(MediaContents, DecodesEachPictureWithItsTransparency) {
  const Bytes wad = GfxWad();
  const TContents contents = ReadWad(wad);
  ASSERT_TRUE(contents.OwnPalette);
  // The ramp palette holds index i as (i, 255 - i, i / 2), so index 10 is (10, 245, 5).
  EXPECT_EQ((*contents.OwnPalette)[10], (TRgb{10, 245, 5}));

  struct Expected {
    std::string name;
    int width, height, transparent;
  };
  // The names differ in case from those stored, as the lookup ignores case. The last number is the
  // clear index: 255 for a qpic, 0 for the console font, -1 for a texture without one.
  for (const Expected& e : std::vector<Expected>{
           {"sb_armor1", 24, 24, 255}, {"CONCHARS", 128, 128, 0}, {"+0BUTTON", 32, 16, -1}}) {
    SCOPED_TRACE(e.name);
    const TContentItem* item = FindContentItem(contents, e.name);
    ASSERT_NE(item, nullptr);
    const TDecodedPicture decoded = DecodeContentItem(*item, wad);
    ASSERT_EQ(decoded.Status, TMediaStatus::Ok);
    EXPECT_EQ(decoded.Picture.Width, e.width);
    EXPECT_EQ(decoded.Picture.Height, e.height);
    EXPECT_EQ(decoded.Picture.TransparentIndex, e.transparent);
    EXPECT_EQ(decoded.Picture.Indices, IndexPattern(e.width, e.height));
  }
  const TDecodedPicture palette = DecodeContentItem(contents.Items[0], wad);
  ASSERT_EQ(palette.Status, TMediaStatus::Ok);
  // A palette decodes to a 16x16 RGB picture with one pixel for each entry, so pixel 17 is entry
  // 17: (17, 238, 8).
  EXPECT_EQ(palette.Picture.Rgb[17], (TRgb{17, 238, 8}));
  // Item 4 is NOTES, a lump that is listed but has no picture to decode.
  EXPECT_EQ(DecodeContentItem(contents.Items[4], wad).Status, TMediaStatus::Unsupported);

  // A fence texture's index 255 is clear; a sprite's frames and a model's skins.
  const Bytes map = QuakeBspWithTextures("", {Miptex("{fence", 8, 8)});
  const TDecodedPicture fence = DecodeContentItem(ReadMapTextures(map).Items.at(0), map);
  EXPECT_EQ(fence.Picture.TransparentIndex, 255);
  const Bytes sprite = SprWithFrames();
  // Item 2 is frame1.1, the second frame of the group, whose nine pixels all have index 2. Reading
  // the first frame's bytes by mistake would show in the indices.
  const TDecodedPicture frame =
      DecodeContentItem(ReadContents(TMediaKind::Spr, sprite).Items.at(2), sprite);
  EXPECT_EQ(frame.Picture.Indices, Bytes(9, 2));
  EXPECT_EQ(frame.Picture.TransparentIndex, 255);
  const Bytes model = MdlWithSkins(8, 4, 2);
  const TDecodedPicture skin =
      DecodeContentItem(ReadContents(TMediaKind::Mdl, model).Items.at(2), model);
  EXPECT_EQ(skin.Picture.Indices, Bytes(32, 2));
  EXPECT_EQ(skin.Picture.TransparentIndex, -1);
}

// A wad's header and directory with the given fields for its one lump.
Bytes OneLumpWad(std::uint32_t count, std::uint32_t directory, std::uint32_t offset,
                 std::uint32_t diskSize, std::uint32_t size, std::uint8_t compression = 0) {
  // The header takes 12 bytes, lump bytes run to 64, and the one 32 byte directory entry follows.
  // A directory value below 64 changes only the header field; the entry still lies at 64.
  Bytes wad;
  PutText(wad, "WAD2");
  PutU32(wad, count);
  PutU32(wad, directory);
  wad.resize(64, 'p');  // lump bytes
  wad.resize(directory > 64 ? directory : 64, 0);
  PutU32(wad, offset);
  PutU32(wad, diskSize);
  PutU32(wad, size);
  // The entry's type, its compression and two bytes of padding; the name after them is filled with
  // zeros to 16 bytes.
  wad.insert(wad.end(), {'B', compression, 0, 0});
  PutText(wad, "LUMP");
  wad.resize(wad.size() + 12, 0);
  return wad;
}

TEST(MediaContents, RefusesHostileWads) {
  struct Hostile {
    std::string name;
    Bytes wad;
    TMediaStatus status;
  };
  Bytes magic = GfxWad();
  magic[3] = '3';
  // With the directory at 64 the file has 96 bytes. A count of 2 would need 128. Offset 0xFFFFFFF0
  // plus 32 wraps to 16 in 32 bits and would seem to fit, so the sum must be made wider. Bytes 40
  // to 69 run into the directory at 64, and offset 4 lies inside the 12 byte header.
  const std::vector<Hostile> cases{
      {"not WAD2", magic, TMediaStatus::BadHeader},
      {"directory past the end", OneLumpWad(2, 64, 12, 8, 8), TMediaStatus::Truncated},
      {"directory in the header", OneLumpWad(1, 4, 12, 8, 8), TMediaStatus::BadHeader},
      {"lump past the end", OneLumpWad(1, 64, 60, 100, 100), TMediaStatus::Truncated},
      {"lump offset beyond 4 GiB", OneLumpWad(1, 64, 0xFFFFFFF0, 32, 32), TMediaStatus::Truncated},
      {"lump over the directory", OneLumpWad(1, 64, 40, 30, 30), TMediaStatus::Overlapping},
      {"lump over the header", OneLumpWad(1, 64, 4, 8, 8), TMediaStatus::Overlapping},
      {"sizes that differ", OneLumpWad(1, 64, 12, 8, 9), TMediaStatus::BadHeader},
      {"compressed", OneLumpWad(1, 64, 12, 8, 8, 1), TMediaStatus::Unsupported},
      {"a count no wad holds", OneLumpWad(0x7FFFFFFF, 64, 12, 8, 8), TMediaStatus::TooLarge},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.name);
    const TContents contents = ReadWad(c.wad);
    EXPECT_EQ(contents.Status, c.status);
    EXPECT_TRUE(contents.Items.empty());
  }
  // Two lumps over the same bytes.
  Bytes twice = WadFile({{"A", 'B', LmpPicture(2, 2)}, {"B", 'B', LmpPicture(2, 2)}});
  // The directory ends the file, so its last 32 bytes are the second entry, which starts with the
  // lump's offset. Writing the low byte is enough because the offsets here are below 256.
  twice[twice.size() - 32] = 12;  // the second lump's offset: the first's
  EXPECT_EQ(ReadWad(twice).Status, TMediaStatus::Overlapping);
  // The same builder with consistent fields is accepted, which shows that the refusals above come
  // from the changed field.
  EXPECT_EQ(ReadWad(OneLumpWad(1, 64, 12, 8, 8)).Status, TMediaStatus::Ok);
}

TEST(MediaContents, EveryCutMemberIsRefusedOrReadSafely) {
  for (const ContainerCase& c : Containers()) {
    for (std::size_t length = 0; length < c.member.size(); ++length) {
      SCOPED_TRACE(c.name + " cut to " + std::to_string(length));
      // The cut is a view that ends at length, and the same view goes to the decoder below, so
      // neither step is given the full size.
      const std::span<const std::uint8_t> cut = std::span(c.member).first(length);
      const TContents contents = ReadContents(c.kind, cut);
      // The loop stops one byte short of the whole member, so losing even the last byte must be
      // noticed.
      EXPECT_NE(contents.Status, TMediaStatus::Ok);
      for (const TContentItem& item : contents.Items) {
        // Whatever is still listed from a damaged member must lie within the bytes that are left.
        ASSERT_LE(item.Offset + item.Size, length);
        (void)DecodeContentItem(item, cut);
      }
    }
  }
}

TEST(MediaContents, HostileTextureOffsets) {
  EXPECT_EQ(ReadMapTextures(QuakeBspWithTextures("{\n}\n", {})).Items.size(), 0u);

  // A texture's offset beyond its lump, and a count beyond what the lump holds.
  Bytes beyond = QuakeBspWithTextures("", {Miptex("a", 8, 8)});
  // The lump starts with a 32-bit count, then one 32-bit offset for each texture, then the
  // textures. The position is reused for the maps below, which are built the same way with one 8x8
  // texture.
  const std::uint32_t lump = ReadBspHeader(beyond).Lumps[bspQuakeTexturesLump].Offset;
  // Changes the texture's offset from 8 to 240, counted from the lump's start, while the 8x8
  // texture takes only 125 bytes.
  beyond[lump + 4] = 0xF0;
  EXPECT_EQ(ReadMapTextures(beyond).Status, TMediaStatus::Truncated);
  Bytes count = QuakeBspWithTextures("", {Miptex("a", 8, 8)});
  // The high byte of the count: 1 becomes 0x10000001.
  count[lump + 3] = 0x10;
  EXPECT_EQ(ReadMapTextures(count).Status, TMediaStatus::BadHeader);
  // A texture whose pixels a wad holds (mip offset 0) is listed, not shown.
  Bytes external = QuakeBspWithTextures("", {Miptex("sky4", 8, 8)});
  // The texture begins at lump + 8, and its four mip offsets follow a 16 byte name and two 32-bit
  // sizes, hence 24. All 16 bytes are cleared.
  for (int i = 0; i < 16; ++i) external[lump + 8 + 24 + static_cast<std::size_t>(i)] = 0;
  const TContents textures = ReadMapTextures(external);
  ASSERT_EQ(textures.Items.size(), 1u);
  EXPECT_EQ(DecodeContentItem(textures.Items[0], external).Status, TMediaStatus::Unsupported);
}

}  // namespace
