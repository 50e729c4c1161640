// Verification of an archive against what a game engine's PAK reader does with
// it: which entries make the engine refuse the archive, stop, or read other
// bytes than the member's (errors), and what is legal but fragile (warnings).
// Pure: it looks at the directory as stored and the file's size, nothing else.
//
// Each profile describes readers as their sources and runs show them:
//   quake       QuakeSpasm (and the QuakeWorld server MVDSV): at most 2,048
//               entries, else a fatal error; an empty pak is skipped; names
//               compared exactly, the first of equal names found; a name of 56
//               bytes is copied as a C string into a 64-byte buffer, so it runs on
//               into the entry's position and length bytes.
//   quake2      Yamagi Quake II: at most 4,096 entries; an empty pak is a fatal
//               error; names compared without case, the first of equal names
//               found; a 56-byte name runs on as in QuakeSpasm.
//   darkplaces  DarkPlaces: a pak of more than 65,536 entries, or whose directory
//               length is not a multiple of 64, is skipped; names compared without
//               case and looked up by bisection of the sorted list, so which of
//               equal names is found depends on the other names; the 56th byte of
//               every name is set to NUL, so names are cut to 55 bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "pak/pakdirectory.h"
#include "pak/pakerror.h"

// How a reader takes a name field of 56 bytes that holds no NUL.
enum class TLongNameReading : std::uint8_t {
  RunsOn,   // read as a C string of up to 63 bytes: the position and length bytes follow
  CutTo55,  // the last byte of the field is overwritten with NUL
};

// Which of several entries that a reader cannot tell apart a lookup finds.
enum class TDuplicateChoice : std::uint8_t { First, Bisection };

struct TEngineProfile {
  std::string_view Name;    // as given to VERIFY and --profile
  std::string_view Engine;  // the reader the texts name
  std::int64_t MaxMembers;
  std::string_view OverLimit;  // what the reader does with more entries
  bool IgnoresCase;
  TLongNameReading LongNames;
  TDuplicateChoice Duplicates;
  std::string_view OnEmpty;  // what the reader does with a pak of no entries; empty: loads it
  bool RefusesDirectoryRemainder;
};

// The profiles; the first is the default.
std::span<const TEngineProfile> EngineProfiles();
// The profile of that name (exact, lower case), or nullptr.
const TEngineProfile* FindEngineProfile(std::string_view name);
// The profile names, separated by ", ", for an error line.
std::string EngineProfileNames();

enum class TFindingKind : std::uint8_t {
  TooManyMembers,
  NoMembers,
  DirectoryOutsideFile,
  DirectoryRemainder,
  MemberOutsideFile,
  OverlapsHeader,
  OverlapsDirectory,
  OverlapsMember,
  NameWithoutNul,
  SameName,
  UpperCase,
  Backslash,
  OddComponent,
  BytesAfterNul,
  NotPrintableAscii,
  EmptyName,
  NearSizeLimit,
  UnusedSpace,
  UnderOneFolder,  // every member lies under one top folder that no engine reads
};

enum class TFindingSeverity : std::uint8_t { Error, Warning };

struct TFinding {
  TFindingKind Kind;
  TFindingSeverity Severity;
  // The entry concerned, by its place in the stored directory (0 first); -1 for
  // the archive as a whole.
  int Entry = -1;
  // OverlapsMember: the entry overlapped. SameName: the entry the reader finds.
  int Other = -1;
  // SameName: every entry the reader cannot tell apart, in directory order: a
  // view of the check's own array, valid while the finding is handed over.
  std::span<const int> Entries;
  // UnusedSpace: bytes; NearSizeLimit: the file's size.
  std::int64_t Count = 0;
};

// The findings of a check, counted.
struct TVerifyTotals {
  std::int64_t Errors = 0;
  std::int64_t Warnings = 0;
};

// Takes each finding as the check finds it; the finding lives for the call.
using TFindingSink = std::function<void(const TFinding&)>;

// Checks the directory and hands each finding to found as soon as it is
// known: errors first, then warnings, each in directory order, the archive's
// own findings before any entry's. No finding is kept: beside the directory
// the check holds a hash of each name and the entries in its order (8 bytes
// an entry); where the entries are not stored in the order of their positions,
// what each overlaps (4 more, and 4 while they are sorted); and for a reader
// that bisects a sorted list, once it meets equal names, what it finds of
// each group (4 more, and 4 while the names are sorted).
// The totals, or pakNoMemory when an allocation failed, here or in found,
// with what was handed over until then.
TPakResult<TVerifyTotals> VerifyDirectory(const TPakDirectory& directory,
                                          const TEngineProfile& profile, const TFindingSink& found);

// The name as the profile's reader takes it from the entry (before any case
// folding): cut at the first NUL, or run on or cut as the profile says.
std::string NameAsRead(const TPakEntry& entry, const TEngineProfile& profile);

// The name as the profile's reader compares it: ASCII letters in lower case
// where it ignores case (as strcasecmp and Q_stricmp do), else as it is.
std::string ComparedName(std::string_view name, const TEngineProfile& profile);

// The console line of a finding: "Error : ..." or "Warning : ...". Member names
// are given as stored; the output escapes what a terminal must not see raw.
std::string FindingText(const TFinding& finding, const TPakDirectory& directory,
                        const TEngineProfile& profile);
// The closing line: errors, warnings, profile, members and bytes.
std::string VerifySummaryText(const std::string& archive, const TVerifyTotals& totals,
                              const TPakDirectory& directory, const TEngineProfile& profile);
