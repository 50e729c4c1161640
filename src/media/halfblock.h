// A picture laid out on text cells with the upper half block: each cell shows
// two pixels one above the other, the upper one as the character's colour and
// the lower one as the cell's background. The picture is scaled to fit the
// cells with its proportions kept (a cell is about twice as tall as wide, so
// two pixels a cell are square): larger pictures are averaged down, smaller
// ones are repeated up.
#pragma once

#include <vector>

#include "media/picture.h"

struct HalfBlockCell {
  Rgb upper;  // the character's colour
  Rgb lower;  // the background; absent in the last row of an odd pixel height
  bool hasLower = true;
  friend bool operator==(const HalfBlockCell&, const HalfBlockCell&) = default;
};

struct HalfBlockLayout {
  int columns = 0;
  int rows = 0;
  int pixelHeight = 0;               // of the scaled picture: 2 x rows, or one less
  std::vector<HalfBlockCell> cells;  // columns x rows, row by row

  const HalfBlockCell& At(int column, int row) const {
    return cells[static_cast<std::size_t>(row * columns + column)];
  }
};

// The layout of the picture in at most maxColumns x maxRows cells; an empty
// layout when either is below 1 or the picture is empty.
HalfBlockLayout LayoutHalfBlocks(const Picture& picture, const Palette& palette, int maxColumns,
                                 int maxRows);
