#include "pak/pakverify.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <new>
#include <numeric>
#include <vector>

#include "pak/gamefolders.h"
#include "pak/membername.h"
#include "pak/pakerror.h"

namespace {

// The texts on going over the limit and on an empty archive are sentence ends that FindingText
// puts behind the engine's name, so they must read on from it. An empty OnEmpty text means that
// the engine takes an archive without members, and no finding is made for one.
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
  // Places are shown counted from 1, so index 0 without a name reads "entry 1".
  const std::string name = StoredName(directory.Entries[static_cast<std::size_t>(index)]);
  return name.empty() ? "entry " + std::to_string(index + 1) : name;
}

bool IsOutsideFile(const TPakEntry& entry, std::int64_t fileSize) {
  if (entry.Length < 0) return true;
  // A member of no bytes has none outside the file, wherever it points.
  if (entry.Length == 0) return false;
  // The sum is made in 64 bits, since position and length can together exceed 32. Ending exactly
  // at the file's end is inside: in a file of 100 bytes, 10 bytes at 90 fit and 11 do not.
  return entry.Position < 0 || std::int64_t{entry.Position} + entry.Length > fileSize;
}

// Whether the entry's bytes lie in the file, so that it can overlap others.
bool IsPlaced(const TPakEntry& entry, std::int64_t fileSize) {
  return entry.Length > 0 && !IsOutsideFile(entry, fileSize);
}

// The name as the profile's reader takes it from the entry: a view of the
// entry's field, or of room where it runs on into the position bytes.
std::string_view ReadName(const TPakEntry& entry, const TEngineProfile& profile,
                          std::array<char, runOnBuffer>& room) {
  if (const std::string_view stored = PakNameView(entry.Name); stored.size() < entry.Name.size())
    return stored;
  if (profile.LongNames == TLongNameReading::CutTo55) return {entry.Name.data(), pakNameSize - 1};
  // The field, then the position and length bytes as stored, up to a NUL.
  std::array<unsigned char, pakEntrySize> bytes{};
  EncodeEntry(entry, bytes.data());
  std::size_t n = 0;
  while (n < runOnBuffer - 1 && bytes[n] != 0) {
    room[n] = static_cast<char>(bytes[n]);
    ++n;
  }
  return {room.data(), n};
}

constexpr std::size_t wordSize = sizeof(std::uint64_t);
constexpr std::uint64_t everyByte = 0x0101010101010101U;

// The eight bytes of the name field from at, ASCII capitals in lower case
// where the reader ignores case.
std::uint64_t Word(const TPakName& name, std::size_t at, bool ignoreCase) {
  std::uint64_t word = 0;
  std::memcpy(&word, name.data() + at, wordSize);
  if (!ignoreCase) return word;
  // Each byte's low seven bits plus these carry into its top bit from 'A' on,
  // and from past 'Z' on; no sum reaches the next byte.
  const std::uint64_t low = word & (0x7FU * everyByte);
  const std::uint64_t fromA = low + (0x80U - 'A') * everyByte;
  const std::uint64_t pastZ = low + (0x80U - 'Z' - 1) * everyByte;
  const std::uint64_t capitals = fromA & ~pastZ & ~word & (0x80U * everyByte);
  return word | (capitals >> 2);
}

bool HasZeroByte(std::uint64_t word) {
  return ((word - everyByte) & ~word & (0x80U * everyByte)) != 0;
}

unsigned char Folded(char c, bool ignoreCase) {
  const auto byte = static_cast<unsigned char>(c);
  return ignoreCase && byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a')
                                                  : byte;
}

// The order of two names as the reader compares them, byte by byte (as
// unsigned), a name before those it begins.
int CompareNames(std::string_view a, std::string_view b, bool ignoreCase) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned char x = Folded(a[i], ignoreCase);
    const unsigned char y = Folded(b[i], ignoreCase);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Which earlier-placed member each member shares bytes with: of those placed
