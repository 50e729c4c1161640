#include "pak/pakverify.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <utility>

#include "pak/gamefolders.h"
#include "pak/membername.h"
#include "pak/pakerror.h"

namespace {

constexpr std::array<TEngineProfile, 3> profiles{{
    {"quake", "QuakeSpasm", 2048, "stops with a fatal error", false, TLongNameReading::RunsOn,
     TDuplicateChoice::First, "skips an empty pak", false},
    {"quake2", "Yamagi Quake II", 4096, "stops with a fatal error", true, TLongNameReading::RunsOn,
     TDuplicateChoice::First, "stops with a fatal error on an empty pak", false},
    {"darkplaces", "DarkPlaces", 65536, "skips the pak", true, TLongNameReading::CutTo55,
     TDuplicateChoice::Bisection, "", true},
}};

// A C-string copy into a buffer of this size keeps at most one byte less.
constexpr std::size_t runOnBuffer = 64;
// An archive this large is near what signed 32-bit positions reach.
constexpr std::int64_t nearSizeLimit = (std::int64_t{1} << 31) - (std::int64_t{1} << 28);

// The name up to its first NUL.
std::string StoredName(const TPakEntry& entry) { return PakToDosName(entry.Name); }

bool HasNul(const TPakEntry& entry) {
  return std::find(entry.Name.begin(), entry.Name.end(), '\0') != entry.Name.end();
}

// What names the entry in a text: its stored name, or its place when that is empty.
std::string Label(const TPakDirectory& directory, int index) {
  const std::string name = StoredName(directory.Entries[static_cast<std::size_t>(index)]);
  return name.empty() ? "entry " + std::to_string(index + 1) : name;
}

bool IsOutsideFile(const TPakEntry& entry, std::int64_t fileSize) {
  if (entry.Length < 0) return true;
  // A member of no bytes has none outside the file, wherever it points.
  if (entry.Length == 0) return false;
  return entry.Position < 0 || std::int64_t{entry.Position} + entry.Length > fileSize;
}

void CheckName(const TPakDirectory& directory, int index, const TEngineProfile& profile,
               std::vector<TFinding>& out) {
  const TPakEntry& entry = directory.Entries[static_cast<std::size_t>(index)];
  const auto add = [&](TFindingKind kind, TFindingSeverity severity) {
    out.push_back({kind, severity, index, -1, {}, 0});
  };
  const std::string name = StoredName(entry);
  if (!HasNul(entry)) add(TFindingKind::NameWithoutNul, TFindingSeverity::Error);
  if (name.empty()) {
    add(TFindingKind::EmptyName, TFindingSeverity::Warning);
  } else {
    if (!profile.IgnoresCase &&
        std::any_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
      add(TFindingKind::UpperCase, TFindingSeverity::Warning);
    if (name.find('\\') != std::string::npos)
      add(TFindingKind::Backslash, TFindingSeverity::Warning);
    const TPakError rule = CheckMemberName(name);
    const bool odd = rule == pakNameAbsolute || rule == pakNameBadComponent;
    if (odd) add(TFindingKind::OddComponent, TFindingSeverity::Warning);
    if (std::any_of(name.begin(), name.end(), [](char c) {
          const auto byte = static_cast<unsigned char>(c);
          return byte < 0x20 || byte >= 0x7F;
        }))
      add(TFindingKind::NotPrintableAscii, TFindingSeverity::Warning);
  }
  const auto nul = std::find(entry.Name.begin(), entry.Name.end(), '\0');
  if (nul != entry.Name.end() &&
      std::any_of(nul, entry.Name.end(), [](char c) { return c != '\0'; }))
    add(TFindingKind::BytesAfterNul, TFindingSeverity::Warning);
}

// Members that share bytes with the header, the directory or an earlier-placed
// member: one finding per member, naming the member that reaches furthest.
void CheckOverlaps(const TPakDirectory& directory, std::vector<TFinding>& out) {
  std::vector<int> placed;
  for (int i = 0; i < static_cast<int>(directory.Entries.size()); ++i) {
    const TPakEntry& entry = directory.Entries[static_cast<std::size_t>(i)];
    if (entry.Length > 0 && !IsOutsideFile(entry, directory.FileSize)) placed.push_back(i);
  }
  const auto at = [&](int i) -> const TPakEntry& {
    return directory.Entries[static_cast<std::size_t>(i)];
  };
  std::stable_sort(placed.begin(), placed.end(),
                   [&](int a, int b) { return at(a).Position < at(b).Position; });
  const std::int64_t dirFirst = directory.Header.DirOffset;
  const std::int64_t dirEnd = dirFirst + std::max(0, directory.Header.DirLength);
  int furthest = -1;
  std::int64_t reached = 0;
  for (const int i : placed) {
    const std::int64_t first = at(i).Position;
    const std::int64_t end = first + at(i).Length;
    if (first < static_cast<std::int64_t>(pakHeaderSize))
      out.push_back({TFindingKind::OverlapsHeader, TFindingSeverity::Error, i, -1, {}, 0});
    if (directory.DirectoryInsideFile() && first < dirEnd && dirFirst < end)
      out.push_back({TFindingKind::OverlapsDirectory, TFindingSeverity::Error, i, -1, {}, 0});
    if (furthest >= 0 && first < reached)
      out.push_back({TFindingKind::OverlapsMember, TFindingSeverity::Error, i, furthest, {}, 0});
    if (end > reached) {
      reached = end;
      furthest = i;
    }
  }
}

// Groups of entries whose names the reader cannot tell apart, and which of each
// group a lookup finds.
void CheckSameNames(const TPakDirectory& directory, const TEngineProfile& profile,
                    std::vector<TFinding>& out) {
  const std::size_t count = directory.Entries.size();
  std::vector<std::string> keys(count);
  for (std::size_t i = 0; i < count; ++i) {
    keys[i] = ComparedName(NameAsRead(directory.Entries[i], profile), profile);
  }
  // The order a sorting reader keeps: equal names in the order read.
  std::vector<int> sorted(count);
  std::iota(sorted.begin(), sorted.end(), 0);
  const auto key = [&](int i) -> const std::string& { return keys[static_cast<std::size_t>(i)]; };
  std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) { return key(a) < key(b); });
  // A lookup by bisection, as DarkPlaces makes it: the first middle that matches.
  const auto bisect = [&](const std::string& name) {
    int left = 0;
    int right = static_cast<int>(count) - 1;
    while (left <= right) {
      const int middle = (left + right) / 2;
      const int c = key(sorted[static_cast<std::size_t>(middle)]).compare(name);
      if (c == 0) return sorted[static_cast<std::size_t>(middle)];
      if (c > 0) {
        right = middle - 1;
      } else {
        left = middle + 1;
      }
    }
    return -1;
  };
  for (std::size_t first = 0; first < count;) {
    std::size_t end = first + 1;
    while (end < count && key(sorted[end]) == key(sorted[first])) ++end;
    if (end - first > 1) {
      TFinding finding{TFindingKind::SameName, TFindingSeverity::Error, sorted[first], -1, {}, 0};
      finding.Entries.assign(sorted.begin() + static_cast<std::ptrdiff_t>(first),
                             sorted.begin() + static_cast<std::ptrdiff_t>(end));
      finding.Other = profile.Duplicates == TDuplicateChoice::First ? finding.Entries.front()
                                                                    : bisect(key(sorted[first]));
      out.push_back(std::move(finding));
    }
    first = end;
  }
}

