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

// A member of at least alignedMemberLength bytes starts on a multiple of
// memberBlock, so that a file system that shares whole blocks between files
// (a copy of the member out, or of a file in) can share its blocks. Smaller
// members are packed.
constexpr std::int64_t alignedMemberLength = 64 * 1024;
constexpr std::int64_t memberBlock = 4096;
// Where a member of length bytes goes at or after position.
constexpr std::int64_t MemberPlaceFrom(std::int64_t position, std::int64_t length) {
  if (length < alignedMemberLength) return position;
  return (position + memberBlock - 1) / memberBlock * memberBlock;
}
// Whether a gap of length bytes in front of a member at next does no more than
// bring it to a multiple of 4 or of memberBlock: the padding this program and
// other tools write, which is no unused space.
constexpr bool IsAlignmentPadding(std::int64_t length, std::int64_t next) {
  return length > 0 &&
         ((next % 4 == 0 && length < 4) || (next % memberBlock == 0 && length < memberBlock));
}

// The room a directory's place is given when the directory goes behind the
// end while the one before it ends the file and the directory grows: its
// length and a quarter more, in whole entries. The place and the free bytes in
// front of it then hold the directories of the next edits that add names
// too, so that they take turns with the place behind the end instead of
// leaving each old place behind.
// A directory shorter than a block gets none (0): its old place costs less
// than the room would, and small archives stay packed.
constexpr std::int64_t DirectoryRoom(std::int64_t length) {
  if (length < memberBlock) return 0;
  return length + (length / 4 / 64 + 1) * 64;
}
// Of the gap the directory will take, members get what it holds beyond the
// directory as it stands and this many entries more, last, from its top.
constexpr std::int64_t directorySlackEntries = 16;

// The stretches of [start, end) that none of the occupied extents covers, in
// ascending order. Occupied extents may overlap and may reach outside the range.
std::vector<TPakExtent> FreeStretches(std::vector<TPakExtent> occupied, std::int64_t start,
                                      std::int64_t end);

// The bytes that the extents cover and none of the covering extents does; each
// byte counts once however many extents cover it.
std::int64_t BytesOutside(std::vector<TPakExtent> extents, std::vector<TPakExtent> covering);

// Where the last of the extents that hold bytes ends (0 when none does).
std::int64_t ExtentsEnd(const std::vector<TPakExtent>& extents);

// The bytes in front of members that no extent covers and that are alignment
// padding (IsAlignmentPadding) for the member behind them. others are the
// extents that are no members (header, directory).
std::int64_t AlignmentPadding(const std::vector<TPakExtent>& members,
                              const std::vector<TPakExtent>& others);

// The smallest of the gaps that holds length bytes (length > 0), or end.
std::vector<TPakExtent>::const_iterator BestFit(const std::vector<TPakExtent>& gaps,
                                                std::int64_t length);

// Gaps that new members may fill, smallest first, and the gap the directory
// takes, whose top they get last.
class TPakSpace {
 public:
  explicit TPakSpace(const std::vector<TPakExtent>& gaps, TPakExtent directoryGap = {});

  // Takes length bytes from the smallest gap that holds them where
  // MemberPlaceFrom puts them (its start for a small member, its first block
  // for a large one) and returns their position; else from the top of the
  // directory's gap, where that keeps its first keep bytes free in one piece;
  // -1 when neither is large enough (or length is 0). What a gap has left on
  // either side stays free.
  std::int64_t Take(std::int64_t length, std::int64_t keep = 0);

 private:
  std::set<std::pair<std::int64_t, std::int64_t>> byLength_;  // (length, position)
  TPakExtent directoryGap_;
};
