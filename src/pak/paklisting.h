// TPakListing: what a listing of an archive reports, apart from how it is
// written: each member's entry (in index order) and, when asked for, the
// SHA-256 of its bytes, and the totals.
#pragma once

#include <cstdint>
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

struct TPakListing {
  std::vector<TListedMember> Members;
  std::int64_t MemberBytes = 0;  // the lengths of the members added up
  std::int64_t UnusedBytes = 0;  // bytes no header, directory or member holds
  std::int64_t FileSize = 0;
};

// Builds the listing of an open archive, reading every member's bytes once
// when hashes are asked for. Returns pakOk, or pakReadError (the listing is
// then incomplete) or pakNoMemory; a member outside the file just has no hash.
TPakError ListPakFile(TPakFile& pak, bool hashes, TPakListing& listing);

// The SHA-256 of a member's bytes as 64 lower-case hex digits, with pakOk; or
// pakBadMember (bytes outside the file: no digest), pakReadError or
// pakNoMemory.
TPakResult<std::string> MemberSha256(TPakFile& pak, const TPakEntry& entry);
