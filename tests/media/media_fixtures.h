// Small members of each media format, built byte by byte, for the decoder tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

void PutU16(Bytes& out, std::uint32_t v);
void PutU32(Bytes& out, std::uint32_t v);
void PutText(Bytes& out, const std::string& text);

// width x height palette indices, pixel (x, y) = (x + 16 y) mod 256.
Bytes IndexPattern(int width, int height);
Bytes LmpPicture(int width, int height);
Bytes WalTexture(int width, int height);
// An 8-bit PCX: one plane with the palette (index i as (i, 255 - i, i / 2))
// after the data, or three RGB planes where pixel (x, y) = (x, y, x + y).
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
