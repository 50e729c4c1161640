#include "media/halfblock.h"

#include <algorithm>
#include <cstdint>

namespace {

// The scaled picture's pixel (x, y) of outWidth x outHeight: the mean of the
// source pixels it covers, or the one source pixel under it when scaling up.
class TSampler {
 public:
  TSampler(const TPicture& picture, const TPicturePalette& palette, int outWidth, int outHeight)
      : picture_(picture), palette_(palette), outWidth_(outWidth), outHeight_(outHeight) {}

  TRgb At(int x, int y) const {
    const auto [x0, x1] = Span(x, outWidth_, picture_.Width);
    const auto [y0, y1] = Span(y, outHeight_, picture_.Height);
    std::uint32_t r = 0, g = 0, b = 0;
    for (int sy = y0; sy < y1; ++sy)
      for (int sx = x0; sx < x1; ++sx) {
        const TRgb c = picture_.At(sx, sy, palette_);
        r += c.R;
        g += c.G;
        b += c.B;
      }
    const auto n = static_cast<std::uint32_t>((x1 - x0) * (y1 - y0));
    return TRgb{static_cast<std::uint8_t>((r + n / 2) / n),
                static_cast<std::uint8_t>((g + n / 2) / n),
                static_cast<std::uint8_t>((b + n / 2) / n)};
  }

 private:
  // The source range [begin, end) that output index i of out covers, never empty.
  static std::pair<int, int> Span(int i, int out, int source) {
    const auto begin = static_cast<int>(std::int64_t{i} * source / out);
    const auto end = static_cast<int>(std::int64_t{i + 1} * source / out);
    return {begin, std::max(end, begin + 1)};
  }

  const TPicture& picture_;
  const TPicturePalette& palette_;
  int outWidth_, outHeight_;
};

}  // namespace

THalfBlockLayout LayoutHalfBlocks(const TPicture& picture, const TPicturePalette& palette,
                                  int maxColumns, int maxRows) {
  THalfBlockLayout layout;
  if (maxColumns < 1 || maxRows < 1 || picture.Width < 1 || picture.Height < 1) return layout;

  // The largest size of the picture's proportions within maxColumns x 2 maxRows pixels.
  const std::int64_t maxHeight = 2 * std::int64_t{maxRows};
  std::int64_t width = maxColumns;
  std::int64_t height = width * picture.Height / picture.Width;
  if (height > maxHeight) {
    height = maxHeight;
    width = height * picture.Width / picture.Height;
  }
  width = std::clamp<std::int64_t>(width, 1, maxColumns);
  height = std::clamp<std::int64_t>(height, 1, maxHeight);

  layout.Columns = static_cast<int>(width);
  layout.Rows = static_cast<int>((height + 1) / 2);
  layout.PixelHeight = static_cast<int>(height);
  layout.Cells.resize(static_cast<std::size_t>(layout.Columns * layout.Rows));
  const TSampler sampler(picture, palette, layout.Columns, layout.PixelHeight);
  for (int row = 0; row < layout.Rows; ++row)
    for (int column = 0; column < layout.Columns; ++column) {
      THalfBlockCell& cell = layout.Cells[static_cast<std::size_t>(row * layout.Columns + column)];
      cell.Upper = sampler.At(column, 2 * row);
      cell.HasLower = 2 * row + 1 < layout.PixelHeight;
      if (cell.HasLower) cell.Lower = sampler.At(column, 2 * row + 1);
    }
  return layout;
}
