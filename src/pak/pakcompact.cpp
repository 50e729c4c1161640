// Compaction: the members of an archive move together from offset 12 in the
// archive's own file, and the file is cut behind the directory that follows
// them. The file is a valid archive holding every member with its bytes at
// every instant, whatever stops the program (a kill, a power cut, a full disk).
//
// Why it is safe. The header on disk points to the directory on disk, which
// names every member with its position. Compaction goes in rounds, and each
//   1. copies members only into bytes that neither the directory on disk nor
//      any member it names occupies, and syncs the copies;
//   2. writes a new directory naming the copies into bytes that nothing on disk
//      and none of the copies occupies, and syncs it;
//   3. rewrites the 12-byte header to point at the new directory, and syncs.
// Until the header of step 3 is on disk, header, directory and members on disk
// are untouched, so the file is the archive as it was; from then on it is the
// archive with the copies, which reached the disk before the header naming
// them. The header is one 12-byte write within the file's first sector. Only
// then, with nothing naming them any more, are the bytes behind the last
// member or directory cut off; the last cut comes after the last header.
//
// How the members get together. The members that follow one another from
// offset 12 without a gap are in place; a member of 64 KiB or more may stand
// on the first 4 KiB block behind the one before it instead, so that a file
// system that shares blocks can share its blocks (pakspace.h), and goes there
// when it moves, the gap in front of it written as zeros, where the room
// allows. Each round fills the gap behind them,
// up to the next byte something on disk occupies, with the members that follow
// in the order of their positions, as long as they fit. The next round finds
// that gap grown by the old places of the members just moved, so where gaps and
// members alternate the rounds move ever more members at once. A member larger
// than the gap in front of it would be copied over its own bytes: it is parked
// first, copied to a gap further on or behind the end of the file, and moved
// into place by the next round. A directory that has to wait goes to the
// highest gap beyond the next round's, or behind everything. So the file grows
// while the work is under way by about the largest member parked behind its
// end and up to two directories: the one on disk that had to wait there, and
// the one naming the parked member; aligning the members adds up to a few
// blocks to that.
#include <algorithm>
#include <array>
#include <functional>
#include <limits>

#include "pak/pakfile.h"

namespace {

constexpr std::int64_t int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t beyondAll = std::numeric_limits<std::int64_t>::max() / 2;

// A second position in the archive's stream, so that CopyBlocks can read a
// member through one and write its new place through another, or have the
// kernel copy from one to the other.
class TStreamPlace : public TStream {
 public:
  TStreamPlace(TStream& file, std::int64_t position,
               std::function<void(std::uint32_t)> written = {})
      : file_(file), pos_(position), written_(std::move(written)) {}

  void Read(void* buffer, std::uint32_t count) override {
    file_.Seek(pos_);
    file_.Read(buffer, count);
    pos_ += count;
    TakeStatus();
  }
  void Write(const void* buffer, std::uint32_t count) override {
    file_.Seek(pos_);
    file_.Write(buffer, count);
    pos_ += count;
    TakeStatus();
    if (Status == stOk && written_) written_(count);
  }
  int FileHandle() const override { return file_.FileHandle(); }
  std::int64_t CopyFrom(TStream& source, std::int64_t count) override {
    file_.Seek(pos_);
    const std::int64_t moved = file_.CopyFrom(source, count);
    pos_ += moved;
    TakeStatus();
    if (moved > 0 && written_) written_(static_cast<std::uint32_t>(moved));
    return moved;
  }
  std::int64_t GetPos() override { return pos_; }
  std::int64_t GetSize() override { return file_.GetSize(); }
  void Seek(std::int64_t pos) override { pos_ = pos; }
  void Truncate() override {
    file_.Seek(pos_);
    file_.Truncate();
    TakeStatus();
  }
  void AdviseSequential() override { file_.AdviseSequential(); }
  void Reserve(std::int64_t length) override {
    file_.Seek(pos_);
    file_.Reserve(length);
  }

