/*
 * Works out which byte ranges of an archive file are free, covered or padding, and hands free
 * ranges to new members. The functions over extents mostly sort them by position and pass over
 * them once, remembering how far the bytes so far reach; extents without bytes are left out.
 * TPakSpace alone keeps state: each Take removes what it gives out, so later calls cannot get the
 * same bytes.
 */
#include "pak/pakspace.h"

#include <algorithm>
#include <limits>

// For [12, 100) with 20 bytes occupied at 12 and 10 at 40, the cursor goes to 32, yields 8 free
// bytes at 32, goes to 50, and the tail gives 50 bytes at 50.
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
    // The maximum matters where an extent lies inside an earlier, longer one: the cursor must not
    // move back.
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
    // Touching runs join too: 10 bytes at 0, 5 at 10 and 20 at 12 become one run of 32 bytes at 0.
    if (!runs.empty() && extent.Position <= runs.back().End())
      runs.back().Length = std::max(runs.back().End(), extent.End()) - runs.back().Position;
    else
      runs.push_back(extent);
  }
  return runs;
}

}  // namespace

std::int64_t BytesOutside(std::vector<TPakExtent> extents, std::vector<TPakExtent> covering) {
  // Both sides are merged first, or a byte covered twice would be counted or subtracted twice. A
  // run of 100 bytes at 0, covered by 20 at 10 and 30 at 90, leaves 100 - 20 - 10 = 70.
  const std::vector<TPakExtent> runs = Merged(std::move(extents));
  const std::vector<TPakExtent> cover = Merged(std::move(covering));
  std::int64_t outside = 0;
  std::size_t c = 0;
  for (const TPakExtent& run : runs) {
    outside += run.Length;
    while (c < cover.size() && cover[c].End() <= run.Position) ++c;
    // Looks ahead with k and leaves c alone, because a covering run that reaches past this run may
    // also cover part of the next.
    for (std::size_t k = c; k < cover.size() && cover[k].Position < run.End(); ++k)
      outside -= std::min(run.End(), cover[k].End()) - std::max(run.Position, cover[k].Position);
  }
  return outside;
}

std::int64_t ExtentsEnd(const std::vector<TPakExtent>& extents) {
  std::int64_t end = 0;
  for (const TPakExtent& extent : extents)
    if (extent.Length > 0) end = std::max(end, extent.End());
  return end;
}

std::int64_t AlignmentPadding(const std::vector<TPakExtent>& members,
                              const std::vector<TPakExtent>& others) {
  std::vector<std::pair<TPakExtent, bool>> extents;  // (extent, is a member)
  extents.reserve(members.size() + others.size());
  for (const TPakExtent& extent : members)
    if (extent.Length > 0) extents.push_back({extent, true});
  for (const TPakExtent& extent : others)
    if (extent.Length > 0) extents.push_back({extent, false});
  std::sort(extents.begin(), extents.end(),
            [](const auto& a, const auto& b) { return a.first.Position < b.first.Position; });
  std::int64_t padding = 0;
  std::int64_t reached = 0;
  for (const auto& [extent, member] : extents) {
    // Negative where extents overlap; IsAlignmentPadding turns down gaps of 0 or less. A member at
    // 4096 behind a 12-byte header has a gap of 4084, which counts as padding.
    const std::int64_t gap = extent.Position - reached;
    if (member && IsAlignmentPadding(gap, extent.Position)) padding += gap;
    reached = std::max(reached, extent.End());
  }
  return padding;
}

std::vector<TPakExtent>::const_iterator BestFit(const std::vector<TPakExtent>& gaps,
                                                std::int64_t length) {
  auto best = gaps.end();
  if (length <= 0) return best;
  // The strict comparison keeps the first of several gaps of equal length.
  for (auto gap = gaps.begin(); gap != gaps.end(); ++gap)
    if (gap->Length >= length && (best == gaps.end() || gap->Length < best->Length)) best = gap;
  return best;
}

TPakSpace::TPakSpace(const std::vector<TPakExtent>& gaps, TPakExtent directoryGap)
    : directoryGap_(directoryGap) {
  for (const TPakExtent& gap : gaps)
    if (gap.Length > 0) byLength_.insert({gap.Length, gap.Position});
}

std::int64_t TPakSpace::Take(std::int64_t length, std::int64_t keep) {
  if (length <= 0) return -1;
  // The smallest possible position in the key makes the search start at the first gap of at least
  // this length, wherever it lies.
  for (auto gap = byLength_.lower_bound({length, std::numeric_limits<std::int64_t>::min()});
       gap != byLength_.end(); ++gap) {
    const auto [gapLength, position] = *gap;
    const std::int64_t at = MemberPlaceFrom(position, length);
    // Rounding up to a block can push a large member past the end of a gap that is long enough, so
    // the next longer one is tried.
    if (at + length > position + gapLength) continue;
    // gapLength and position are copies, so they outlive the erased element. From 80000 bytes at
    // 5000, a member of 70000 goes to 8192 and leaves 3192 bytes at 5000 and 6808 at 78192.
    byLength_.erase(gap);
    if (at > position) byLength_.insert({at - position, position});
    if (position + gapLength > at + length)
      byLength_.insert({position + gapLength - at - length, at + length});
    return at;
  }
  std::int64_t at = directoryGap_.End() - length;
  // Rounds down here, since the member is set against the end of the gap; rounding up would carry
  // it past that end.
  if (length >= alignedMemberLength) at = at / memberBlock * memberBlock;
  // Checked before anything changes, so a refused request leaves both the gaps and the directory's
  // gap as they were.
  if (directoryGap_.Length <= 0 || at < directoryGap_.Position + keep) return -1;
  if (directoryGap_.End() > at + length)
    byLength_.insert({directoryGap_.End() - at - length, at + length});
  // Only the top is cut off. The start stays, and the bytes behind the member have joined the
  // ordinary gaps above.
  directoryGap_.Length = at - directoryGap_.Position;
  return at;
}
