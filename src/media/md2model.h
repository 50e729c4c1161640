// Quake II's model (.md2): the header's counts and places, and the skins it
// names (pictures elsewhere in the game, "models/monsters/tank/skin.pcx").
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "media/mediastatus.h"

struct Md2Header {
  MediaStatus status = MediaStatus::badHeader;
  std::int32_t version = 0;
  std::int32_t skinWidth = 0, skinHeight = 0, frameSize = 0;
  std::int32_t skins = 0, vertices = 0, texCoords = 0, triangles = 0, glCommands = 0, frames = 0;
  std::uint32_t skinsAt = 0;
};

// The 68-byte header from the start of a member; a count below zero or beyond
// what a model holds is a bad header.
Md2Header ReadMd2Header(std::span<const std::uint8_t> start);

// The skin names of the whole member, in their order; truncated when the
// skins reach past its end.
struct Md2Skins {
  MediaStatus status = MediaStatus::badHeader;
  std::vector<std::string> names;
};
Md2Skins ReadMd2Skins(std::span<const std::uint8_t> member);