 private:
  void TakeStatus() {
    if (file_.Status != stOk) Error(file_.Status, file_.ErrorInfo);
  }

  TStream& file_;
  std::int64_t pos_;
  std::function<void(std::uint32_t)> written_;
};

struct TPlacedMember {
  int Entry;  // its place in the index, which compaction does not reorder
  TPakExtent Extent;
};

bool Overlap(const TPakExtent& a, const TPakExtent& b) {
  return a.Length > 0 && b.Length > 0 && a.Position < b.End() && b.Position < a.End();
}

bool OverlapsAny(const TPakExtent& extent, const std::vector<TPakExtent>& others) {
  return std::any_of(others.begin(), others.end(),
                     [&extent](const TPakExtent& other) { return Overlap(extent, other); });
}

}  // namespace

struct TPakFile::TCompactRound {
  struct TMove {
    int Entry;
    TPakExtent From;
    std::int64_t To;
    bool IntoPlace;  // false for a member parked out of the way
    // Where the zeros in front of an aligned member begin (To when none).
    std::int64_t PaddingFrom;
  };
  std::vector<TMove> Moves;
  std::int64_t DirectoryAt = 0;
  bool Final = false;    // every member and the directory are in place after it
  bool Written = false;  // the directory on disk is in place already: only the cut is left
  // Filled in by the first plan: what is not in place at the start.
  bool Counted = false;
  int MembersToPlace = 0;
  std::int64_t BytesToPlace = 0;
};

