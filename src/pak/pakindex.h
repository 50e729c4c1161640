// The directory of an open archive in memory: its entries sorted by name. An
// archive from another tool may hold several entries of one name: all of them
// are kept, in the order they were read, so that an engine that takes the first
// or the last of them reads the same bytes after a write-back. The index belongs
// to the archive object; views only show it.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "pak/pakerror.h"
#include "pak/pakformat.h"
#include "runtime/collection.h"
#include "runtime/stream.h"

class TPakIndex : public TSortedCollection<TPakEntry> {
 public:
  TPakIndex() { Duplicates = true; }

  // Orders by the 56 name bytes as unsigned values, NUL bytes included.
  int Compare(const TPakEntry& a, const TPakEntry& b) const override;

  // Reads count entries from the stream's position and inserts them, each of
  // equal names behind those read before it. Returns pakOk, or pakReadError or
  // pakNoMemory when the read fails or memory runs out (the index is then left
  // empty).
  TPakError ReadEntries(TStream& stream, std::int64_t count);
  // Writes every entry in index order at the stream's position.
  void WriteEntries(TStream& stream) const;

  // Takes out every entry that selects picks, in one pass, and returns them in
  // index order.
  std::vector<TPakEntry> RemoveIf(const std::function<bool(const TPakEntry&)>& selects);
  // Gives every entry named first in a pair the second name, and puts them at
  // their new places (entries of one name keep their order): one pass over the
  // index plus a sort of the renamed. No second name may be held by an entry
  // that keeps its name, nor be given twice (TPakFile::Rename checks that).
  void Rename(const std::vector<std::pair<TPakName, TPakName>>& renames);

  // Puts entries of names the index does not hold, sorted by name, into their
  // places by one merge. The index's room for them, when reserved before,
  // spares the merge an allocation that could fail.
  void InsertRun(const std::vector<TPakEntry>& entries);
  // The first entry with that name, or nullptr.
  TPakEntry* Find(const TPakName& name);
  const TPakEntry* Find(const TPakName& name) const;
  // How many entries hold that name; first is the place of the first of them,
  // or where an entry of that name would go.
  int CountOf(const TPakName& name, int& first) const;

  // The entries in index order, and an exchange of all of them with entries in
  // index order (a directory the undo history kept), without a copy.
  const std::vector<TPakEntry>& Entries() const { return items_; }
  void SwapEntries(std::vector<TPakEntry>& entries) { items_.swap(entries); }
};