// before it, the one that reaches furthest. Asked for every entry in turn,
// from the first: entries stored in the order of their positions are swept as
// they are asked for; others are swept once, beforehand, into 4 bytes an entry.
class TMemberOverlaps {
 public:
  explicit TMemberOverlaps(const TPakDirectory& directory)
      : entries_(directory.Entries), fileSize_(directory.FileSize) {
    const auto placed = [this](const TPakEntry& entry) { return IsPlaced(entry, fileSize_); };
    if (InPositionOrder(entries_, placed)) return;
    const std::vector<std::int32_t> order = PositionOrder(entries_, placed);
    overlapped_.assign(entries_.size(), -1);
    for (const std::int32_t i : order) overlapped_[static_cast<std::size_t>(i)] = Sweep(i);
  }

  // The member that entry overlaps, or -1.
  int Overlapped(int entry) {
    if (!overlapped_.empty()) return overlapped_[static_cast<std::size_t>(entry)];
    return IsPlaced(entries_[static_cast<std::size_t>(entry)], fileSize_) ? Sweep(entry) : -1;
  }

 private:
  // The next placed entry in the order of positions.
  int Sweep(int i) {
    const TPakEntry& entry = entries_[static_cast<std::size_t>(i)];
    const std::int64_t end = std::int64_t{entry.Position} + entry.Length;
    const int overlapped = furthest_ >= 0 && entry.Position < reached_ ? furthest_ : -1;
    if (end > reached_) {
      reached_ = end;
      furthest_ = i;
    }
    return overlapped;
  }

  std::span<const TPakEntry> entries_;
  std::int64_t fileSize_;
  std::vector<int> overlapped_;  // by entry, when they are not stored in position order
  int furthest_ = -1;
  std::int64_t reached_ = 0;
};

// The groups of entries whose names the reader cannot tell apart. The entries
// go in the order of a 32-bit hash of their names as compared, equal hashes
// in the order of the names and equal names in directory order, so that a
// group stands together; then each entry that opens a group of two or more
// (its first in directory order) keeps where the group stands. 8 bytes an
// entry. A reader that looks names up by bisection takes the order of the
// names themselves: where such a reader meets a group, that order is sorted
// to find what it finds of each (4 bytes an entry more, and 4 while sorted).
class TNameGroups {
 public:
  TNameGroups(const TPakDirectory& directory, const TEngineProfile& profile)
      : entries_(directory.Entries),
        profile_(profile),
        byHash_(entries_.size()),
        groupAt_(entries_.size()) {
    for (std::size_t i = 0; i < entries_.size(); ++i) groupAt_[i] = Hash(entries_[i]);
    std::iota(byHash_.begin(), byHash_.end(), 0);
    std::sort(byHash_.begin(), byHash_.end(),
              [this](int a, int b) { return Slot(a) != Slot(b) ? Slot(a) < Slot(b) : a < b; });
    // Run by run, the hashes give way to the places of the groups: a run
    // reads only its own entries' hashes.
    bool grouped = false;
    for (auto run = byHash_.begin(); run != byHash_.end();) {
      auto runEnd = run + 1;
      while (runEnd != byHash_.end() && Slot(*runEnd) == Slot(*run)) ++runEnd;
      grouped = MarkGroups(run, runEnd) || grouped;
      run = runEnd;
    }
    if (grouped && profile.Duplicates == TDuplicateChoice::Bisection) FindByBisection();
  }

  // The group that entry is the first of, in directory order; empty when it
  // is the first of none.
  std::span<const int> GroupOpenedBy(int entry) const {
    if (Slot(entry) >= inGroup) return {};
    const auto first = byHash_.begin() + Slot(entry);
    auto end = first + 1;
    while (end != byHash_.end() && Compare(*end, entry) == 0) ++end;
    return {&*first, static_cast<std::size_t>(end - first)};
  }

  // The entry of the group that a lookup of its name finds.
  int Found(std::span<const int> group) const {
    if (profile_.Duplicates == TDuplicateChoice::First) return group.front();
    return found_[static_cast<std::size_t>(group.front())];
  }

 private:
  using TPlace = std::vector<int>::iterator;
  static constexpr std::uint32_t noGroup = UINT32_MAX;
  static constexpr std::uint32_t inGroup = UINT32_MAX - 1;

