// TPakDirectory: an archive's directory exactly as stored, for checking it
// against what game engines read: the header, every entry in the order of the
// file (entries with equal names kept, unlike the index), and the size of the
// file. Reading it changes nothing on disk.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "pak/pakerror.h"
#include "pak/pakformat.h"
#include "runtime/stream.h"

struct TPakDirectory {
  TPakHeader Header;
  std::vector<TPakEntry> Entries;
  // Bytes from the start of the archive to the end of the file.
  std::int64_t FileSize = 0;

  // Whether the header's directory lies inside the file, so that its entries
  // could be read.
  bool DirectoryInsideFile() const;
  // The entries the header announces: DirLength / 64, a remainder ignored.
  std::int64_t AnnouncedCount() const;
};

// Entries move from a stream in chunks of this many (128 KiB).
constexpr std::int64_t storedChunkEntries = 2048;

// Reads count stored entries from the stream at position (counted from the
// stream's start), a chunk at a time, and calls each with every chunk: its
// entries as stored, 64 bytes each, in the order of the file; each returns
// false to end the walk there. The stream is placed again before every
// chunk, so each may read it elsewhere. Holds one chunk. Returns pakOk,
// pakReadError (the walk stopped there) or pakNoMemory.
TPakError ForEachStoredChunk(
    TStream& stream, std::int64_t position, std::int64_t count,
    const std::function<bool(const unsigned char* entries, std::size_t count)>& each);
// A digest of one stored entry's 64 bytes; the digests of a directory's
// entries added up are the same in any order.
std::uint64_t StoredEntryDigest(const unsigned char* entry);
// The digests of the count entries stored at position added up, read a chunk
// at a time; none when they could not be read (the stream is reset then).
std::optional<std::uint64_t> StoredDirectoryDigest(TStream& stream, std::int64_t position,
                                                   std::int64_t count);

// Reads the archive that starts at the stream's position. Returns pakInvalid
// (no "PACK" header), pakNoMemory or pakReadError when there is no directory to
// look at; a header whose directory lies outside the file is read, with no
// entries. pakOk otherwise.
TPakError ReadPakDirectory(TStream& stream, TPakDirectory& directory);

class TPakFile;
// The directory of an open archive as the file holds it once written back: the
// index in index order (which keeps the read order of equal names) and, when
// it has changed, a directory behind the file's last byte, where write-back
// puts it. pakOk, or pakNoMemory for no room for the copy of the index.
TPakError PakFileDirectory(TPakFile& pak, TPakDirectory& directory);

// The header of an open archive as write-back leaves it (PakFileDirectory's),
// and the file's size then.
TPakHeader PakFileHeader(TPakFile& pak, std::int64_t& fileSize);

// The bytes of the file that neither the header, the directory nor any member
// holds (members clipped to the file, overlaps counted once), nor the
// alignment padding in front of a member (pak/pakspace.h). Entries already in
// the order of their positions, as most archives store them, need no sort.
// Sorting takes 4 bytes an entry otherwise (std::bad_alloc when there is no
// room).
std::int64_t UnusedBytes(const TPakDirectory& directory);
std::int64_t UnusedBytes(const TPakHeader& header, std::span<const TPakEntry> entries,
                         std::int64_t fileSize);

// Whether the entries that keep takes lie in the order of their positions as
// they are stored, as most archives store them: a sweep in position order can
// then walk the entries themselves.
template <typename Keep>
bool InPositionOrder(std::span<const TPakEntry> entries, const Keep& keep) {
  std::int64_t last = INT32_MIN;
  for (const TPakEntry& entry : entries) {
    if (!keep(entry)) continue;
    if (entry.Position < last) return false;
    last = entry.Position;
  }
  return true;
}

// The places of the entries that keep takes, in the order of their positions
// (equal positions in stored order): 4 bytes an entry, for a sweep over
// entries stored in another order. Throws std::bad_alloc.
template <typename Keep>
std::vector<std::int32_t> PositionOrder(std::span<const TPakEntry> entries, const Keep& keep) {
  std::vector<std::int32_t> order;
  order.reserve(static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), keep)));
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (keep(entries[i])) order.push_back(static_cast<std::int32_t>(i));
  std::sort(order.begin(), order.end(), [&entries](std::int32_t a, std::int32_t b) {
    const std::int32_t first = entries[static_cast<std::size_t>(a)].Position;
    const std::int32_t second = entries[static_cast<std::size_t>(b)].Position;
    return first != second ? first < second : a < b;
  });
  return order;
}

// UnusedBytes over the members' extents alone (position, length), in any order.
using TStoredExtent = std::pair<std::int32_t, std::int32_t>;
std::int64_t UnusedBytes(const TPakHeader& header, std::vector<TStoredExtent> extents,
                         std::int64_t fileSize);

// UnusedBytes counted in one sweep over the members in the order of their
// positions, a member at a time, holding nothing: for a directory read in
// chunks. The directory counts where its position puts it, behind members at
// the same position.
class TUnusedSweep {
 public:
  TUnusedSweep(const TPakHeader& header, std::int64_t fileSize);
  // Counts the next member, unless it starts before one given earlier: then
  // false, and the members need sorting first (UnusedBytes does that). A
  // member of no bytes, or outside the file, holds nothing and is always taken.
  bool Add(std::int32_t position, std::int32_t length);
  // The count, once every member is given.
  std::int64_t Unused();

 private:
  void Sweep(std::int64_t first, std::int64_t end, bool member);

  std::int64_t size_;
  std::int64_t directoryFirst_ = 0;
  std::int64_t directoryEnd_ = 0;
  bool directoryLeft_ = false;
  std::int64_t lastFirst_ = 0;
  std::int64_t reached_ = 0;
  std::int64_t covered_ = 0;
  std::int64_t padding_ = 0;
};