// Plans one round from the archive as it is on disk (index and directory on
// disk agree while compaction runs). parked names the member the last round
// parked, which goes first; the plan may park another. pakTooLarge when a
// place would lie beyond what 32-bit offsets reach.
TPakError TPakFile::PlanRound(TCompactRound& round, int& parked) const {
  round.Moves.clear();
  round.Final = false;
  std::vector<TPlacedMember> members;
  members.reserve(static_cast<std::size_t>(index_.Count()));
  for (int i = 0; i < index_.Count(); ++i) {
    const TPakEntry& entry = index_.At(i);
    if (entry.Length > 0) members.push_back({i, {entry.Position, entry.Length}});
  }
  std::sort(members.begin(), members.end(), [](const TPlacedMember& a, const TPlacedMember& b) {
    return a.Extent.Position < b.Extent.Position;
  });
  // A member is in place where it follows the ones in place packed, or, large
  // enough to be aligned, on the first block behind them.
  std::size_t next = 0;
  std::int64_t cursor = static_cast<std::int64_t>(pakHeaderSize);
  while (next < members.size() &&
         (members[next].Extent.Position == cursor ||
          members[next].Extent.Position == MemberPlaceFrom(cursor, members[next].Extent.Length)))
    cursor = members[next++].Extent.End();
  // The gap behind the members in place ends at the next byte in use on disk.
  std::int64_t gapEnd = next < members.size() ? members[next].Extent.Position : beyondAll;
  if (diskDirectory_.Length > 0 && diskDirectory_.Position >= cursor)
    gapEnd = std::min(gapEnd, diskDirectory_.Position);
  if (!round.Counted) {
    round.Counted = true;
    round.MembersToPlace = static_cast<int>(members.size() - next);
    for (std::size_t i = next; i < members.size(); ++i)
      round.BytesToPlace += members[i].Extent.Length;
  }

  std::vector<std::size_t> order;
  for (std::size_t i = next; i < members.size(); ++i)
    if (members[i].Entry == parked) order.push_back(i);
  for (std::size_t i = next; i < members.size(); ++i)
    if (members[i].Entry != parked) order.push_back(i);
  parked = -1;
  std::int64_t to = cursor;
  for (const std::size_t i : order) {
    // Aligned where the gap leaves room for that, else packed: a member parked
    // only for its alignment would grow the file by its length.
    std::int64_t at = MemberPlaceFrom(to, members[i].Extent.Length);
    if (at + members[i].Extent.Length > gapEnd) at = to;
    if (at + members[i].Extent.Length > gapEnd) break;
    round.Moves.push_back({members[i].Entry, members[i].Extent, at, true, to});
    to = at + members[i].Extent.Length;
  }
  // Where the last member ends once all are in place, in this order (the
  // order of the rounds to come): no earlier than packed, no later than each
  // large one aligned.
  std::int64_t packedEnd = cursor;
  std::int64_t alignedEnd = cursor;
  for (const std::size_t i : order) {
    packedEnd += members[i].Extent.Length;
    alignedEnd = MemberPlaceFrom(alignedEnd, members[i].Extent.Length) + members[i].Extent.Length;
  }
  const bool allInPlace = round.Moves.size() == order.size();

  std::vector<TPakExtent> occupied;  // on disk, and by this round's copies
  occupied.reserve(members.size() + round.Moves.size() + 2);
  occupied.push_back({0, static_cast<std::int64_t>(pakHeaderSize)});
  occupied.push_back(diskDirectory_);
  for (const TPlacedMember& member : members) occupied.push_back(member.Extent);
  // A place for something that has to wait: the highest gap from limit on
  // that holds it, else the open space behind everything (the last stretch).
  auto highestGapFrom = [&occupied](std::int64_t limit, std::int64_t length) -> std::int64_t {
    const std::vector<TPakExtent> gaps =
        FreeStretches(occupied, static_cast<std::int64_t>(pakHeaderSize), beyondAll);
    for (auto gap = gaps.rbegin() + 1; gap < gaps.rend(); ++gap)
      if (gap->Position >= limit && gap->Length >= length) return gap->Position;
    return gaps.back().Position;
  };

  if (round.Moves.empty() && next < members.size() && gapEnd == members[next].Extent.Position) {
    // The member behind the gap does not fit into it: parked elsewhere, its old
    // place joins the gap.
    const TPlacedMember& member = members[next];
    // Aligned, so that both of its copies can share its blocks.
    const std::int64_t length = member.Extent.Length;
    const std::int64_t room = length < alignedMemberLength ? length : length + memberBlock - 1;
    const std::int64_t at = MemberPlaceFrom(highestGapFrom(member.Extent.End(), room), length);
    if (at + member.Extent.Length > int32Max) return pakTooLarge;
    round.Moves.push_back({member.Entry, member.Extent, at, false, at});
    parked = member.Entry;
  }
  for (const auto& move : round.Moves) occupied.push_back({move.To, move.From.Length});
  // The next round's gap reaches up to the first member that stays where it
  // is: a directory placed in there would only stand in its way.
  std::int64_t nextGapEnd = to;
  for (std::size_t i = round.Moves.size(); i < order.size(); ++i)
    nextGapEnd = i == round.Moves.size() ? members[order[i]].Extent.Position
                                         : std::min(nextGapEnd, members[order[i]].Extent.Position);

  const std::int64_t directoryLength = std::int64_t{index_.Count()} * pakEntrySize;
  // Once this round places every member, the last one ends at to.
  const TPakExtent finalDirectory{to, directoryLength};
  if (round.Moves.empty() && allInPlace && diskDirectory_.Position == finalDirectory.Position &&
      diskDirectory_.Length == finalDirectory.Length) {
    round.DirectoryAt = finalDirectory.Position;
    round.Final = round.Written = true;
  } else if (allInPlace && !OverlapsAny(finalDirectory, occupied)) {
    round.DirectoryAt = finalDirectory.Position;
    round.Final = true;
  } else {
    // Kept out of where the final place may be, which the last round's
    // directory needs free; behind what is in use it would only leave a hole
    // in the file (a directory that takes the final place after all is moved
    // out of the way by one more round).
    const std::int64_t roomEnd = std::min(alignedEnd + directoryLength, ExtentsEnd(occupied));
    if (roomEnd > packedEnd) occupied.push_back({packedEnd, roomEnd - packedEnd});
    round.DirectoryAt = highestGapFrom(nextGapEnd, directoryLength);
  }
  if (round.DirectoryAt + directoryLength > int32Max) return pakTooLarge;
  return pakOk;
}

