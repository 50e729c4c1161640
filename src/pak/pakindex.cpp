#include "pak/pakindex.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "pak/pakerror.h"

namespace {

// Entries are written in chunks of this many.
constexpr std::int64_t entriesPerChunk = 1024;
// The most entries one read takes: a stream reads at most 4 GiB at once, and
// a directory within 32-bit offsets is less than half of that.
constexpr std::int64_t entriesPerRead = std::int64_t{1} << 25;

static_assert(std::is_trivially_copyable_v<TPakEntry>, "entries are read into their own memory");

}  // namespace

int TPakIndex::Compare(const TPakEntry& a, const TPakEntry& b) const {
  const int c = std::memcmp(a.Name.data(), b.Name.data(), pakNameSize);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

TPakError TPakIndex::ReadEntries(TStream& stream, std::int64_t count) {
  if (count <= 0) return pakOk;
  const std::int64_t start = stream.GetPos();
  try {
    // The whole directory in one read, straight into the entries' own memory
    // (an entry is held as its 64 stored bytes), each then decoded in place:
    // no second copy of the directory is ever held.
    const std::size_t first = items_.size();
    items_.resize(first + static_cast<std::size_t>(count));
    const auto readRun = [&]() {
      auto* bytes = reinterpret_cast<unsigned char*>(items_.data() + first);
      stream.Seek(start);
      for (std::int64_t done = 0; done < count;) {
        const std::int64_t n = std::min(count - done, entriesPerRead);
        stream.Read(bytes + done * pakEntrySize, static_cast<std::uint32_t>(n * pakEntrySize));
        if (stream.Status != stOk) return false;
        done += n;
      }
      for (std::size_t i = first; i < items_.size(); ++i)
        items_[i] = DecodeEntry(reinterpret_cast<const unsigned char*>(&items_[i]));
      return true;
    };
    if (!readRun()) {
      FreeAll();
      return pakReadError;
    }
    // A directory written by this program is sorted already and is kept as
    // read; any other order is sorted once at the end, entries of one name
    // in the order they were read in.
    const auto less = [this](const TPakEntry& a, const TPakEntry& b) { return Compare(a, b) < 0; };
    const auto run = items_.begin() + static_cast<std::ptrdiff_t>(first);
    const auto from = first > 0 ? run - 1 : run;
    if (!std::is_sorted(from, items_.end(), less)) {
      // In place: a stable sort would take a buffer of half the directory.
      // Only equal names need the read order, and they are rare; where the
      // sort meets them, the run is read again and sorted stably.
      std::sort(run, items_.end(), less);
      const auto equal = [this](const TPakEntry& a, const TPakEntry& b) {
        return Compare(a, b) == 0;
      };
      if (std::adjacent_find(run, items_.end(), equal) != items_.end()) {
        if (!readRun()) {
          FreeAll();
          return pakReadError;
        }
        std::stable_sort(run, items_.end(), less);
      }
      std::inplace_merge(items_.begin(), run, items_.end(), less);
    }
  } catch (const std::bad_alloc&) {
    FreeAll();
    items_.shrink_to_fit();
    return pakNoMemory;
  }
  return pakOk;
}

void TPakIndex::WriteEntries(TStream& stream) const {
  if (items_.empty()) return;
  const auto total = static_cast<std::int64_t>(items_.size());
  std::vector<unsigned char> chunk(static_cast<std::size_t>(std::min(total, entriesPerChunk)) *
                                   pakEntrySize);
  for (std::int64_t done = 0; done < total;) {
    const std::int64_t n = std::min(total - done, entriesPerChunk);
    for (std::int64_t i = 0; i < n; ++i)
      EncodeEntry(items_[static_cast<std::size_t>(done + i)], chunk.data() + i * pakEntrySize);
    stream.Write(chunk.data(), static_cast<std::uint32_t>(n) * pakEntrySize);
    done += n;
  }
}

std::vector<TPakEntry> TPakIndex::RemoveIf(const std::function<bool(const TPakEntry&)>& selects) {
  // Counted first, so that running out of memory leaves the index as it was.
  std::vector<TPakEntry> removed;
  removed.reserve(static_cast<std::size_t>(std::count_if(items_.begin(), items_.end(), selects)));
  auto kept = items_.begin();
  for (auto item = items_.begin(); item != items_.end(); ++item) {
    if (selects(*item))
      removed.push_back(*item);
    else
      *kept++ = *item;
  }
  items_.erase(kept, items_.end());
  return removed;
}

void TPakIndex::Rename(const std::vector<std::pair<TPakName, TPakName>>& renames) {
  auto less = [this](const TPakEntry& a, const TPakEntry& b) { return Compare(a, b) < 0; };
  std::vector<std::pair<TPakName, TPakName>> byOldName(renames);
  std::sort(byOldName.begin(), byOldName.end());
  auto newName = [&byOldName](const TPakName& old) -> const TPakName* {
    const auto at =
        std::lower_bound(byOldName.begin(), byOldName.end(), old,
                         [](const auto& pair, const TPakName& key) { return pair.first < key; });
    return at != byOldName.end() && at->first == old ? &at->second : nullptr;
  };
  // The renamed entries leave the index, get their names and come back in by
  // one merge of two sorted runs.
  std::vector<TPakEntry> moved =
      RemoveIf([&newName](const TPakEntry& entry) { return newName(entry.Name) != nullptr; });
  for (TPakEntry& entry : moved) entry.Name = *newName(entry.Name);
  std::stable_sort(moved.begin(), moved.end(), less);
  InsertRun(moved);
}

void TPakIndex::InsertRun(const std::vector<TPakEntry>& entries) {
  auto less = [this](const TPakEntry& a, const TPakEntry& b) { return Compare(a, b) < 0; };
  const auto middle = static_cast<std::ptrdiff_t>(items_.size());
  items_.insert(items_.end(), entries.begin(), entries.end());
  std::inplace_merge(items_.begin(), items_.begin() + middle, items_.end(), less);
}

const TPakEntry* TPakIndex::Find(const TPakName& name) const {
  TPakEntry key;
  key.Name = name;
  int index = 0;
  return Search(key, index) ? &items_[static_cast<std::size_t>(index)] : nullptr;
}

TPakEntry* TPakIndex::Find(const TPakName& name) {
  return const_cast<TPakEntry*>(std::as_const(*this).Find(name));
}

int TPakIndex::CountOf(const TPakName& name, int& first) const {
  TPakEntry key;
  key.Name = name;
  if (!Search(key, first)) return 0;
  int count = 1;
  while (first + count < Count() &&
         Compare(items_[static_cast<std::size_t>(first + count)], key) == 0)
    ++count;
  return count;
}
