// The files a member asks the engine for: the models, sounds, next maps and
// sky of a map's entities and a Quake II map's textures, the file names in
// progs.dat's strings, a Quake II model's skins and a Quake II sprite's
// frames. What a map holds itself
// (brush models "*N", Quake's embedded textures) is no reference.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "media/mediastatus.h"

struct TMediaReference {
  // The names that each satisfy it, as the engine tries them; the first is the
  // one to name when none is there (a sky side may be a .tga or a .pcx).
  std::vector<std::string> Names;
  // Where in the member it stands: "entity 3 noise", "texture e1u1/floor1_3",
  // "string 1204", "skin 0".
  std::string Where;
};

struct TMediaReferences {
  // Not ok when the member is not one its name says; the references read up to
  // a damaged part are kept.
  TMediaStatus Status = TMediaStatus::Ok;
  std::vector<TMediaReference> References;
};

// Whether a member of that name is read for references: a map (*.bsp), a
// Quake II model (*.md2) or sprite (*.sp2), or the program at the game's
// root (progs.dat, qwprogs.dat); case is ignored.
bool HoldsReferences(std::string_view memberName);

// The references of a whole member, by its name as HoldsReferences reads it.
TMediaReferences FindReferences(std::string_view memberName, std::span<const std::uint8_t> member);
