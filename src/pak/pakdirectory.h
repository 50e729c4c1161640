// TPakDirectory: an archive's directory exactly as stored, for checking it
// against what game engines read: the header, every entry in the order of the
// file (entries with equal names kept, unlike the index), and the size of the
// file. Reading it changes nothing on disk.
#pragma once

#include <cstdint>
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
// puts it.
TPakDirectory PakFileDirectory(TPakFile& pak);

// The header of an open archive as write-back leaves it (PakFileDirectory's),
// and the file's size then.
TPakHeader PakFileHeader(TPakFile& pak, std::int64_t& fileSize);

// The bytes of the file that neither the header, the directory nor any member
// holds (members clipped to the file, overlaps counted once), nor the
// alignment padding in front of a member (pak/pakspace.h). Entries already in
// the order of their positions, as most archives store them, need no sort.
std::int64_t UnusedBytes(const TPakDirectory& directory);
std::int64_t UnusedBytes(const TPakHeader& header, const std::vector<TPakEntry>& entries,
                         std::int64_t fileSize);
