// The frames of sprites: Quake's IDSP (version 1) holds each as a picture with
// a 16-byte header (origin and size), single or in groups, index 255
// transparent; Quake II's IDS2 names a .pcx member per frame.
#pragma once

#include <span>

#include "media/contents.h"

// Frames "frame0", "frame1" ...; a group's pictures are "frame1.0", "frame1.1" ...
TContents ReadSprFrames(std::span<const std::uint8_t> sprite);
