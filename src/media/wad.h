// WAD2, the lump archive of Quake (gfx.wad) and of the texture wads map
// editors read: "WAD2", a lump count and the directory's offset, then one
// 32-byte entry a lump (offset, size on disk, size, type, compression, a
// 16-byte name). Every lump must lie inside the file, apart from the
// directory and from each other.
#pragma once

#include <span>

#include "media/contents.h"

constexpr std::size_t wadHeaderSize = 12;
constexpr std::size_t wadEntrySize = 32;

// The lumps in directory order, typed: palette ('@'), qpic ('B'), miptex
// ('D'; gfx.wad's CONCHARS, 128 x 128 indices, is the console font), other.
TContents ReadWad(std::span<const std::uint8_t> wad);
