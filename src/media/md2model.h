// Quake II's model (.md2): the header's counts and places, and the skins it
// names (pictures elsewhere in the game, "models/monsters/tank/skin.pcx").
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "media/mediastatus.h"

struct TMd2Header {
  TMediaStatus Status = TMediaStatus::BadHeader;
  std::int32_t Version = 0;
  std::int32_t SkinWidth = 0, SkinHeight = 0, FrameSize = 0;
  std::int32_t Skins = 0, Vertices = 0, TexCoords = 0, Triangles = 0, GlCommands = 0, Frames = 0;
  std::uint32_t SkinsAt = 0;
};

// The 68-byte header from the start of a member; a count below zero or beyond
// what a model holds is a bad header.
TMd2Header ReadMd2Header(std::span<const std::uint8_t> start);

// The skin names of the whole member, in their order; truncated when the
// skins reach past its end.
struct TMd2Skins {
  TMediaStatus Status = TMediaStatus::BadHeader;
  std::vector<std::string> Names;
};
TMd2Skins ReadMd2Skins(std::span<const std::uint8_t> member);
