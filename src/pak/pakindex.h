// The directory of an open archive in memory: its entries sorted by name, at
// most one per 56-byte name. The index belongs to the archive object; views only
// show it.
#pragma once

#include <cstdint>

#include "runtime/collection.h"
#include "runtime/stream.h"
#include "pak/pakformat.h"

class TPakIndex : public TSortedCollection<TPakEntry> {
 public:
  // Orders by the 56 name bytes as unsigned values, NUL bytes included.
  int Compare(const TPakEntry& a, const TPakEntry& b) const override;

  // Reads count entries from the stream's position and inserts them; of entries
  // with the same name the first read stays. Sets PakError and returns false when
  // the read fails or memory runs out (the index is then left empty).
  bool ReadEntries(TStream& stream, std::int64_t count);
  // Writes every entry in index order at the stream's position.
  void WriteEntries(TStream& stream) const;

  // The entry with that name, or nullptr.
  TPakEntry* Find(const TPakName& name);
  const TPakEntry* Find(const TPakName& name) const;
};
