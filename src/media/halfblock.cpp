#include "media/halfblock.h"

#include <algorithm>
#include <cstdint>

namespace {

// The scaled picture's pixel (x, y) of outWidth x outHeight: the mean of the
// source pixels it covers, or the one source pixel under it when scaling up.
class Sampler {
 public:
  Sampler(const Picture& picture, const Palette& palette, int outWidth, int outHeight)
      : picture_(picture), palette_(palette), outWidth_(outWidth), outHeight_(outHeight) {}

  Rgb At(int x, int y) const {
    const auto [x0, x1] = Span(x, outWidth_, picture_.width);
    const auto [y0, y1] = Span(y, outHeight_, picture_.height);
    std::uint32_t r = 0, g = 0, b = 0;
    for (int sy = y0; sy < y1; ++sy)
      for (int sx = x0; sx < x1; ++sx) {
        const Rgb c = picture_.At(sx, sy, palette_);
        r += c.r;
        g += c.g;
        b += c.b;
      }
    const auto n = static_cast<std::uint32_t>((x1 - x0) * (y1 - y0));
    return Rgb{static_cast<std::uint8_t>((r + n / 2) / n),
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

  const Picture& picture_;
  const Palette& palette_;
  int outWidth_, outHeight_;
};

}  // namespace

HalfBlockLayout LayoutHalfBlocks(const Picture& picture, const Palette& palette, int maxColumns,
                                 int maxRows) {
  HalfBlockLayout layout;
  if (maxColumns < 1 || maxRows < 1 || picture.width < 1 || picture.height < 1) return layout;

  // The largest size of the picture's proportions within maxColumns x 2 maxRows pixels.
  const std::int64_t maxHeight = 2 * std::int64_t{maxRows};
  std::int64_t width = maxColumns;
  std::int64_t height = width * picture.height / picture.width;
  if (height > maxHeight) {
    height = maxHeight;
    width = height * picture.width / picture.height;
  }
  width = std::clamp<std::int64_t>(width, 1, maxColumns);
  height = std::clamp<std::int64_t>(height, 1, maxHeight);

  layout.columns = static_cast<int>(width);
  layout.rows = static_cast<int>((height + 1) / 2);
  layout.pixelHeight = static_cast<int>(height);
  layout.cells.resize(static_cast<std::size_t>(layout.columns * layout.rows));
  const Sampler sampler(picture, palette, layout.columns, layout.pixelHeight);
  for (int row = 0; row < layout.rows; ++row)
    for (int column = 0; column < layout.columns; ++column) {
      HalfBlockCell& cell = layout.cells[static_cast<std::size_t>(row * layout.columns + column)];
      cell.upper = sampler.At(column, 2 * row);
      cell.hasLower = 2 * row + 1 < layout.pixelHeight;
      if (cell.hasLower) cell.lower = sampler.At(column, 2 * row + 1);
    }
  return layout;
}
