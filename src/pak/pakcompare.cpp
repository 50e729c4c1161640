#include "pak/pakcompare.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// A walk over the names of a list of entries sorted as the index sorts them:
// each name's stored bytes are looked at once.
class TNameCursor {
 public:
  explicit TNameCursor(std::span<const TPakEntry> entries) : rest_(entries) {
    if (!rest_.empty()) name_ = PakNameView(rest_.front().Name);
  }
  bool Done() const { return rest_.empty(); }
  // The name at the front.
  std::string_view Name() const { return name_; }
  // Takes the entries of the name at the front off the list.
  std::span<const TPakEntry> Take() {
    std::size_t n = 1;
    std::string_view next;
    for (; n < rest_.size(); ++n) {
      next = PakNameView(rest_[n].Name);
      if (next != name_) break;
    }
    const std::span<const TPakEntry> run = rest_.first(n);
    rest_ = rest_.subspan(n);
    name_ = next;
    return run;
  }

 private:
  std::span<const TPakEntry> rest_;
  std::string_view name_;
};

// An archive's bytes as a walk over its members in the order of their
// positions reads them, a window at a time: where the walk goes on through
// the file using most of what it read (members lying side by side), each read
// is twice as long as the last, up to 1 MiB; where it jumps about or skips
// most of a window, a read is about as long as the member.
class TReadWindow {
 public:
  static constexpr std::uint32_t windowBytes = 1 << 20;

  explicit TReadWindow(TPakFile& pak) : pak_(pak) {}

  // The bytes [position, position + count) of the archive, count at most
  // windowBytes: valid until the next call. pakOk, pakBadMember (they do not
  // all lie inside the archive) or pakReadError.
  TPakResult<const unsigned char*> Bytes(std::int64_t position, std::uint32_t count) {
    const std::int64_t end = position + count;
    if (position >= start_ && end <= end_) {
      used_ += count;
      return {buffer_.data() + (position - start_), pakOk};
    }
    const bool onwards = position >= start_ && position - end_ < std::int64_t{smallestRead};
    const bool mostlyUsed = 2 * used_ >= end_ - start_;
    ahead_ = onwards && mostlyUsed ? std::min(2 * ahead_, windowBytes) : smallestRead;
    if (end > size_) size_ = pak_.ArchiveSize();
    if (position < 0 || end > size_) return {nullptr, pakBadMember};
    const auto length = static_cast<std::uint32_t>(
        std::min<std::int64_t>(std::max(count, ahead_), size_ - position));
    start_ = end_ = used_ = 0;
    if (const TPakError read = pak_.ReadBytes(position, buffer_.data(), length); read != pakOk)
      return {nullptr, read};
    start_ = position;
    end_ = position + length;
    used_ = count;
    return {buffer_.data(), pakOk};
  }

 private:
  static constexpr std::uint32_t smallestRead = 4096;
  TPakFile& pak_;
  std::vector<unsigned char> buffer_ = std::vector<unsigned char>(windowBytes);
  // The window holds [start_, end_) of the archive, used_ bytes of it asked for.
  std::int64_t start_ = 0;
  std::int64_t end_ = 0;
  std::int64_t used_ = 0;
  std::int64_t size_ = -1;
  std::uint32_t ahead_ = smallestRead;
};

// Whether two members of equal length hold the same bytes: pakOk with that,
// or the read's error and whose.
TPakResult<bool> SameBytes(TReadWindow& first, TReadWindow& second, const TPakEntry& x,
                           const TPakEntry& y, TComparedSide& failedIn) {
  // A length below zero is a member outside its file.
  if (x.Length < 0) return {false, pakOk};
  for (std::int64_t offset = 0; offset < x.Length;) {
    const auto n = static_cast<std::uint32_t>(
        std::min<std::int64_t>(TReadWindow::windowBytes, x.Length - offset));
    const TPakResult<const unsigned char*> a = first.Bytes(std::int64_t{x.Position} + offset, n);
    // A member outside its file has no bytes to be the same as.
    if (a.Error == pakBadMember) return {false, pakOk};
    if (!a.Ok()) {
      failedIn = TComparedSide::First;
      return {false, a.Error};
    }
    const TPakResult<const unsigned char*> b = second.Bytes(std::int64_t{y.Position} + offset, n);
    if (b.Error == pakBadMember) return {false, pakOk};
    if (!b.Ok()) {
      failedIn = TComparedSide::Second;
      return {false, b.Error};
    }
    if (std::memcmp(a.Value, b.Value, n) != 0) return {false, pakOk};
    offset += n;
  }
  return {true, pakOk};
}

}  // namespace

