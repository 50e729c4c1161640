// The picture formats of the Quake games, read from a member's bytes: .lmp
// pictures (an 8-byte width and height, then palette indices), Quake II .wal
// textures (a 100-byte header, four mip levels; the first is shown) and .pcx
// (8-bit RLE, one palette plane or three RGB planes), and the miptex textures
// that Quake's maps and texture wads hold (a 40-byte header: a 16-byte name,
// the size and four mip offsets from the header's start). Also the palettes
// these pictures are shown with.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "media/picture.h"

// A palette lump is 768 bytes: 256 RGB triples.
constexpr std::size_t paletteLumpSize = 768;
constexpr std::size_t miptexHeaderSize = 40;
// Quake's 2D pictures (qpic) and sprite frames draw this index as transparent.
constexpr int quakeTransparentIndex = 255;

// A .lmp qpic; index 255 is transparent.

TDecodedPicture DecodeLmp(std::span<const std::uint8_t> bytes);
TDecodedPicture DecodeWal(std::span<const std::uint8_t> bytes);
TDecodedPicture DecodePcx(std::span<const std::uint8_t> bytes);
// The first mip level of a miptex; a name beginning with '{' (a fence texture)
// makes index 255 transparent.
TDecodedPicture DecodeMiptex(std::span<const std::uint8_t> bytes);
// width x height palette indices, row by row; indices beyond them are ignored.
TDecodedPicture DecodeIndices(std::span<const std::uint8_t> bytes, std::int64_t width,
                              std::int64_t height);
// The 256 colours of a palette as a 16 x 16 picture, index i at (i mod 16, i / 16).
TPicture PaletteSwatch(const TPicturePalette& palette);

// gfx/palette.lmp: its 768 bytes (anything after them is ignored).
std::optional<TPicturePalette> PaletteFromLmp(std::span<const std::uint8_t> bytes);
// pics/colormap.pcx: the 256-colour palette at the end of an 8-bit PCX.
std::optional<TPicturePalette> PaletteFromPcx(std::span<const std::uint8_t> bytes);
// Where a game keeps the palette of pictures that hold none, in the order they
// are looked for: Quake's gfx/palette.lmp, then Quake II's pics/colormap.pcx.
inline constexpr std::array<std::string_view, 2> gamePaletteNames{"gfx/palette.lmp",
                                                                  "pics/colormap.pcx"};
// The palette one of those files holds, read as its name says.
std::optional<TPicturePalette> GameFilePalette(std::string_view name,
                                               std::span<const std::uint8_t> bytes);
// Index i as grey i: shows a palette picture when no palette is at hand.
TPicturePalette GreyRamp();
