/*
 * Checks how a terminal's colour count, pair count, COLORTERM value and RGB flag settle the colour
 * depth, and how a direct colour is then matched to the 16 PC colours or xterm's 256, or written
 * as an escape sequence. The functions get plain values, so no terminal is needed.
 */
#include "terminal/colordepth.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorDepthTest, TheTerminalsOfferDecides) {
  const struct {
    int colours;
    int pairs;
    const char* colorterm;
    bool rgb;
    TColorDepth depth;
  } cases[] = {
      {0, 0, nullptr, false, TColorDepth::Monochrome},
      {8, 64, nullptr, false, TColorDepth::Eight},
      {8, 64, "truecolor", false, TColorDepth::Eight},
      {16, 256, nullptr, false, TColorDepth::Eight},  // sixteen colours need more than 256 pairs
      {16, 65536, nullptr, false, TColorDepth::Sixteen},
      {256, 65536, nullptr, false, TColorDepth::Palette256},
      {256, 65536, "truecolor", false, TColorDepth::Direct},
      {256, 65536, "24bit", false, TColorDepth::Direct},
      {256, 65536, "yes", false, TColorDepth::Palette256},
      {16777216, 65536, nullptr, true, TColorDepth::Direct},
  };
  // COLORTERM lifts 256 colours to direct colour, but leaves 8 colours at eight.
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseColorDepth(c.colours, c.pairs, c.colorterm, c.rgb), c.depth)
        << c.colours << " colours, " << c.pairs << " pairs, COLORTERM "
        << (c.colorterm ? c.colorterm : "unset");
  }
}

TEST(ColorDepthTest, DirectColoursBecomeTheNearestTheTerminalHas) {
  EXPECT_EQ(NearestPcColor({0, 0, 0}), 0);
  EXPECT_EQ(NearestPcColor({255, 255, 255}), 15);
  EXPECT_EQ(NearestPcColor({200, 10, 10}), 4);   // red
  EXPECT_EQ(NearestPcColor({250, 90, 80}), 12);  // light red
  EXPECT_EQ(NearestPcColor({180, 90, 10}), 6);   // brown
  // Each PC colour must come back as itself, which also shows that no two of the sixteen are
  // equal.
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(NearestPcColor(PcColorRgb(pc)), pc);

  EXPECT_EQ(NearestXtermColor({255, 0, 0}), 196);  // the cube's red corner
  EXPECT_EQ(NearestXtermColor({0, 0, 0}), 16);
  EXPECT_EQ(NearestXtermColor({255, 255, 255}), 231);
  // The cube's levels are 0, 95, 135, 175, 215 and 255, so this colour has steps 1, 2 and 3 and
  // index 67.
  EXPECT_EQ(NearestXtermColor({95, 135, 175}), 16 + 36 * 1 + 6 * 2 + 3);
  // The ramp starts at 232 with level 8 and rises by 10: (128 - 8) / 10 = 12, giving 244.
  EXPECT_EQ(NearestXtermColor({128, 128, 128}), 244) << "greys come from the grey ramp";
  EXPECT_EQ(NearestXtermColor({8, 8, 8}), 232);

  EXPECT_EQ(DirectColorSequence({1, 2, 3}, {250, 128, 0}), "\033[38;2;1;2;3;48;2;250;128;0m");
}

}  // namespace
