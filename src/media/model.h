// The skins of models: Quake's .mdl holds them as pictures after its 84-byte
// header (each a single skin or a group of several); Quake II's .md2 names
// them (64-byte paths of .pcx members) at the offset its header gives.
#pragma once

#include <span>

#include "media/contents.h"

// Skins "skin0", "skin1" ...; a group's pictures are "skin1.0", "skin1.1" ...
TContents ReadMdlSkins(std::span<const std::uint8_t> model);
// The skins' member names (md2model.h reads them), as references.
TContents ReadMd2SkinContents(std::span<const std::uint8_t> model);