std::string Plural(std::int64_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + ' ' + std::string(n == 1 ? one : many);
}

}  // namespace

std::span<const TEngineProfile> EngineProfiles() { return profiles; }

const TEngineProfile* FindEngineProfile(std::string_view name) {
  for (const TEngineProfile& profile : profiles)
    if (profile.Name == name) return &profile;
  return nullptr;
}

std::string EngineProfileNames() {
  std::string names;
  for (const TEngineProfile& profile : profiles) {
    if (!names.empty()) names += ", ";
    names += profile.Name;
  }
  return names;
}

std::string ComparedName(std::string_view name, const TEngineProfile& profile) {
  std::string compared(name);
  if (profile.IgnoresCase)
    for (char& c : compared)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return compared;
}

std::string NameAsRead(const TPakEntry& entry, const TEngineProfile& profile) {
  if (HasNul(entry)) {
    std::string name = StoredName(entry);
    if (profile.LongNames == TLongNameReading::CutTo55 && name.size() == pakNameSize)
      name.pop_back();
    return name;
  }
  if (profile.LongNames == TLongNameReading::CutTo55)
    return std::string(entry.Name.begin(), entry.Name.end() - 1);
  // The field, then the position and length bytes as stored, up to a NUL.
  std::array<unsigned char, pakEntrySize> bytes{};
  EncodeEntry(entry, bytes.data());
  std::string name;
  for (std::size_t i = 0; i < runOnBuffer - 1 && bytes[i] != 0; ++i)
    name += static_cast<char>(bytes[i]);
  return name;
}

