// Pictures decoded with stb_image: TGA, whose header and data length we check
// ourselves first (stb_image reads zeros past the end of a short member instead
// of failing), and PNG, JPEG and BMP, whose size stb_image reports before it
// decodes.
#pragma once

#include <cstdint>
#include <span>

#include "media/picture.h"

TDecodedPicture DecodeTga(std::span<const std::uint8_t> bytes);
TDecodedPicture DecodeStbPicture(std::span<const std::uint8_t> bytes);
