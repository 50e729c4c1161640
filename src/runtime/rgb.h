// A colour given as red, green and blue: a picture's pixel, or a direct colour
// of a screen cell. The terminal shows it as it is, or as the nearest of the
// colours it has.
#pragma once

#include <cstdint>

struct TRgb {
  std::uint8_t R = 0;
  std::uint8_t G = 0;
  std::uint8_t B = 0;
  friend bool operator==(const TRgb&, const TRgb&) = default;
};
