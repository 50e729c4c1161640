// The picture decoders: what they read from valid members, and that every one
// refuses a member cut short at any length, and headers that lie about sizes.
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "media/quakeimage.h"
#include "media/stbimage.h"
#include "support/media_fixtures.h"

namespace {

using Decoder = std::function<DecodedPicture(std::span<const std::uint8_t>)>;

struct ValidCase {
  std::string name;
  Decoder decode;
  Bytes member;
  int width, height;
  bool indexed, ownPalette;
  // Pixel (2, 1) of the picture: its palette index, or its RGB.
  int index;
  Rgb colour;
};

std::vector<ValidCase> ValidCases() {
  return {
      {"lmp", DecodeLmp, LmpPicture(5, 3), 5, 3, true, false, 18, {}},
      {"wal", DecodeWal, WalTexture(16, 8), 16, 8, true, false, 18, {}},
      {"pcx_palette", DecodePcx, PcxPicture(7, 4, false), 7, 4, true, true, 18, {}},
      {"pcx_rgb", DecodePcx, PcxPicture(7, 4, true), 7, 4, false, false, 0, {2, 1, 3}},
      {"tga_raw", DecodeTga, TgaPicture(6, 5, false), 6, 5, false, false, 0, {2, 1, 200}},
      {"tga_rle", DecodeTga, TgaPicture(6, 5, true), 6, 5, false, false, 0, {2, 1, 200}},
  };
}

TEST(PictureDecoders, ReadSizeAndPixels) {
  for (const ValidCase& c : ValidCases()) {
    SCOPED_TRACE(c.name);
    const DecodedPicture decoded = c.decode(c.member);
    ASSERT_EQ(decoded.status, MediaStatus::ok);
    const Picture& p = decoded.picture;
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    EXPECT_EQ(p.indexed, c.indexed);
    EXPECT_EQ(p.ownPalette, c.ownPalette);
    if (c.indexed) {
      ASSERT_EQ(p.indices.size(), static_cast<std::size_t>(c.width * c.height));
      EXPECT_EQ(p.indices[static_cast<std::size_t>(c.width + 2)], c.index);
    } else {
      ASSERT_EQ(p.rgb.size(), static_cast<std::size_t>(c.width * c.height));
      EXPECT_EQ(p.rgb[static_cast<std::size_t>(c.width + 2)], c.colour);
    }
  }
}

TEST(PictureDecoders, RefuseEveryTruncation) {
  for (const ValidCase& c : ValidCases()) {
    for (std::size_t length = 0; length < c.member.size(); ++length) {
      SCOPED_TRACE(c.name + " cut to " + std::to_string(length));
      const DecodedPicture decoded = c.decode(std::span(c.member).first(length));
      EXPECT_NE(decoded.status, MediaStatus::ok);
      EXPECT_TRUE(decoded.picture.indices.empty() && decoded.picture.rgb.empty());
    }
  }
}

TEST(PictureDecoders, PcxPaletteComesFromTheEnd) {
  const DecodedPicture decoded = DecodePcx(PcxPicture(3, 2, false));
  ASSERT_EQ(decoded.status, MediaStatus::ok);
  EXPECT_EQ(decoded.picture.palette[10], (Rgb{10, 245, 5}));
  EXPECT_EQ(decoded.picture.At(2, 1, GreyRamp()), (Rgb{18, 237, 9}));
}

// Headers whose sizes are too large, zero or negative are refused before any
// pixel memory is taken.
TEST(PictureDecoders, RefuseHostileSizes) {
  struct Case {
    std::string name;
    Decoder decode;
    Bytes member;
    MediaStatus expected;
  };
  auto lmp = [](std::uint32_t w, std::uint32_t h) {
    Bytes b;
    PutU32(b, w);
    PutU32(b, h);
    b.resize(64, 0);
    return b;
  };
  Bytes walHuge = WalTexture(4, 4);
  walHuge[32] = 0xFF, walHuge[33] = 0xFF, walHuge[34] = 0xFF;  // width 16 million
  Bytes walMip = WalTexture(4, 4);
  walMip[40] = 0xF0, walMip[41] = 0xFF, walMip[42] = 0xFF,
  walMip[43] = 0xFF;  // data far past the end
  Bytes pcxVersion = PcxPicture(4, 4, false);
  pcxVersion[3] = 4;  // 4 bits a pixel
  Bytes pcxRun = PcxPicture(4, 4, false);
  pcxRun[128] = 0xFF, pcxRun[129] = 1;  // a run of 63 in a line of 4
  Bytes pcxLine = PcxPicture(4, 4, false);
  pcxLine[66] = 2, pcxLine[67] = 0;  // 2 bytes a line for 4 pixels
  Bytes tgaType = TgaPicture(4, 4, false);
  tgaType[2] = 32;
  Bytes tgaHuge = TgaPicture(4, 4, false);
  tgaHuge[12] = 0xFF, tgaHuge[13] = 0xFF;  // 65535 wide
  Bytes tgaBits = TgaPicture(4, 4, false);
  tgaBits[16] = 12;
  const std::vector<Case> cases = {
      {"lmp negative", DecodeLmp, lmp(0xFFFFFFFF, 2), MediaStatus::badHeader},
      {"lmp zero", DecodeLmp, lmp(0, 2), MediaStatus::badHeader},
      {"lmp huge", DecodeLmp, lmp(4097, 2), MediaStatus::tooLarge},
      {"lmp area", DecodeLmp, lmp(4096, 4096 + 1), MediaStatus::tooLarge},
      {"wal huge", DecodeWal, walHuge, MediaStatus::tooLarge},
      {"wal mip past end", DecodeWal, walMip, MediaStatus::truncated},
      {"pcx 4 bits", DecodePcx, pcxVersion, MediaStatus::unsupported},
      {"pcx long run", DecodePcx, pcxRun, MediaStatus::badHeader},
      {"pcx short line", DecodePcx, pcxLine, MediaStatus::badHeader},
      {"tga type", DecodeTga, tgaType, MediaStatus::badHeader},
      {"tga huge", DecodeTga, tgaHuge, MediaStatus::tooLarge},
      {"tga bits", DecodeTga, tgaBits, MediaStatus::badHeader},
      {"stb garbage", DecodeStbPicture, Bytes(100, 0x55), MediaStatus::badHeader},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.decode(c.member).status, c.expected);
  }
}

