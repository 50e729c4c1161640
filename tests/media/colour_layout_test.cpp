// Colour reduction to the terminal's palettes and the half-block layout of a
// picture on text cells.
#include <gtest/gtest.h>

#include "media/colour.h"
#include "media/halfblock.h"
#include "media/quakeimage.h"

namespace {

TEST(ColourReduction, NearestBasic16InScreenNumbering) {
  struct Case {
    Rgb colour;
    int expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, 0},       {{0, 0, 160}, 1},      {{10, 170, 10}, 2}, {{170, 0, 0}, 4},
      {{160, 80, 10}, 6},   {{170, 170, 170}, 7},  {{90, 90, 90}, 8},  {{255, 80, 80}, 12},
      {{250, 250, 90}, 14}, {{255, 255, 255}, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(NearestBasic16(c.colour), c.expected);
  }
}

Picture RgbPicture(int width, int height) {
  Picture p;
  p.width = width;
  p.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      p.rgb.push_back(Rgb{static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y * 10), 0});
  return p;
}

TEST(HalfBlocks, UpperPixelIsForegroundLowerIsBackground) {
  const Picture p = RgbPicture(4, 4);
  const HalfBlockLayout layout = LayoutHalfBlocks(p, GreyRamp(), 4, 2);
  ASSERT_EQ(layout.columns, 4);
  ASSERT_EQ(layout.rows, 2);
  EXPECT_EQ(layout.At(1, 0), (HalfBlockCell{{10, 0, 0}, {10, 10, 0}, true}));
  EXPECT_EQ(layout.At(3, 1), (HalfBlockCell{{30, 20, 0}, {30, 30, 0}, true}));
}

TEST(HalfBlocks, OddHeightLeavesTheLastLowerHalfEmpty) {
  const HalfBlockLayout layout = LayoutHalfBlocks(RgbPicture(3, 3), GreyRamp(), 3, 5);
  ASSERT_EQ(layout.rows, 2);
  EXPECT_EQ(layout.pixelHeight, 3);
  EXPECT_TRUE(layout.At(0, 0).hasLower);
  EXPECT_FALSE(layout.At(0, 1).hasLower);
  EXPECT_EQ(layout.At(2, 1).upper, (Rgb{20, 20, 0}));
}

TEST(HalfBlocks, ScalesToFitKeepingProportions) {
  struct Case {
    int width, height, maxColumns, maxRows;
    int columns, rows;
  };
  const Case cases[] = {
      {1024, 1024, 78, 21, 42, 21},                            // height bound: 42 x 42 pixels
      {1024, 1024, 30, 40, 30, 15},                            // width bound
      {64, 32, 78, 21, 78, 20},                                // scaled up: 78 x 39 pixels
      {320, 200, 78, 21, 67, 21},   {1, 4000, 78, 21, 1, 21},  // never narrower than a column
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Picture p;
    p.width = c.width;
    p.height = c.height;
    p.indexed = true;
    p.indices.assign(static_cast<std::size_t>(c.width * c.height), 0);
    const HalfBlockLayout layout = LayoutHalfBlocks(p, GreyRamp(), c.maxColumns, c.maxRows);
    EXPECT_EQ(layout.columns, c.columns);
    EXPECT_EQ(layout.rows, c.rows);
    EXPECT_EQ(layout.cells.size(), static_cast<std::size_t>(c.columns * c.rows));
  }
  EXPECT_TRUE(LayoutHalfBlocks(RgbPicture(4, 4), GreyRamp(), 0, 5).cells.empty());
}

TEST(HalfBlocks, DownscalingAveragesAndUsesThePalette) {
  Picture p;
  p.width = 2;
  p.height = 4;
  p.indexed = true;
  p.indices = {0, 100, 0, 100, 50, 50, 50, 50};
  const HalfBlockLayout layout = LayoutHalfBlocks(p, GreyRamp(), 1, 1);
  ASSERT_EQ(layout.columns, 1);
  ASSERT_EQ(layout.rows, 1);
  EXPECT_EQ(layout.At(0, 0).upper, (Rgb{50, 50, 50}));
  EXPECT_EQ(layout.At(0, 0).lower, (Rgb{50, 50, 50}));
}

}  // namespace
