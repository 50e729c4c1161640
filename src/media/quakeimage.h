// The picture formats of the Quake games, read from a member's bytes: .lmp
// pictures (an 8-byte width and height, then palette indices), Quake II .wal
// textures (a 100-byte header, four mip levels; the first is shown) and .pcx
// (8-bit RLE, one palette plane or three RGB planes). Also the palettes these
// pictures are shown with.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "media/picture.h"

// A palette lump is 768 bytes: 256 RGB triples.
constexpr std::size_t kPaletteLumpSize = 768;

DecodedPicture DecodeLmp(std::span<const std::uint8_t> bytes);
DecodedPicture DecodeWal(std::span<const std::uint8_t> bytes);
DecodedPicture DecodePcx(std::span<const std::uint8_t> bytes);

// gfx/palette.lmp: its 768 bytes (anything after them is ignored).
std::optional<Palette> PaletteFromLmp(std::span<const std::uint8_t> bytes);
// pics/colormap.pcx: the 256-colour palette at the end of an 8-bit PCX.
std::optional<Palette> PaletteFromPcx(std::span<const std::uint8_t> bytes);
// Index i as grey i: shows a palette picture when no palette is at hand.
Palette GreyRamp();
