// TPakListing: what a listing of an archive reports, apart from how it is
// written: each member's entry (in index order) and, when asked for, the
// SHA-256 of its bytes, and the totals.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pak/pakfile.h"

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

// The SHA-256 of a member's bytes as 64 lower-case hex digits, with pakOk; or
// pakBadMember (bytes outside the file: no digest), pakReadError or
// pakNoMemory.
TPakResult<std::string> MemberSha256(TPakFile& pak, const TPakEntry& entry);