namespace {

// The first component of the entry's name as stored (up to its NUL), or
// empty for a name at the root.
std::string TopFolder(const TPakEntry& entry) {
  const std::string_view name(
      entry.Name.data(),
      std::find(entry.Name.begin(), entry.Name.end(), '\0') - entry.Name.begin());
  const std::size_t slash = name.find('/');
  return std::string(slash == std::string_view::npos ? std::string_view{} : name.substr(0, slash));
}

// A mod folder packed under its own name (mymod/maps/e1m1.bsp): the engine
// looks for maps/e1m1.bsp and finds nothing of it.
bool AllUnderOneForeignFolder(const TPakDirectory& directory) {
  if (directory.Entries.empty()) return false;
  const std::string top = TopFolder(directory.Entries.front());
  if (top.empty() || IsEngineRootFolder(top)) return false;
  return std::all_of(directory.Entries.begin(), directory.Entries.end(),
                     [&top](const TPakEntry& entry) { return TopFolder(entry) == top; });
}

}  // namespace

TVerifyReport VerifyDirectory(const TPakDirectory& directory, const TEngineProfile& profile) {
  std::vector<TFinding> found;
  const auto archive = [&](TFindingKind kind, TFindingSeverity severity, std::int64_t count = 0) {
    found.push_back({kind, severity, -1, -1, {}, count});
  };
  const std::int64_t announced = directory.AnnouncedCount();
  if (!directory.DirectoryInsideFile()) {
    archive(TFindingKind::DirectoryOutsideFile, TFindingSeverity::Error);
  } else {
    if (announced > profile.MaxMembers)
      archive(TFindingKind::TooManyMembers, TFindingSeverity::Error);
    if (announced == 0 && !profile.OnEmpty.empty())
      archive(TFindingKind::NoMembers, TFindingSeverity::Error);
  }
  if (directory.Header.DirLength > 0 &&
      directory.Header.DirLength % static_cast<std::int32_t>(pakEntrySize) != 0)
    archive(TFindingKind::DirectoryRemainder, profile.RefusesDirectoryRemainder
                                                  ? TFindingSeverity::Error
                                                  : TFindingSeverity::Warning);
  for (int i = 0; i < static_cast<int>(directory.Entries.size()); ++i) {
    if (IsOutsideFile(directory.Entries[static_cast<std::size_t>(i)], directory.FileSize))
      found.push_back({TFindingKind::MemberOutsideFile, TFindingSeverity::Error, i, -1, {}, 0});
    CheckName(directory, i, profile, found);
  }
  CheckOverlaps(directory, found);
  CheckSameNames(directory, profile, found);
  if (directory.FileSize >= nearSizeLimit)
    archive(TFindingKind::NearSizeLimit, TFindingSeverity::Warning, directory.FileSize);
  if (AllUnderOneForeignFolder(directory))
    archive(TFindingKind::UnderOneFolder, TFindingSeverity::Warning);
  // Without a directory to read, which bytes are used is not known.
  if (const std::int64_t unused = UnusedBytes(directory);
      unused > 0 && directory.DirectoryInsideFile())
    archive(TFindingKind::UnusedSpace, TFindingSeverity::Warning, unused);

  TVerifyReport report;
  // Errors before warnings; archive-wide findings, then by entry.
  std::stable_sort(found.begin(), found.end(), [](const TFinding& a, const TFinding& b) {
    if (a.Severity != b.Severity) return a.Severity < b.Severity;
    return a.Entry < b.Entry;
  });
  for (const TFinding& finding : found)
    ++(finding.Severity == TFindingSeverity::Error ? report.Errors : report.Warnings);
  report.Findings = std::move(found);
  return report;
}