  // Where each entry of one hash stands as the opener of a group, or noGroup
  // (alone) or inGroup (in a group it does not open).
  // Names that differ share a hash only by chance: such a run is put in the
  // order of its names first. Whether a group was found.
  bool MarkGroups(TPlace run, TPlace runEnd) {
    if (!std::all_of(run + 1, runEnd, [&](int e) { return Compare(e, *run) == 0; }))
      std::sort(run, runEnd, [this](int a, int b) { return Before(a, b); });
    bool found = false;
    for (TPlace group = run; group != runEnd;) {
      TPlace groupEnd = group + 1;
      while (groupEnd != runEnd && Compare(*groupEnd, *group) == 0) ++groupEnd;
      for (TPlace member = group + 1; member != groupEnd; ++member)
        groupAt_[static_cast<std::size_t>(*member)] = inGroup;
      groupAt_[static_cast<std::size_t>(*group)] = noGroup;
      if (groupEnd - group > 1) {
        groupAt_[static_cast<std::size_t>(*group)] =
            static_cast<std::uint32_t>(group - byHash_.begin());
        found = true;
      }
      group = groupEnd;
    }
    return found;
  }

  // What a lookup by bisection of the sorted names finds of each group, as
  // DarkPlaces makes it: the first middle that falls in the group. Kept by
  // the group's first entry (4 bytes an entry); the names are sorted once
  // each (its group's first entry, or the entry alone), only while it is found.
  void FindByBisection() {
    std::vector<int> byName;
    byName.reserve(static_cast<std::size_t>(std::count_if(
        groupAt_.begin(), groupAt_.end(), [](std::uint32_t s) { return s != inGroup; })));
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i)
      if (Slot(i) != inGroup) byName.push_back(i);
    std::sort(byName.begin(), byName.end(), [this](int a, int b) { return Before(a, b); });
    found_.assign(entries_.size(), -1);
    const auto count = static_cast<std::ptrdiff_t>(entries_.size());
    std::ptrdiff_t low = 0;  // the place of the name in the sorted list of all entries
    for (const int first : byName) {
      const std::span<const int> group = GroupOpenedBy(first);
      const std::ptrdiff_t high = low + std::max<std::ptrdiff_t>(1, std::ssize(group));
      std::ptrdiff_t left = 0;
      std::ptrdiff_t right = count - 1;
      while (!group.empty() && left <= right) {
        const std::ptrdiff_t middle = (left + right) / 2;
        if (middle >= low && middle < high) {
          found_[static_cast<std::size_t>(first)] = group[static_cast<std::size_t>(middle - low)];
          break;
        }
        if (middle >= high) {
          right = middle - 1;
        } else {
          left = middle + 1;
        }
      }
      low = high;
    }
  }

  // FNV-1a of the name as compared.
  std::uint32_t Hash(const TPakEntry& entry) const {
    std::array<char, runOnBuffer> room{};
    std::uint32_t hash = 2166136261U;
    for (const char c : ReadName(entry, profile_, room))
      hash = (hash ^ Folded(c, profile_.IgnoresCase)) * 16777619U;
    return hash;
  }
  std::uint32_t Slot(int entry) const { return groupAt_[static_cast<std::size_t>(entry)]; }
  int Compare(int a, int b) const {
    const TPakName& x = entries_[static_cast<std::size_t>(a)].Name;
    const TPakName& y = entries_[static_cast<std::size_t>(b)].Name;
    // Up to the 55th byte both names are their fields' bytes up to a NUL,
    // whatever the reader makes of a field without one. Eight bytes at a time
    // while they are the same.
    std::size_t i = 0;
    for (; i + wordSize <= pakNameSize - wordSize; i += wordSize) {
      const std::uint64_t p = Word(x, i, profile_.IgnoresCase);
      if (p != Word(y, i, profile_.IgnoresCase)) break;
      if (HasZeroByte(p)) return 0;
    }
    for (; i + 1 < pakNameSize; ++i) {
      const unsigned char p = Folded(x[i], profile_.IgnoresCase);
      const unsigned char q = Folded(y[i], profile_.IgnoresCase);
      if (p != q) return p < q ? -1 : 1;
      if (p == 0) return 0;
    }
    std::array<char, runOnBuffer> roomA{};
    std::array<char, runOnBuffer> roomB{};
    return CompareNames(ReadName(entries_[static_cast<std::size_t>(a)], profile_, roomA),
                        ReadName(entries_[static_cast<std::size_t>(b)], profile_, roomB),
                        profile_.IgnoresCase);
  }
  bool Before(int a, int b) const {
    const int c = Compare(a, b);
    return c != 0 ? c < 0 : a < b;
  }

  std::span<const TPakEntry> entries_;
  const TEngineProfile& profile_;
  std::vector<int> byHash_;
  // By entry: the hash of its name, until the groups are found; then where
  // in byHash_ the group it opens stands, or noGroup.
  std::vector<std::uint32_t> groupAt_;
  std::vector<int> found_;  // by a group's first entry, for a bisecting reader
};