// Carries out one planned round: copies and their sync, directory and its
// sync, header and its sync, then cuts what nothing occupies off the end.
TPakError TPakFile::RunRound(TCompactRound& round, TPakCompactProgress* progress,
                             int& membersPlaced, std::int64_t& bytesPlaced) {
  if (round.Written) return CutBehindLastInUse(true);
  const std::int64_t sizeBefore = ArchiveSize();
  // Whatever this round wrote behind the old end, nothing on disk refers to.
  auto giveUp = [&](TPakError error) {
    TakeBackFrom(sizeBefore);
    return error;
  };
  for (const auto& move : round.Moves) {
    TStreamPlace from(*stream_, basePos_ + move.From.Position);
    TStreamPlace to(*stream_, basePos_ + move.To, [&](std::uint32_t count) {
      if (!move.IntoPlace) return;
      bytesPlaced += count;
      if (progress) progress->Moved(membersPlaced, bytesPlaced);
    });
    if (move.To > move.PaddingFrom) {
      // What lay there before is nobody's; no leftover of it stays in the file.
      static constexpr std::array<unsigned char, memberBlock> zeros{};
      stream_->Seek(basePos_ + move.PaddingFrom);
      stream_->Write(zeros.data(), static_cast<std::uint32_t>(move.To - move.PaddingFrom));
      if (stream_->Status != stOk) return giveUp(pakWriteError);
    }
    const TPakError copied = CopyBlocks(from, to, pakCopyBlockSize, move.From.Length);
    if (copied != pakOk) return giveUp(copied);
    if (move.IntoPlace && progress) progress->Moved(++membersPlaced, bytesPlaced);
  }
  stream_->Flush();
  if (stream_->Status != stOk) return giveUp(pakWriteError);

  // The index names the copies while the new directory is written; it goes
  // back to the old places if that fails.
  std::vector<std::pair<int, std::int32_t>> oldPositions;
  oldPositions.reserve(round.Moves.size());
  for (const auto& move : round.Moves) {
    TPakEntry& entry = index_.At(move.Entry);
    oldPositions.push_back({move.Entry, entry.Position});
    entry.Position = static_cast<std::int32_t>(move.To);
  }
  // Members without bytes need only a position inside the file.
  const auto emptyAt = static_cast<std::int32_t>(round.Final ? round.DirectoryAt : pakHeaderSize);
  for (int i = 0; i < index_.Count(); ++i) {
    TPakEntry& entry = index_.At(i);
    if (entry.Length <= 0 && entry.Position != emptyAt) {
      oldPositions.push_back({i, entry.Position});
      entry.Position = emptyAt;
    }
  }
  auto restore = [&] {
    for (const auto& [entry, position] : oldPositions) index_.At(entry).Position = position;
  };
  if (!WriteDirectoryAt(round.DirectoryAt)) {
    restore();
    return giveUp(pakWriteError);
  }

  const std::int64_t directoryLength = std::int64_t{index_.Count()} * pakEntrySize;
  TPakHeader header;
  header.DirOffset = static_cast<std::int32_t>(round.DirectoryAt);
  header.DirLength = static_cast<std::int32_t>(directoryLength);
  WriteHeader(header);
  stream_->Flush();
  if (stream_->Status != stOk) {
    // Either header may be on disk now, and both name every member intact.
    // The old places are kept; the new directory and the copies stay reserved
    // until a write-back has put a header beyond doubt.
    stream_->Reset();
    restore();
    for (const auto& move : round.Moves) released_.push_back({move.To, move.From.Length});
    released_.push_back({round.DirectoryAt, directoryLength});
    space_.reset();
    modified_ = true;
    return pakWriteError;
  }
  header_ = header;
  diskDirectory_ = {round.DirectoryAt, directoryLength};
  EncodeHeader(header_, diskHeader_.data());
  space_.reset();
  return CutBehindLastInUse(round.Final);
}