TEST(Palettes, FromLumpPcxOrGreyRamp) {
  Bytes lump;
  for (int i = 0; i < 256; ++i)
    lump.insert(lump.end(), {std::uint8_t(i), 7, std::uint8_t(255 - i)});
  const auto fromLump = PaletteFromLmp(lump);
  ASSERT_TRUE(fromLump);
  EXPECT_EQ((*fromLump)[3], (Rgb{3, 7, 252}));
  EXPECT_FALSE(PaletteFromLmp(std::span(lump).first(767)));

  const auto fromPcx = PaletteFromPcx(PcxPicture(4, 4, false));
  ASSERT_TRUE(fromPcx);
  EXPECT_EQ((*fromPcx)[255], (Rgb{255, 0, 127}));
  EXPECT_FALSE(PaletteFromPcx(PcxPicture(4, 4, true)));  // RGB: no palette in it

  EXPECT_EQ(GreyRamp()[0], (Rgb{0, 0, 0}));
  EXPECT_EQ(GreyRamp()[200], (Rgb{200, 200, 200}));
}

TEST(MediaStatusText, EveryStatusHasItsText) {
  EXPECT_EQ(MediaStatusText(MediaStatus::truncated), "member is truncated");
  EXPECT_EQ(MediaStatusText(MediaStatus::tooLarge), "too large to show");
  EXPECT_EQ(MediaStatusText(MediaStatus::badHeader), "not a valid header");
  EXPECT_EQ(MediaStatusText(MediaStatus::unsupported), "variant not supported");
}

}  // namespace
