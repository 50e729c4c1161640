// A picture laid out on text cells with the upper half block: each cell shows
// two pixels one above the other, the upper one as the character's colour and
// the lower one as the cell's background. The picture is scaled to fit the
// cells with its proportions kept (a cell is about twice as tall as wide, so
// two pixels a cell are square): larger pictures are averaged down, smaller
// ones are repeated up.
#pragma once

#include <vector>

#include "media/picture.h"

struct THalfBlockCell {
  TRgb Upper;  // the character's colour
  TRgb Lower;  // the background; absent in the last row of an odd pixel height
  bool HasLower = true;
  friend bool operator==(const THalfBlockCell&, const THalfBlockCell&) = default;
};

struct THalfBlockLayout {
  int Columns = 0;
  int Rows = 0;
  int PixelHeight = 0;                // of the scaled picture: 2 x rows, or one less
  std::vector<THalfBlockCell> Cells;  // columns x rows, row by row

  const THalfBlockCell& At(int column, int row) const {
    return Cells[static_cast<std::size_t>(row * Columns + column)];
  }
};

// The layout of the picture in at most maxColumns x maxRows cells; an empty
// layout when either is below 1 or the picture is empty.
THalfBlockLayout LayoutHalfBlocks(const TPicture& picture, const TPicturePalette& palette,
                                  int maxColumns, int maxRows);
