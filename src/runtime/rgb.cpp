/*
 * Finds the nearest PC colour by trying the whole table, and looks a colour up by number.
 */
#include "runtime/rgb.h"

#include <limits>

namespace {

// The PC (VGA) colours as RGB.
constexpr TRgb pcColors[16] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

// The squared distance orders colours as the root would; its maximum, 3 * 255 * 255 = 195075, fits
// an int.
int Distance(TRgb a, TRgb b) {
  const int r = a.R - b.R;
  const int g = a.G - b.G;
  const int bl = a.B - b.B;
  return r * r + g * g + bl * bl;
}

}  // namespace

int NearestPcColor(TRgb c) {
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (int i = 0; i < 16; ++i) {
    const int d = Distance(c, pcColors[i]);
    // On a tie the lower number stays: {0, 0, 85} is 7225 from both 0 and 1, and gives 0.
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

// The mask keeps the index inside the table: 16 gives colour 0.
TRgb PcColorRgb(int pc) { return pcColors[pc & 15]; }
