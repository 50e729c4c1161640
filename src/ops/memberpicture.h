// The pictures of an archive's members, read and decoded. A picture is named
// by its member's path, or, for a part of a member that holds parts (a wad's
// lump, a map's texture, a model's skin, a sprite's frame), as MEMBER/PART:
// "gfx.wad/CONBACK", "maps/e1m1.bsp/+0slime", "progs/player.mdl/skin0". A part
// that names another member (a Quake II map's textures/NAME.wal, a model's
// skin.pcx) is that member's picture. Palette pictures take the archive's
// gfx/palette.lmp (or pics/colormap.pcx), else the container's own palette (a
// wad's palette lump), else a grey ramp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "media/contents.h"
#include "media/picture.h"
#include "pak/pakfile.h"

// Members beyond this size are not read whole to be decoded.
constexpr std::int64_t kMaxDecodedMemberBytes = std::int64_t{64} << 20;

// A whole member's bytes; nothing when it is larger than the limit above or
// a read fails.
std::optional<std::vector<std::uint8_t>> ReadWholeMember(TPakFile& pak, const TPakEntry& entry);

// The palette the archive brings for palette pictures, and the member it came from.
struct TArchivePalette {
  TPicturePalette Colours;
  std::string Source;
};
std::optional<TArchivePalette> FindPaletteIn(TPakFile& pak);

struct TMemberPicture {
  std::string Problem;  // why there is no picture; empty when there is one
  TPicture Shown;
  TPicturePalette Colours{};  // for an indexed picture without a palette of its own
  std::string PaletteSource;  // the member, "own palette", "grey ramp" or "RGB"
};

// Where a MEMBER/PART path's member ends: the '/' after its longest beginning
// that names a member of index holding parts, or npos.
std::size_t PartsContainerEnd(const TPakIndex& index, std::string_view path);

// The picture at path (a member, or MEMBER/PART).
TMemberPicture ReadMemberPicture(TPakFile& pak, std::string_view path);

// A member that holds parts: its contents read from its bytes, which are kept
// for reading the parts themselves.
struct TMemberContents {
  std::string Problem;  // why the member could not be read as one
  TContents Parts;
  std::vector<std::uint8_t> Bytes;
};
TMemberContents ReadMemberContents(TPakFile& pak, const TPakEntry& entry);
