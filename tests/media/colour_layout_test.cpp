// Colour reduction to the terminal's palettes and the half-block layout of a
// picture on text cells.
#include <gtest/gtest.h>

#include "media/halfblock.h"
#include "media/quakeimage.h"
#include "runtime/rgb.h"

namespace {

// Tests pin down two steps of drawing a picture as text: the nearest of the PC colours for an RGB
// value, and the packing of pixels into cells two rows high. RgbPicture makes pictures whose
// colours tell their own coordinates, so a wrong cell shows which pixel was read. Indexed pictures
// go through GreyRamp, where index i is grey i.
TEST(ColourReduction, NearestPcColorInScreenNumbering) {
  struct Case {
    TRgb colour;
    int expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, 0},       {{0, 0, 160}, 1},      {{10, 170, 10}, 2}, {{170, 0, 0}, 4},
      {{160, 80, 10}, 6},   {{170, 170, 170}, 7},  {{90, 90, 90}, 8},  {{255, 80, 80}, 12},
      {{250, 250, 90}, 14}, {{255, 255, 255}, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(NearestPcColor(c.colour), c.expected);
  }
}

// Red is ten times x and green ten times y. The casts wrap from 26 on (260 becomes 4), so keep
// both sides at 25 or less.
TPicture RgbPicture(int width, int height) {
  TPicture p;
  p.Width = width;
  p.Height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      p.Rgb.push_back(
          TRgb{static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y * 10), 0});
  return p;
}

TEST(HalfBlocks, UpperPixelIsForegroundLowerIsBackground) {
  const TPicture p = RgbPicture(4, 4);
  const THalfBlockLayout layout = LayoutHalfBlocks(p, GreyRamp(), 4, 2);
  ASSERT_EQ(layout.Columns, 4);
  ASSERT_EQ(layout.Rows, 2);
  // Text row 0 covers pixel rows 0 and 1: (1, 0) gives {10, 0, 0} above and (1, 1) gives {10, 10,
  // 0} below.
  EXPECT_EQ(layout.At(1, 0), (THalfBlockCell{{10, 0, 0}, {10, 10, 0}, true}));
  EXPECT_EQ(layout.At(3, 1), (THalfBlockCell{{30, 20, 0}, {30, 30, 0}, true}));
}

TEST(HalfBlocks, OddHeightLeavesTheLastLowerHalfEmpty) {
  const THalfBlockLayout layout = LayoutHalfBlocks(RgbPicture(3, 3), GreyRamp(), 3, 5);
  ASSERT_EQ(layout.Rows, 2);
  EXPECT_EQ(layout.PixelHeight, 3);
  EXPECT_TRUE(layout.At(0, 0).HasLower);
  EXPECT_FALSE(layout.At(0, 1).HasLower);
  EXPECT_EQ(layout.At(2, 1).Upper, (TRgb{20, 20, 0}));
}

TEST(HalfBlocks, ScalesToFitKeepingProportions) {
  struct Case {
    int width, height, maxColumns, maxRows;
    int columns, rows;
  };
  // The box is maxColumns by twice maxRows pixels. For 320x200 in 78x21 the height of 42 binds,
  // and 42 * 320 / 200 = 67.2 gives 67 columns; 39 pixel rows need 20 text rows.
  const Case cases[] = {
      {1024, 1024, 78, 21, 42, 21},                            // height bound: 42 x 42 pixels
      {1024, 1024, 30, 40, 30, 15},                            // width bound
      {64, 32, 78, 21, 78, 20},                                // scaled up: 78 x 39 pixels
      {320, 200, 78, 21, 67, 21},   {1, 4000, 78, 21, 1, 21},  // never narrower than a column
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    TPicture p;
    p.Width = c.width;
    p.Height = c.height;
    p.Indexed = true;
    p.Indices.assign(static_cast<std::size_t>(c.width * c.height), 0);
    const THalfBlockLayout layout = LayoutHalfBlocks(p, GreyRamp(), c.maxColumns, c.maxRows);
    EXPECT_EQ(layout.Columns, c.columns);
    EXPECT_EQ(layout.Rows, c.rows);
    EXPECT_EQ(layout.Cells.size(), static_cast<std::size_t>(c.columns * c.rows));
  }
  EXPECT_TRUE(LayoutHalfBlocks(RgbPicture(4, 4), GreyRamp(), 0, 5).Cells.empty());
}

TEST(HalfBlocks, DownscalingAveragesAndUsesThePalette) {
  TPicture p;
  p.Width = 2;
  p.Height = 4;
  p.Indexed = true;
  // Each half of the one cell covers 2x2 pixels. The upper averages 0, 100, 0, 100 to 50; taking a
  // single sample would give 0 or 100.
  p.Indices = {0, 100, 0, 100, 50, 50, 50, 50};
  const THalfBlockLayout layout = LayoutHalfBlocks(p, GreyRamp(), 1, 1);
  ASSERT_EQ(layout.Columns, 1);
  ASSERT_EQ(layout.Rows, 1);
  EXPECT_EQ(layout.At(0, 0).Upper, (TRgb{50, 50, 50}));
  EXPECT_EQ(layout.At(0, 0).Lower, (TRgb{50, 50, 50}));
}

}  // namespace