std::string FindingText(const TFinding& finding, const TPakDirectory& directory,
                        const TEngineProfile& profile) {
  const std::string engine(profile.Engine);
  const std::string member = finding.Entry >= 0 ? Label(directory, finding.Entry) : std::string();
  const TPakEntry* entry =
      finding.Entry >= 0 ? &directory.Entries[static_cast<std::size_t>(finding.Entry)] : nullptr;
  std::string text;
  switch (finding.Kind) {
    case TFindingKind::TooManyMembers:
      text = Plural(directory.AnnouncedCount(), "member", "members") + "; " + engine +
             " reads at most " + std::to_string(profile.MaxMembers) + " and " +
             std::string(profile.OverLimit);
      break;
    case TFindingKind::NoMembers:
      text = "no members; " + engine + ' ' + std::string(profile.OnEmpty);
      break;
    case TFindingKind::DirectoryOutsideFile:
      text = "the directory (" + std::to_string(directory.Header.DirLength) + " bytes at " +
             std::to_string(directory.Header.DirOffset) + ") lies outside the file of " +
             std::to_string(directory.FileSize) + " bytes";
      break;
    case TFindingKind::DirectoryRemainder:
      text = "the directory length " + std::to_string(directory.Header.DirLength) +
             " is not a multiple of 64; " +
             (finding.Severity == TFindingSeverity::Error
                  ? engine + " skips the pak"
                  : engine + " ignores the last " +
                        std::to_string(directory.Header.DirLength %
                                       static_cast<std::int32_t>(pakEntrySize)) +
                        " bytes");
      break;
    case TFindingKind::MemberOutsideFile:
      text = member + ": " + std::to_string(entry->Length) + " bytes at " +
             std::to_string(entry->Position) +
             (entry->Length < 0
                  ? ", a negative length"
                  : " lie outside the file of " + std::to_string(directory.FileSize) + " bytes");
      break;
    case TFindingKind::OverlapsHeader: text = member + " overlaps the header"; break;
    case TFindingKind::OverlapsDirectory: text = member + " overlaps the directory"; break;
    case TFindingKind::OverlapsMember:
      text = member + " overlaps " + Label(directory, finding.Other);
      break;
    case TFindingKind::NameWithoutNul:
      text = member + ": 56 bytes without a NUL; " + engine +
             (profile.LongNames == TLongNameReading::CutTo55 ? " cuts it to "
                                                             : " reads on into its position: ") +
             NameAsRead(*entry, profile);
      break;
    case TFindingKind::SameName: {
      std::string places;
      for (const int i : finding.Entries)
        places += (places.empty() ? "" : ", ") + std::to_string(i + 1);
      text = Plural(static_cast<std::int64_t>(finding.Entries.size()), "entry", "entries") + " (" +
             places + ") that " + engine + " reads as " + NameAsRead(*entry, profile) +
             (profile.IgnoresCase ? " (case ignored)" : "") + "; it finds entry " +
             std::to_string(finding.Other + 1);
      break;
    }
    case TFindingKind::UpperCase:
      text = member + " has upper-case letters; " + engine + " on Linux compares names exactly";
      break;
    case TFindingKind::Backslash:
      text = member + " holds a backslash; engines look names up with '/'";
      break;
    case TFindingKind::OddComponent:
      text = member + " has a leading '/', or a '.', '..' or empty component";
      break;
    case TFindingKind::BytesAfterNul: text = member + " has bytes after its NUL"; break;
    case TFindingKind::NotPrintableAscii:
      text = member + " has characters outside printable ASCII";
      break;
    case TFindingKind::EmptyName: text = member + " has an empty name"; break;
    case TFindingKind::NearSizeLimit:
      text = "the archive is " + std::to_string(finding.Count) +
             " bytes, near the 2 GiB that positions reach";
      break;
    case TFindingKind::UnusedSpace:
      text = Plural(finding.Count, "unused byte", "unused bytes");
      break;
    case TFindingKind::UnderOneFolder:
      text = "every member is under " + TopFolder(directory.Entries.front()) +
             "/: engines look for " + EngineRootFoldersText() + " at the root";
      break;
  }
  return (finding.Severity == TFindingSeverity::Error ? "Error : " : "Warning : ") + text;
}

std::string VerifySummaryText(const std::string& archive, const TVerifyReport& report,
                              const TPakDirectory& directory, const TEngineProfile& profile) {
  return "Verified " + archive + " for " + std::string(profile.Name) + ": " +
         Plural(report.Errors, "error", "errors") + ", " +
         Plural(report.Warnings, "warning", "warnings") + ", " +
         Plural(static_cast<std::int64_t>(directory.Entries.size()), "member", "members") +
         ", a file of " + Plural(directory.FileSize, "byte", "bytes");
}
