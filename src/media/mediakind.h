// How the viewer shows a member, from its name's extension (in either case).
#pragma once

#include <string_view>

enum class MediaKind {
  text,  // anything not listed below: text, or a hex dump when binary
  lmp,   // Quake picture (gfx/*.lmp)
  wal,   // Quake II texture
  pcx,
  tga,
  stbImage,  // .png, .jpg, .jpeg, .bmp
  wav,
  mdl,
  md2,
  bsp,
  spr,
  wad,  // WAD2: lumps
};

MediaKind MediaKindOf(std::string_view memberName);

inline bool IsPicture(MediaKind kind) {
  return kind == MediaKind::lmp || kind == MediaKind::wal || kind == MediaKind::pcx ||
         kind == MediaKind::tga || kind == MediaKind::stbImage;
}
