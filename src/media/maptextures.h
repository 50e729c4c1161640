// A map's textures as parts to list and show: a Quake map's (BSP29, BSP2)
// embedded miptex, with their sizes, or the textures/NAME.wal a Quake II map
// names, as references to members of the archive.
#pragma once

#include <span>

#include "media/contents.h"

TContents ReadMapTextures(std::span<const std::uint8_t> map);
