// Pictures out as PNG, through libpng: a palette picture as 8-bit indexed
// colour with its palette as PLTE (its transparent index, if any, as the one
// clear entry of tRNS), so every pixel keeps its exact colour and index; an RGB
// picture as 8-bit RGB.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "media/picture.h"

// The PNG file of the picture, shown with fallback when it is a palette
// picture without a palette of its own; nothing when libpng refuses.
std::optional<std::vector<std::uint8_t>> EncodePng(const TPicture& picture,
                                                   const TPicturePalette& fallback);
