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

// The PC colour (0-15: black, blue, green, cyan, red, magenta, brown, light grey,
// then their bright forms, numbered as a cell's attribute numbers them) nearest
// to c: how a picture is drawn in 16 colours, and how a terminal without direct
// colours shows a cell's.
int NearestPcColor(TRgb c);
// The RGB value of a PC colour.
TRgb PcColorRgb(int pc);
