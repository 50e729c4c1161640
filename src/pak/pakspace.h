// Where an archive's file holds nothing the directory refers to: the gaps
// between the extents that members and the directory occupy, and the
// best-fitting gap for a new member.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

// A run of bytes in the archive file.
struct TPakExtent {
  std::int64_t Position = 0;
  std::int64_t Length = 0;
  std::int64_t End() const { return Position + Length; }
};

// The stretches of [start, end) that none of the occupied extents covers, in
// ascending order. Occupied extents may overlap and may reach outside the range.
std::vector<TPakExtent> FreeStretches(std::vector<TPakExtent> occupied, std::int64_t start,
                                      std::int64_t end);

// The bytes that the extents cover and none of the covering extents does; each
// byte counts once however many extents cover it.
std::int64_t BytesOutside(std::vector<TPakExtent> extents, std::vector<TPakExtent> covering);

// Gaps that new members may fill, smallest first.
class TPakSpace {
 public:
  explicit TPakSpace(const std::vector<TPakExtent>& gaps);

  // Takes length bytes from the start of the smallest gap that holds them and
  // returns their position; -1 when no gap is large enough (or length is 0).
  std::int64_t Take(std::int64_t length);

 private:
  std::set<std::pair<std::int64_t, std::int64_t>> byLength_;  // (length, position)
};
