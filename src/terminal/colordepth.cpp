/*
 * Picks a colour depth from what the terminal reports, and turns 24-bit colours into a palette
 * index or an escape sequence. The palette search rounds each axis to a cube level, builds one
 * grey from the mean, and keeps whichever lies closer. No state is kept between calls.
 */
#include "terminal/colordepth.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The six levels of each axis of xterm's colour cube.
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

int Distance(TRgb a, TRgb b) {
  const int r = a.R - b.R;
  const int g = a.G - b.G;
  const int bl = a.B - b.B;
  return r * r + g * g + bl * bl;
}

int NearestLevel(int v) {
  int best = 0;
  // The strict comparison leaves a tie at the lower level: 115 is 20 away from both 95 and 135 and
  // becomes 95.
  for (int i = 1; i < 6; ++i)
    if (std::abs(kCubeLevels[i] - v) < std::abs(kCubeLevels[best] - v)) best = i;
  return best;
}

}  // namespace

TColorDepth ChooseColorDepth(int colours, int pairs, const char* colorterm, bool rgb) {
  if (colours < 8) return TColorDepth::Monochrome;
  const bool direct = rgb || (colorterm && (std::strcmp(colorterm, "truecolor") == 0 ||
                                            std::strcmp(colorterm, "24bit") == 0));
  // Sixteen colours need 256 pairs; otherwise eight colours and bold for bright text.
  if (colours < 16 || pairs <= 256) return TColorDepth::Eight;
  // Reached only with at least 16 colours and more than 256 pairs, so the direct flag alone is not
  // enough.
  if (direct) return TColorDepth::Direct;
  return colours >= 256 && pairs > 256 ? TColorDepth::Palette256 : TColorDepth::Sixteen;
}

int NearestXtermColor(TRgb c) {
  const int r = NearestLevel(c.R);
  const int g = NearestLevel(c.G);
  const int b = NearestLevel(c.B);
  // (255, 135, 0) has levels 5, 2 and 0, so its index is 16 + 180 + 12 = 208.
  const int cube = 16 + 36 * r + 6 * g + b;
  const TRgb cubeRgb{static_cast<std::uint8_t>(kCubeLevels[r]),
                     static_cast<std::uint8_t>(kCubeLevels[g]),
                     static_cast<std::uint8_t>(kCubeLevels[b])};
  // The grey ramp: 232 + i is 8 + 10 i on every axis.
  const int mean = (c.R + c.G + c.B) / 3;
  // A mean of 128 gives step 12, grey 128; a mean of 250 would give 24 and is held at 23, the last
  // grey.
  const int step = std::min(23, std::max(0, (mean - 3) / 10));
  const auto level = static_cast<std::uint8_t>(8 + 10 * step);
  return Distance(c, {level, level, level}) < Distance(c, cubeRgb) ? 232 + step : cube;
}

std::string DirectColorSequence(TRgb fg, TRgb bg) {
  return "\033[38;2;" + std::to_string(fg.R) + ";" + std::to_string(fg.G) + ";" +
         std::to_string(fg.B) + ";48;2;" + std::to_string(bg.R) + ";" + std::to_string(bg.G) + ";" +
         std::to_string(bg.B) + "m";
}
