// Small members of each media format, built byte by byte, for the decoder tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

void PutU16(Bytes& out, std::uint32_t v);
void PutU32(Bytes& out, std::uint32_t v);
void PutText(Bytes& out, const std::string& text);

// A 768-byte palette: index i as (i, 255 - i, i / 2).
Bytes RampPalette();
// width x height palette indices, pixel (x, y) = (x + 16 y) mod 256.
Bytes IndexPattern(int width, int height);
Bytes LmpPicture(int width, int height);
Bytes WalTexture(int width, int height);
// An 8-bit PCX: one plane with RampPalette after the data, or three RGB planes where pixel (x, y) =
// (x, y, x + y).
Bytes PcxPicture(int width, int height, bool rgb);
// A 24-bit TGA (pixel (x, y) = (x, y, 200) counted from the top), raw or
// run-length coded (each row one run of its first pixel's colour, then raw).
Bytes TgaPicture(int width, int height, bool rle);
Bytes WavSound(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
               std::uint32_t dataBytes);
Bytes MdlModel();
Bytes Md2Model();
Bytes Quake1Bsp();
Bytes SprSprite();

// A miptex: its 40-byte header and four mip levels, the first IndexPattern.
Bytes Miptex(const std::string& name, int width, int height);
struct WadLump {
  std::string name;
  char type;  // '@' palette, 'B' qpic, 'D' miptex
  Bytes data;
};
// A WAD2 of the lumps, one after the other from offset 12, then the directory.
Bytes WadFile(const std::vector<WadLump>& lumps);
// A BSP29 whose entity lump holds entities and whose texture lump holds the
// miptex (the others empty).
Bytes QuakeBspWithTextures(const std::string& entities, const std::vector<Bytes>& miptex);
// An IBSP 38 with one texture info a name (names may repeat).
Bytes Quake2BspWithTextures(const std::vector<std::string>& names);
// An .mdl with a single skin, then a group of groupSize skins, width x height;
// skin k is filled with the index k.
Bytes MdlWithSkins(int width, int height, int groupSize);
// An .md2 naming the skins, the names at the end of the member.
Bytes Md2WithSkins(const std::vector<std::string>& skins);
// An IDSP sprite: a single frame of 4x2, then a group of two of 3x3; frame k
// is filled with the index k.
Bytes SprWithFrames();
// A PCM .wav of the samples (frames of channels samples, each bits wide).
Bytes WavOfSamples(std::uint16_t channels, std::uint16_t bits, const std::vector<int>& samples);
