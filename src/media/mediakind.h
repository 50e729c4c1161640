// How the viewer shows a member, from its name's extension (in either case).
#pragma once

#include <string_view>

enum class TMediaKind {
  Text,  // anything not listed below: text, or a hex dump when binary
  Lmp,   // Quake picture (gfx/*.lmp)
  Wal,   // Quake II texture
  Pcx,
  Tga,
  StbImage,  // .png, .jpg, .jpeg, .bmp
  Wav,
  Mdl,
  Md2,
  Bsp,
  Spr,
  Wad,  // WAD2: lumps
};

TMediaKind MediaKindOf(std::string_view memberName);

inline bool IsPicture(TMediaKind kind) {
  return kind == TMediaKind::Lmp || kind == TMediaKind::Wal || kind == TMediaKind::Pcx ||
         kind == TMediaKind::Tga || kind == TMediaKind::StbImage;
}
