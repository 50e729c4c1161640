// The picture decoders: what they read from valid members, and that every one
// refuses a member cut short at any length, and headers that lie about sizes.
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "media/quakeimage.h"
#include "media/stbimage.h"
#include "support/media_fixtures.h"

namespace {

using Decoder = std::function<TDecodedPicture(std::span<const std::uint8_t>)>;

// Runs each picture decoder over members built in memory and compares status, size and one chosen
// pixel. ValidCases is shared: one test reads the members whole, another cuts them at every
// shorter length. The hostile sizes are made by overwriting single header bytes of valid members,
// so they depend on each format's byte positions. The palette tests take colours from a lump, from
// a PCX or from the grey ramp.
struct ValidCase {
  std::string name;
  Decoder decode;
  Bytes member;
  int width, height;
  bool indexed, ownPalette;
  // Pixel (2, 1) of the picture: its palette index, or its RGB.
  int index;
  TRgb colour;
};

std::vector<ValidCase> ValidCases() {
  // Index 18 is 2 + 16 * 1 for pixel (2, 1). The RGB rows follow their fixtures: (x, y, x + y) for
  // the PCX and (x, y, 200) for the TGA.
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
    const TDecodedPicture decoded = c.decode(c.member);
    ASSERT_EQ(decoded.Status, TMediaStatus::Ok);
    const TPicture& p = decoded.Picture;
    EXPECT_EQ(p.Width, c.width);
    EXPECT_EQ(p.Height, c.height);
    EXPECT_EQ(p.Indexed, c.indexed);
    EXPECT_EQ(p.OwnPalette, c.ownPalette);
    if (c.indexed) {
      ASSERT_EQ(p.Indices.size(), static_cast<std::size_t>(c.width * c.height));
      // Row 1 starts at width, so width + 2 is pixel (2, 1). A decoder that kept padding or lost a
      // row's start would have another value here.
      EXPECT_EQ(p.Indices[static_cast<std::size_t>(c.width + 2)], c.index);
    } else {
      ASSERT_EQ(p.Rgb.size(), static_cast<std::size_t>(c.width * c.height));
      EXPECT_EQ(p.Rgb[static_cast<std::size_t>(c.width + 2)], c.colour);
    }
  }
}

TEST(PictureDecoders, RefuseEveryTruncation) {
  for (const ValidCase& c : ValidCases()) {
    for (std::size_t length = 0; length < c.member.size(); ++length) {
      SCOPED_TRACE(c.name + " cut to " + std::to_string(length));
      const TDecodedPicture decoded = c.decode(std::span(c.member).first(length));
      EXPECT_NE(decoded.Status, TMediaStatus::Ok);
      // A refused member gives back no pixels at all, not the rows read before the cut.
      EXPECT_TRUE(decoded.Picture.Indices.empty() && decoded.Picture.Rgb.empty());
    }
  }
}

TEST(PictureDecoders, PcxPaletteComesFromTheEnd) {
  const TDecodedPicture decoded = DecodePcx(PcxPicture(3, 2, false));
  ASSERT_EQ(decoded.Status, TMediaStatus::Ok);
  EXPECT_EQ(decoded.Picture.Palette[10], (TRgb{10, 245, 5}));
  // Pixel (2, 1) has index 18. The picture's own palette wins over the one passed in, which would
  // give (18, 18, 18).
  EXPECT_EQ(decoded.Picture.At(2, 1, GreyRamp()), (TRgb{18, 237, 9}));
}

