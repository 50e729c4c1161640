// The picture of a whole member of any picture kind, decoded by the reader of
// its kind: a .lmp (a palette lump, which has no size header, as its 256
// colours, 16 a row), .wal, .pcx, .tga, or what stb_image reads.
#pragma once

#include <span>

#include "media/mediakind.h"
#include "media/picture.h"

// unsupported for a kind that is no picture (IsPicture is false).
TDecodedPicture DecodePictureOfKind(TMediaKind kind, std::span<const std::uint8_t> bytes);
