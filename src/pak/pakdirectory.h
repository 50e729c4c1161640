// TPakDirectory: an archive's directory exactly as stored, for checking it
// against what game engines read: the header, every entry in the order of the
// file (entries with equal names kept, unlike the index), and the size of the
// file. Reading it changes nothing on disk.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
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