// Headers whose sizes are too large, zero or negative are refused before any
// pixel memory is taken.
TEST(PictureDecoders, RefuseHostileSizes) {
  struct Case {
    std::string name;
    Decoder decode;
    Bytes member;
    TMediaStatus expected;
  };
  // Two sizes and 56 zero bytes. The member stays short, so TooLarge shows that the sizes are
  // judged before the length is.
  auto lmp = [](std::uint32_t w, std::uint32_t h) {
    Bytes b;
    PutU32(b, w);
    PutU32(b, h);
    b.resize(64, 0);
    return b;
  };
  Bytes walHuge = WalTexture(4, 4);
  walHuge[32] = 0xFF, walHuge[33] = 0xFF, walHuge[34] = 0xFF;  // width 16 million
  // Bytes 40 to 43 are the first mip's offset, here 0xFFFFFFF0. Adding the 16 pixels of a 4x4
  // picture gives 0 in 32 bits, so a wrapping check would let it pass.
  Bytes walMip = WalTexture(4, 4);
  walMip[40] = 0xF0, walMip[41] = 0xFF, walMip[42] = 0xFF,
  walMip[43] = 0xFF;  // data far past the end
  // Byte 3 is the bits for each pixel.
  Bytes pcxVersion = PcxPicture(4, 4, false);
  pcxVersion[3] = 4;  // 4 bits a pixel
  // Pixel data starts at 128. The top two bits of 0xFF mark a run and the low six give its length,
  // 63.
  Bytes pcxRun = PcxPicture(4, 4, false);
  pcxRun[128] = 0xFF, pcxRun[129] = 1;  // a run of 63 in a line of 4
  Bytes pcxLine = PcxPicture(4, 4, false);
  pcxLine[66] = 2, pcxLine[67] = 0;  // 2 bytes a line for 4 pixels
  Bytes tgaType = TgaPicture(4, 4, false);
  tgaType[2] = 32;
  Bytes tgaHuge = TgaPicture(4, 4, false);
  tgaHuge[12] = 0xFF, tgaHuge[13] = 0xFF;  // 65535 wide
  // Byte 16 is the bits for each pixel; 12 is no size the decoder takes.
  Bytes tgaBits = TgaPicture(4, 4, false);
  tgaBits[16] = 12;
  // 0xFFFFFFFF is -1 when read as signed, hence BadHeader and not TooLarge. 4097 x 2 is only 8194
  // pixels, so there the long side alone is refused.
  const std::vector<Case> cases = {
      {"lmp negative", DecodeLmp, lmp(0xFFFFFFFF, 2), TMediaStatus::BadHeader},
      {"lmp zero", DecodeLmp, lmp(0, 2), TMediaStatus::BadHeader},
      {"lmp huge", DecodeLmp, lmp(4097, 2), TMediaStatus::TooLarge},
      {"lmp area", DecodeLmp, lmp(4096, 4096 + 1), TMediaStatus::TooLarge},
      {"wal huge", DecodeWal, walHuge, TMediaStatus::TooLarge},
      {"wal mip past end", DecodeWal, walMip, TMediaStatus::Truncated},
      {"pcx 4 bits", DecodePcx, pcxVersion, TMediaStatus::Unsupported},
      {"pcx long run", DecodePcx, pcxRun, TMediaStatus::BadHeader},
      {"pcx short line", DecodePcx, pcxLine, TMediaStatus::BadHeader},
      {"tga type", DecodeTga, tgaType, TMediaStatus::BadHeader},
      {"tga huge", DecodeTga, tgaHuge, TMediaStatus::TooLarge},
      {"tga bits", DecodeTga, tgaBits, TMediaStatus::BadHeader},
      {"stb garbage", DecodeStbPicture, Bytes(100, 0x55), TMediaStatus::BadHeader},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.decode(c.member).Status, c.expected);
  }
}

TEST(Palettes, FromLumpPcxOrGreyRamp) {
  Bytes lump;
  // Red rises, green stays 7 and blue falls, so swapped channels show up.
  for (int i = 0; i < 256; ++i)
    lump.insert(lump.end(), {std::uint8_t(i), 7, std::uint8_t(255 - i)});
  const auto fromLump = PaletteFromLmp(lump);
  ASSERT_TRUE(fromLump);
  EXPECT_EQ((*fromLump)[3], (TRgb{3, 7, 252}));
  // A palette needs 256 * 3 = 768 bytes; one fewer is refused.
  EXPECT_FALSE(PaletteFromLmp(std::span(lump).first(767)));

  const auto fromPcx = PaletteFromPcx(PcxPicture(4, 4, false));
  ASSERT_TRUE(fromPcx);
  // The last entry: 255 - 255 is 0 and 255 / 2 rounds down to 127.
  EXPECT_EQ((*fromPcx)[255], (TRgb{255, 0, 127}));
  EXPECT_FALSE(PaletteFromPcx(PcxPicture(4, 4, true)));  // RGB: no palette in it

  EXPECT_EQ(GreyRamp()[0], (TRgb{0, 0, 0}));
  EXPECT_EQ(GreyRamp()[200], (TRgb{200, 200, 200}));
}

TEST(MediaStatusText, EveryStatusHasItsText) {
  // The texts are compared word for word, so a change of wording has to be made here too.
  EXPECT_EQ(MediaStatusText(TMediaStatus::Truncated), "member is truncated");
  EXPECT_EQ(MediaStatusText(TMediaStatus::TooLarge), "too large to show");
  EXPECT_EQ(MediaStatusText(TMediaStatus::BadHeader), "not a valid header");
  EXPECT_EQ(MediaStatusText(TMediaStatus::Unsupported), "variant not supported");
}

}  // namespace
