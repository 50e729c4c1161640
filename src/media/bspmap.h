// A compiled map (.bsp) as its lumps: Quake's BSP29 (and Half-Life's 30),
// BSP2 (either magic), and Quake II's IBSP 38. The header is read apart from
// the lumps, so a viewer that holds only the start of a member can show its
// counts, and a reader that holds the whole member gets each lump's bytes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "media/mediastatus.h"

enum class TBspFormat { Quake, Bsp2, Quake2 };

struct TBspLump {
  std::uint32_t Offset = 0;
  std::uint32_t Length = 0;
};

// Lumps every format has at these places.
constexpr int bspEntitiesLump = 0;
// Quake and BSP2: the embedded textures; Quake II: the texture references.
constexpr int bspQuakeTexturesLump = 2;
constexpr int bspQuake2TexInfoLump = 5;

struct TBspHeader {
  TMediaStatus Status = TMediaStatus::BadHeader;
  TBspFormat Format = TBspFormat::Quake;
  std::int32_t Version = 0;  // 29 or 30, 38; 0 for BSP2, whose magic is its version
  std::vector<TBspLump> Lumps;

  // truncated when a lump reaches past memberSize.
  TMediaStatus LumpsInside(std::uint64_t memberSize) const;
};

// The header from the start of a member: magic or version, then the lumps'
// places (15 for Quake and BSP2, 19 for Quake II).
TBspHeader ReadBspHeader(std::span<const std::uint8_t> start);

// One lump's bytes out of the whole member, or an empty span when it is not
// inside (or the header has no such lump).
std::span<const std::uint8_t> BspLumpBytes(const TBspHeader& header,
                                           std::span<const std::uint8_t> member, int lump);

// The entity lump's text, up to its first NUL (the compilers end it with one).
std::string_view BspEntityText(const TBspHeader& header, std::span<const std::uint8_t> member);

// Quake II: the texture names of the texture info records, each once, in the
// order they first appear ("e1u1/floor1_3"); the engine loads each as
// textures/NAME.wal. Empty for the other formats, whose textures are inside.
std::vector<std::string> BspQuake2TextureNames(const TBspHeader& header,
                                               std::span<const std::uint8_t> member);