void ForEachNamePair(std::span<const TPakEntry> first, std::span<const TPakEntry> second,
                     const std::function<bool(const TNamePair&)>& each) {
  TNameCursor a(first);
  TNameCursor b(second);
  while (!a.Done() || !b.Done()) {
    TNamePair pair;
    const int order = a.Done() ? 1 : b.Done() ? -1 : a.Name().compare(b.Name());
    pair.Name = order <= 0 ? a.Name() : b.Name();
    if (order <= 0) pair.First = a.Take();
    if (order >= 0) pair.Second = b.Take();
    if (!each(pair)) return;
  }
}

TPakError FindDifferingNames(TPakFile& first, TPakFile& second, std::vector<bool>& differs,
                             TComparedSide& failedIn) {
  differs.clear();
  try {
    const std::vector<TPakEntry>& a = first.Index().Entries();
    const std::vector<TPakEntry>& b = second.Index().Entries();
    // Two entries of one length under one name, to read: their places in
    // the two indexes and the flag of their name.
    struct TEntryPair {
      std::int32_t Position;  // of the first's entry
      std::uint32_t First;
      std::uint32_t Second;
      std::uint32_t Flag;
    };
    // All the room, for the flags and the pairs, is asked for before
    // anything is read: at most one of each an entry of the shorter index.
    const std::size_t most = std::min(a.size(), b.size());
    differs.reserve(most);
    std::vector<TEntryPair> toRead;
    toRead.reserve(most);
    ForEachNamePair(a, b, [&](const TNamePair& pair) {
      if (!pair.InBoth()) return true;
      const auto flag = static_cast<std::uint32_t>(differs.size());
      const bool sameLengths =
          std::equal(pair.First.begin(), pair.First.end(), pair.Second.begin(), pair.Second.end(),
                     [](const TPakEntry& x, const TPakEntry& y) { return x.Length == y.Length; });
      differs.push_back(!sameLengths);
      if (sameLengths) {
        const auto x = static_cast<std::uint32_t>(pair.First.data() - a.data());
        const auto y = static_cast<std::uint32_t>(pair.Second.data() - b.data());
        for (std::uint32_t i = 0; i < pair.First.size(); ++i)
          toRead.push_back({pair.First[i].Position, x + i, y + i, flag});
      }
      return true;
    });
    // Read in the order the first archive holds the bytes, so that its
    // members come a window at a time; the second's come so too where it is
    // laid out alike (one archive an edit of the other).
    const auto byPosition = [](const TEntryPair& x, const TEntryPair& y) {
      return x.Position < y.Position;
    };
    if (!std::is_sorted(toRead.begin(), toRead.end(), byPosition))
      std::sort(toRead.begin(), toRead.end(), byPosition);
    TReadWindow firstBytes(first);
    TReadWindow secondBytes(second);
    for (const TEntryPair& pair : toRead) {
      if (differs[pair.Flag]) continue;
      const TPakResult<bool> same =
          SameBytes(firstBytes, secondBytes, a[pair.First], b[pair.Second], failedIn);
      if (!same.Ok()) return same.Error;
      if (!same.Value) differs[pair.Flag] = true;
    }
  } catch (const std::bad_alloc&) {
    return pakNoMemory;
  }
  return pakOk;
}

TWhichResult WhichProvides(std::string_view name, const std::vector<TPakListing>& searchList,
                           const TEngineProfile& profile) {
  const std::string wanted = ComparedName(name, profile);
  TWhichResult result;
  // The index is signed so that the loop can end below zero; an empty list leaves Provider at -1.
  for (int i = static_cast<int>(searchList.size()) - 1; i >= 0; --i) {
    const auto& members = searchList[static_cast<std::size_t>(i)].Members;
    const bool holds =
        std::any_of(members.begin(), members.end(), [&](const TListedMember& member) {
          return ComparedName(NameAsRead(member.Entry, profile), profile) == wanted;
        });
    if (!holds) continue;
    // If archives 0 and 2 of three hold the name, Provider becomes 2 and Shadowed holds 0.
    if (result.Provider < 0) {
      result.Provider = i;
    } else {
      result.Shadowed.push_back(i);
    }
  }
  return result;
}