// The warnings on the entry's name.
template <typename Report>
void CheckNameWarnings(const TPakEntry& entry, int index, const TEngineProfile& profile,
                       const Report& report) {
  const auto add = [&](TFindingKind kind) {
    report({kind, TFindingSeverity::Warning, index, -1, {}, 0});
  };
  const std::string name = StoredName(entry);
  if (name.empty()) {
    add(TFindingKind::EmptyName);
  } else {
    if (!profile.IgnoresCase &&
        std::any_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
      add(TFindingKind::UpperCase);
    if (name.find('\\') != std::string::npos) add(TFindingKind::Backslash);
    const TPakError rule = CheckMemberName(name);
    if (rule == pakNameAbsolute || rule == pakNameBadComponent) add(TFindingKind::OddComponent);
    if (std::any_of(name.begin(), name.end(), [](char c) {
          const auto byte = static_cast<unsigned char>(c);
          return byte < 0x20 || byte >= 0x7F;
        }))
      add(TFindingKind::NotPrintableAscii);
  }
  const auto nul = std::find(entry.Name.begin(), entry.Name.end(), '\0');
  if (nul != entry.Name.end() &&
      std::any_of(nul, entry.Name.end(), [](char c) { return c != '\0'; }))
    add(TFindingKind::BytesAfterNul);
}

void AppendNumber(std::string& out, std::int64_t value) {
  std::array<char, 24> digits{};
  const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  (void)error;  // 24 characters hold every 64-bit number
  out.append(digits.data(), end);
}

// Zero takes the plural: "0 errors", "1 error", "2 errors".
std::string Plural(std::int64_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + ' ' + std::string(n == 1 ? one : many);
}

}  // namespace

// The table lives as long as the program, so this span and the pointers from FindEngineProfile
// stay valid.
std::span<const TEngineProfile> EngineProfiles() { return profiles; }

// The name must match exactly, case included; an unknown one gives nullptr.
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

// Folds just the ASCII letters, whatever the locale: "Maps/A" becomes "maps/a", and bytes above
// 0x7F stay as they are.
std::string ComparedName(std::string_view name, const TEngineProfile& profile) {
  std::string compared(name);
  if (profile.IgnoresCase)
    for (char& c : compared)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return compared;
}

