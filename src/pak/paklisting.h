// TPakListing: what a listing of an archive reports, apart from how it is
// written: each member's entry (in index order) and, when asked for, the
// SHA-256 of its bytes, and the totals; walked over an open archive's index,
// or over its directory on disk (TStoredListing).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pak/pakfile.h"
#include "runtime/stream.h"

struct TListedMember {
  TPakEntry Entry;
  // 64 lower-case hex digits; none for a member whose bytes lie outside the
  // file (or when hashes were not asked for).
  std::optional<std::string> Sha256;
};

// What the totals line of a listing says; known before its first member.
struct TPakTotals {
  std::int64_t Members = 0;
  std::int64_t MemberBytes = 0;  // the lengths of the members added up
  std::int64_t UnusedBytes = 0;  // bytes no header, directory, member or padding holds
  std::int64_t FileSize = 0;
};

struct TPakListing {
  std::vector<TListedMember> Members;
  TPakTotals Totals;
};

// The totals of an open archive as write-back leaves it, from its index in
// place (no copy of the directory).
TPakTotals ListingTotals(TPakFile& pak);
// Calls each with every member in index order, its SHA-256 read when hashes
// are asked for, holding one member at a time. Returns pakOk, or pakReadError
// (the walk stopped there) or pakNoMemory; a member outside the file just has
// no hash.
TPakError ForEachListedMember(TPakFile& pak, bool hashes,
                              const std::function<void(const TListedMember&)>& each);
// Builds the whole listing in memory, for what compares listings: as
// ForEachListedMember.
TPakError ListPakFile(TPakFile& pak, bool hashes, TPakListing& listing);

// The listing of an archive read from its directory on disk, a chunk at a
// time: the members in the order the index gives them, and the same totals,
// without the index. What it holds is one chunk, and the members' extents
// only where their positions are out of order. It serves a directory stored
// in name order, as this program writes it, which is the index's order; a
// directory in any other order, or a file too short to hold one, is listed
// through the index (TPakFile), as Survey tells.
class TStoredListing {
 public:
  // The archive that starts at the stream's position, its header read and
  // checked as TPakFile::Init checks it. None, with error pakInvalid or
  // pakReadError, where Init refuses the file too.
  static std::unique_ptr<TStoredListing> Open(std::unique_ptr<TStream> stream, TPakError* error);
  // The first pass over the directory, before any member is listed: each
  // (when given) sees every entry in stored order, and the totals are counted
  // (a second pass gathers the extents where the positions are out of
  // order). Returns pakOk, pakReadError or pakNoMemory.
  TPakError Survey(const std::function<void(const TPakEntry&)>& each);
  // Whether the survey found a directory this lists: stored in name order.
  bool InNameOrder() const { return inNameOrder_; }
  const TPakTotals& Totals() const { return totals_; }
  // As ForEachListedMember over the index.
  TPakError ForEachListedMember(bool hashes, const std::function<void(const TListedMember&)>& each);
  // Whether header and directory on disk are still those the survey read
  // (an order-free digest of the entries compared).
  bool DirectoryOnDiskUnchanged();

 private:
  explicit TStoredListing(std::unique_ptr<TStream> stream) : stream_(std::move(stream)) {}
  // As TPakFile::Extract.
  TPakError Extract(const TPakEntry& entry, TStream& destination);

  std::unique_ptr<TStream> stream_;
  std::int64_t base_ = 0;
  std::int64_t size_ = 0;
  std::array<unsigned char, pakHeaderSize> headerBytes_{};
  TPakHeader header_;
  std::int64_t count_ = 0;
  bool inNameOrder_ = false;
  std::uint64_t digest_ = 0;
  TPakTotals totals_;
};
