#include "pak/pakspace.h"

#include <algorithm>
#include <limits>

std::vector<TPakExtent> FreeStretches(std::vector<TPakExtent> occupied, std::int64_t start,
                                      std::int64_t end) {
  std::sort(occupied.begin(), occupied.end(),
            [](const TPakExtent& a, const TPakExtent& b) { return a.Position < b.Position; });
  std::vector<TPakExtent> free;
  std::int64_t cursor = start;
  for (const TPakExtent& extent : occupied) {
    if (extent.Length <= 0) continue;
    if (extent.Position > cursor) {
      const std::int64_t stop = std::min(extent.Position, end);
      if (stop > cursor) free.push_back({cursor, stop - cursor});
    }
    cursor = std::max(cursor, extent.End());
    if (cursor >= end) break;
  }
  if (cursor < end) free.push_back({cursor, end - cursor});
  return free;
}

namespace {

// The extents as runs that neither overlap nor touch, in ascending order.
std::vector<TPakExtent> Merged(std::vector<TPakExtent> extents) {
  std::erase_if(extents, [](const TPakExtent& extent) { return extent.Length <= 0; });
  std::sort(extents.begin(), extents.end(),
            [](const TPakExtent& a, const TPakExtent& b) { return a.Position < b.Position; });
  std::vector<TPakExtent> runs;
  for (const TPakExtent& extent : extents) {
    if (!runs.empty() && extent.Position <= runs.back().End())
      runs.back().Length = std::max(runs.back().End(), extent.End()) - runs.back().Position;
    else
      runs.push_back(extent);
  }
  return runs;
}

}  // namespace

std::int64_t BytesOutside(std::vector<TPakExtent> extents, std::vector<TPakExtent> covering) {
  const std::vector<TPakExtent> runs = Merged(std::move(extents));
  const std::vector<TPakExtent> cover = Merged(std::move(covering));
  std::int64_t outside = 0;
  std::size_t c = 0;
  for (const TPakExtent& run : runs) {
    outside += run.Length;
    while (c < cover.size() && cover[c].End() <= run.Position) ++c;
    for (std::size_t k = c; k < cover.size() && cover[k].Position < run.End(); ++k)
      outside -= std::min(run.End(), cover[k].End()) - std::max(run.Position, cover[k].Position);
  }
  return outside;
}

TPakSpace::TPakSpace(const std::vector<TPakExtent>& gaps) {
  for (const TPakExtent& gap : gaps)
    if (gap.Length > 0) byLength_.insert({gap.Length, gap.Position});
}

std::int64_t TPakSpace::Take(std::int64_t length) {
  if (length <= 0) return -1;
  const auto found = byLength_.lower_bound({length, std::numeric_limits<std::int64_t>::min()});
  if (found == byLength_.end()) return -1;
  const auto [gapLength, position] = *found;
  byLength_.erase(found);
  if (gapLength > length) byLength_.insert({gapLength - length, position + length});
  return position;
}