std::string NameAsRead(const TPakEntry& entry, const TEngineProfile& profile) {
  std::array<char, runOnBuffer> room{};
  return std::string(ReadName(entry, profile, room));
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

TPakResult<TVerifyTotals> VerifyDirectory(const TPakDirectory& directory,
                                          const TEngineProfile& profile,
                                          const TFindingSink& found) {
  TVerifyTotals totals;
  const auto report = [&](const TFinding& finding) {
    found(finding);
    ++(finding.Severity == TFindingSeverity::Error ? totals.Errors : totals.Warnings);
  };
  const auto archive = [&](TFindingKind kind, TFindingSeverity severity, std::int64_t count = 0) {
    report({kind, severity, -1, -1, {}, count});
  };
  const auto of = [&](TFindingKind kind, int entry, int other = -1) {
    report({kind, TFindingSeverity::Error, entry, other, {}, 0});
  };
  const std::int64_t announced = directory.AnnouncedCount();
  const bool remainder = directory.Header.DirLength > 0 &&
                         directory.Header.DirLength % static_cast<std::int32_t>(pakEntrySize) != 0;
  const int count = static_cast<int>(directory.Entries.size());
  try {
    if (!directory.DirectoryInsideFile()) {
      archive(TFindingKind::DirectoryOutsideFile, TFindingSeverity::Error);
    } else {
      if (announced > profile.MaxMembers)
        archive(TFindingKind::TooManyMembers, TFindingSeverity::Error);
      if (announced == 0 && !profile.OnEmpty.empty())
        archive(TFindingKind::NoMembers, TFindingSeverity::Error);
    }
    if (remainder && profile.RefusesDirectoryRemainder)
      archive(TFindingKind::DirectoryRemainder, TFindingSeverity::Error);
    {
      TMemberOverlaps overlaps(directory);
      const TNameGroups names(directory, profile);
      const std::int64_t dirFirst = directory.Header.DirOffset;
      const std::int64_t dirEnd = dirFirst + std::max(0, directory.Header.DirLength);
      for (int i = 0; i < count; ++i) {
        const TPakEntry& entry = directory.Entries[static_cast<std::size_t>(i)];
        if (IsOutsideFile(entry, directory.FileSize)) of(TFindingKind::MemberOutsideFile, i);
        if (!HasNul(entry)) of(TFindingKind::NameWithoutNul, i);
        if (IsPlaced(entry, directory.FileSize)) {
          const std::int64_t first = entry.Position;
          const std::int64_t end = first + entry.Length;
          if (first < static_cast<std::int64_t>(pakHeaderSize)) of(TFindingKind::OverlapsHeader, i);
          if (directory.DirectoryInsideFile() && first < dirEnd && dirFirst < end)
            of(TFindingKind::OverlapsDirectory, i);
        }
        if (const int other = overlaps.Overlapped(i); other >= 0)
          of(TFindingKind::OverlapsMember, i, other);
        if (const std::span<const int> group = names.GroupOpenedBy(i); !group.empty())
          report(
              {TFindingKind::SameName, TFindingSeverity::Error, i, names.Found(group), group, 0});
      }
    }
    if (remainder && !profile.RefusesDirectoryRemainder)
      archive(TFindingKind::DirectoryRemainder, TFindingSeverity::Warning);
    if (directory.FileSize >= nearSizeLimit)
      archive(TFindingKind::NearSizeLimit, TFindingSeverity::Warning, directory.FileSize);
    if (AllUnderOneForeignFolder(directory))
      archive(TFindingKind::UnderOneFolder, TFindingSeverity::Warning);
    // Without a directory to read, which bytes are used is not known.
    if (directory.DirectoryInsideFile())
      if (const std::int64_t unused = UnusedBytes(directory); unused > 0)
        archive(TFindingKind::UnusedSpace, TFindingSeverity::Warning, unused);
    for (int i = 0; i < count; ++i)
      CheckNameWarnings(directory.Entries[static_cast<std::size_t>(i)], i, profile, report);
  } catch (const std::bad_alloc&) {
    return {totals, pakNoMemory};
  }
  return {totals, pakOk};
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
      // Entries in directory order: the last has the longest number.
      places.reserve(finding.Entries.size() *
                     (std::to_string(finding.Entries.back() + 1).size() + 2));
      for (const int i : finding.Entries) {
        if (!places.empty()) places += ", ";
        AppendNumber(places, i + 1);
      }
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

std::string VerifySummaryText(const std::string& archive, const TVerifyTotals& totals,
                              const TPakDirectory& directory, const TEngineProfile& profile) {
  return "Verified " + archive + " for " + std::string(profile.Name) + ": " +
         Plural(totals.Errors, "error", "errors") + ", " +
         Plural(totals.Warnings, "warning", "warnings") + ", " +
         Plural(static_cast<std::int64_t>(directory.Entries.size()), "member", "members") +
         ", a file of " + Plural(directory.FileSize, "byte", "bytes");
}