// Cuts the file behind the last byte that the directory on disk or a member
// occupies. The last cut is synced and its failure reported; before that a
// failed cut only leaves unused space behind.
TPakError TPakFile::CutBehindLastInUse(bool last) {
  std::int64_t end = diskDirectory_.End();
  index_.ForEach([&end](const TPakEntry& entry) {
    if (entry.Length > 0) end = std::max(end, std::int64_t{entry.Position} + entry.Length);
  });
  const std::int64_t size = ArchiveSize();
  if (size < 0) {
    // Not knowing whether anything is left to cut, the last round has not
    // finished the job.
    return last ? pakReadError : pakOk;
  }
  if (end >= size) return pakOk;
  stream_->Seek(basePos_ + end);
  stream_->Truncate();
  if (last) stream_->Flush();
  const bool cut = stream_->Status == stOk;
  stream_->Reset();
  ArchiveSize();  // the size known from before is too large now
  return cut || !last ? pakOk : pakWriteError;
}

TPakResult<std::int64_t> TPakFile::Compact(TPakCompactProgress* progress) {
  // From here on the directory on disk names exactly the members of the index.
  if (const TPakError flushed = Flush(); flushed != pakOk) return {0, flushed};
  const std::int64_t sizeBefore = ArchiveSize();
  if (sizeBefore < 0) return {0, pakReadError};
  // Every member must lie inside the file, and no two may share bytes, nor
  // one with the header or the directory: such an archive is left as it is.
  std::vector<TPakExtent> extents;
  try {
    extents.reserve(static_cast<std::size_t>(index_.Count()) + 2);
  } catch (const std::bad_alloc&) {
    return {0, pakNoMemory};
  }
  extents.push_back({0, static_cast<std::int64_t>(pakHeaderSize)});
  extents.push_back(diskDirectory_);
  bool inside = true;
  index_.ForEach([&](const TPakEntry& entry) {
    // A member without bytes is inside wherever it points; it gets a place.
    if (entry.Length < 0 ||
        (entry.Length > 0 &&
         (entry.Position < 0 || std::int64_t{entry.Position} + entry.Length > sizeBefore)))
      inside = false;
    else if (entry.Length > 0)
      extents.push_back({entry.Position, entry.Length});
  });
  if (!inside) return {0, pakBadMember};
  std::sort(extents.begin(), extents.end(),
            [](const TPakExtent& a, const TPakExtent& b) { return a.Position < b.Position; });
  for (std::size_t i = 1; i < extents.size(); ++i) {
    if (Overlap(extents[i - 1], extents[i])) return {0, pakOverlapping};
  }
  extents.clear();
  extents.shrink_to_fit();
  // Members move: no directory of the undo history would name their bytes.
  ClearHistory();

  TCompactRound round;
  int parked = -1;
  int membersPlaced = 0;
  std::int64_t bytesPlaced = 0;
  // Each member is placed within three rounds (the directory moved out of the
  // way, the member parked, the member placed); more would be a fault.
  const std::int64_t roundLimit = 3 * std::int64_t{index_.Count()} + 3;
  try {
    for (std::int64_t rounds = 0;; ++rounds) {
      if (rounds == roundLimit) return {0, pakInvalid};
      if (const TPakError planned = PlanRound(round, parked); planned != pakOk) return {0, planned};
      if (rounds == 0 && progress) progress->Start(round.MembersToPlace, round.BytesToPlace);
      if (const TPakError ran = RunRound(round, progress, membersPlaced, bytesPlaced); ran != pakOk)
        return {0, ran};
      if (round.Final || (progress && progress->ShouldStop())) break;
    }
  } catch (const std::bad_alloc&) {
    return {0, pakNoMemory};
  }
  const std::int64_t sizeAfter = ArchiveSize();
  if (sizeAfter < 0) return {0, pakReadError};
  return {sizeBefore - sizeAfter, pakOk};
}
