/*
 * Looks up the lower-cased extension of a member's name in a fixed table, and takes whatever the
 * table lacks as Text.
 */
#include "media/mediakind.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

TMediaKind MediaKindOf(std::string_view memberName) {
  static constexpr std::array<std::pair<std::string_view, TMediaKind>, 15> extensions{{
      {"lmp", TMediaKind::Lmp},
      {"wal", TMediaKind::Wal},
      {"pcx", TMediaKind::Pcx},
      {"tga", TMediaKind::Tga},
      {"png", TMediaKind::StbImage},
      {"jpg", TMediaKind::StbImage},
      {"jpeg", TMediaKind::StbImage},
      {"bmp", TMediaKind::StbImage},
      {"wav", TMediaKind::Wav},
      {"mdl", TMediaKind::Mdl},
      {"md2", TMediaKind::Md2},
      {"bsp", TMediaKind::Bsp},
      {"spr", TMediaKind::Spr},
      {"sp2", TMediaKind::Spr},  // Quake II's sprites
      {"wad", TMediaKind::Wad},
  }};
  const std::size_t slash = memberName.rfind('/');
  // The folders are cut off first, so that a dot in one of them is not taken for an extension:
  // "a.wal/readme" is Text.
  const std::string_view base =
      slash == std::string_view::npos ? memberName : memberName.substr(slash + 1);
  const std::size_t dot = base.rfind('.');
  if (dot == std::string_view::npos) return TMediaKind::Text;
  std::string extension(base.substr(dot + 1));
  // tolower is undefined for negative values other than EOF, hence the cast for bytes of 0x80 and
  // up.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [name, kind] : extensions)
    if (name == extension) return kind;
  return TMediaKind::Text;
}
