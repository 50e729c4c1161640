#include "media/mediakind.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

MediaKind MediaKindOf(std::string_view memberName) {
  static constexpr std::array<std::pair<std::string_view, MediaKind>, 15> kExtensions{{
      {"lmp", MediaKind::lmp},
      {"wal", MediaKind::wal},
      {"pcx", MediaKind::pcx},
      {"tga", MediaKind::tga},
      {"png", MediaKind::stbImage},
      {"jpg", MediaKind::stbImage},
      {"jpeg", MediaKind::stbImage},
      {"bmp", MediaKind::stbImage},
      {"wav", MediaKind::wav},
      {"mdl", MediaKind::mdl},
      {"md2", MediaKind::md2},
      {"bsp", MediaKind::bsp},
      {"spr", MediaKind::spr},
      {"sp2", MediaKind::spr},  // Quake II's sprites
      {"wad", MediaKind::wad},
  }};
  const std::size_t slash = memberName.rfind('/');
  const std::string_view base =
      slash == std::string_view::npos ? memberName : memberName.substr(slash + 1);
  const std::size_t dot = base.rfind('.');
  if (dot == std::string_view::npos) return MediaKind::text;
  std::string extension(base.substr(dot + 1));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [name, kind] : kExtensions)
    if (name == extension) return kind;
  return MediaKind::text;
}
