/*
 * Maps RGB colours onto the limited palettes of a terminal and back. ChooseColourDepth picks the
 * mode; the two Nearest functions then reduce a colour by comparing candidates with the weighted
 * Distance, and the two Rgb functions give back what an index looks like. NearestXterm256 relies
 * on Xterm256Rgb to score its own candidates, so the index arithmetic of the two must stay in
 * step.
 */
#include "media/colour.h"

#include <array>
#include <cstdlib>

namespace {

constexpr std::array<std::uint8_t, 6> kCubeLevels{0, 95, 135, 175, 215, 255};

constexpr std::array<Rgb, 16> kBasic16{{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// A squared distance without a root, since callers only compare results; the largest is 9 * 255 *
// 255, well inside int.
int Distance(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  // Weighted by how strongly the eye tells the channels apart.
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// The cube level nearest to v.
int NearestLevel(int v) {
  int best = 0;
  // Strict comparison keeps the lower level on a tie: 115 is 20 away from both 95 and 135 and
  // gives 95.
  for (int i = 1; i < 6; ++i)
    if (std::abs(kCubeLevels[static_cast<std::size_t>(i)] - v) <
        std::abs(kCubeLevels[static_cast<std::size_t>(best)] - v))
      best = i;
  return best;
}

}  // namespace

ColourDepth ChooseColourDepth(std::string_view colorterm, int terminalColours) {
  if (colorterm == "truecolor" || colorterm == "24bit") return ColourDepth::direct;
  if (terminalColours >= 256) return ColourDepth::xterm256;
  return ColourDepth::basic16;
}

Rgb Xterm256Rgb(std::uint8_t index) {
  if (index < 16) return kBasic16[index];
  if (index >= 232) {
    const auto v = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return Rgb{v, v, v};
  }
  // Undoes 16 + 36r + 6g + b: index 196 leaves 180, so levels 5, 0, 0 and the colour 255, 0, 0.
  const int i = index - 16;
  return Rgb{kCubeLevels[static_cast<std::size_t>(i / 36)],
             kCubeLevels[static_cast<std::size_t>(i / 6 % 6)],
             kCubeLevels[static_cast<std::size_t>(i % 6)]};
}

std::uint8_t NearestXterm256(Rgb colour) {
  const int r = NearestLevel(colour.r), g = NearestLevel(colour.g), b = NearestLevel(colour.b);
  const auto cube = static_cast<std::uint8_t>(16 + 36 * r + 6 * g + b);
  // The grey ramp runs 8, 18, ..., 238: the step nearest the channels' mean.
  const int mean = (colour.r + colour.g + colour.b) / 3;
  // Adding 5 rounds to the nearest step: a mean of 100 gives 97 / 10 = 9, which is grey 98.
  const int step = mean < 8 ? 0 : mean > 238 ? 23 : (mean - 8 + 5) / 10;
  const auto grey = static_cast<std::uint8_t>(232 + step);
  return Distance(colour, Xterm256Rgb(grey)) < Distance(colour, Xterm256Rgb(cube)) ? grey : cube;
}

Rgb Basic16Rgb(std::uint8_t index) { return kBasic16[index & 15u]; }

std::uint8_t NearestBasic16(Rgb colour) {
  std::uint8_t best = 0;
  for (std::uint8_t i = 1; i < 16; ++i)
    if (Distance(colour, kBasic16[i]) < Distance(colour, kBasic16[best])) best = i;
  return best;
}
