/*
 * Reads a pak archive's directory as stored, digests it, and counts the bytes of the file that
 * nothing uses. Reads from disk go through ForEachStoredChunk, which hands raw entries to a
 * callback that decodes or digests them. PakFileDirectory fills the same structure from an open
 * archive's index instead. Both UnusedBytes paths bring the members into position order and feed
 * one TUnusedSweep, whose running end only moves forward; so members must be added by rising
 * position, and Unused called last.
 */
#include "pak/pakdirectory.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "pak/pakerror.h"
#include "pak/pakfile.h"
#include "pak/pakspace.h"

// A walk that each ends early still returns pakOk, so a caller that needs to know must note it
// itself. With count 5000 the chunks hold 2048, 2048 and 904 entries.
TPakError ForEachStoredChunk(
    TStream& stream, std::int64_t position, std::int64_t count,
    const std::function<bool(const unsigned char* entries, std::size_t count)>& each) {
  if (count <= 0) return pakOk;
  // The try spans the calls of each too: a std::bad_alloc thrown there also comes back as
  // pakNoMemory.
  try {
    std::vector<unsigned char> chunk(static_cast<std::size_t>(std::min(count, storedChunkEntries)) *
                                     pakEntrySize);
    for (std::int64_t done = 0; done < count;) {
      const std::int64_t n = std::min(count - done, storedChunkEntries);
      stream.Seek(position + done * static_cast<std::int64_t>(pakEntrySize));
      stream.Read(chunk.data(), static_cast<std::uint32_t>(n) * pakEntrySize);
      if (stream.Status != stOk) return pakReadError;
      if (!each(chunk.data(), static_cast<std::size_t>(n))) break;
      done += n;
    }
  } catch (const std::bad_alloc&) {
    return pakNoMemory;
  }
  return pakOk;
}

// The factors are odd, so multiplying by one is reversible modulo 2^64; this is why a change of a
// single word must show in the sum.
std::uint64_t StoredEntryDigest(const unsigned char* entry) {
  // Each of the eight words times a constant of its own, added up, then
  // mixed: a change of any one word changes the sum.
  static constexpr std::array<std::uint64_t, pakEntrySize / 8> factors{
      0x9e3779b97f4a7c15ULL, 0xc2b2ae3d27d4eb4fULL, 0x165667b19e3779f9ULL, 0xd6e8feb86659fd93ULL,
      0xff51afd7ed558ccdULL, 0xc4ceb9fe1a85ec53ULL, 0x87c37b91114253d5ULL, 0x4cf5ad432745937fULL};
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < factors.size(); ++i) {
    std::uint64_t word;
    // The words are taken in the machine's own byte order, so digests compare only with others
    // made on the same kind of machine.
    std::memcpy(&word, entry + 8 * i, sizeof word);
    sum += word * factors[i];
  }
  // Callers add digests up. Without this mixing the total would be linear in the words, and two
  // entries that swapped, say, their positions would leave it unchanged.
  sum ^= sum >> 30;
  sum *= 0xbf58476d1ce4e5b9ULL;
  sum ^= sum >> 27;
  sum *= 0x94d049bb133111ebULL;
  return sum ^ (sum >> 31);
}

// The sum wraps modulo 2^64, which keeps it independent of order. A count of zero yields 0, not an
// empty result.
std::optional<std::uint64_t> StoredDirectoryDigest(TStream& stream, std::int64_t position,
                                                   std::int64_t count) {
  std::uint64_t sum = 0;
  const TPakError read = ForEachStoredChunk(
      stream, position, count, [&sum](const unsigned char* entries, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) sum += StoredEntryDigest(entries + i * pakEntrySize);
        return true;
      });
  if (read == pakOk) return sum;
  stream.Reset();
  return std::nullopt;
}

std::int64_t TPakDirectory::AnnouncedCount() const {
  return Header.DirLength < 0 ? 0 : Header.DirLength / static_cast<std::int64_t>(pakEntrySize);
}

// The sum is taken in 64 bits: an offset near INT32_MAX plus a length would overflow 32 bits.
bool TPakDirectory::DirectoryInsideFile() const {
  return Header.DirOffset >= 0 && Header.DirLength >= 0 &&
         std::int64_t{Header.DirOffset} + Header.DirLength <= FileSize;
}

TPakError ReadPakDirectory(TStream& stream, TPakDirectory& directory) {
  directory = TPakDirectory{};
  const std::int64_t base = stream.GetPos();
  const std::int64_t size = stream.GetSize();
  if (base < 0 || size < 0) {
    return pakReadError;
  }
  directory.FileSize = std::max<std::int64_t>(0, size - base);
  std::array<unsigned char, pakHeaderSize> header{};
  if (directory.FileSize < static_cast<std::int64_t>(pakHeaderSize)) {
    return pakInvalid;
  }
  stream.Read(header.data(), header.size());
  if (stream.Status != stOk) {
    return pakReadError;
  }
  directory.Header = DecodeHeader(header.data());
  if (directory.Header.Magic != pakMagic) {
    return pakInvalid;
  }
  // Still pakOk, with Entries empty: callers tell this from an empty directory by
  // DirectoryInsideFile.
  if (!directory.DirectoryInsideFile()) return pakOk;
  const std::int64_t count = directory.AnnouncedCount();
  // The directory is known to fit the file here, so a made-up length cannot ask for more entries
  // than the file has bytes for.
  if (!TPakFile::CheckMemory(count * static_cast<std::int64_t>(sizeof(TPakEntry))))
    return pakNoMemory;
  try {
    directory.Entries.reserve(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    return pakNoMemory;
  }
  const TPakError read =
      ForEachStoredChunk(stream, base + directory.Header.DirOffset, count,
                         [&directory](const unsigned char* entries, std::size_t n) {
                           for (std::size_t i = 0; i < n; ++i)
                             directory.Entries.push_back(DecodeEntry(entries + i * pakEntrySize));
                           return true;
                         });
  // Entries read before the failure are dropped, while Header and FileSize stay filled.
  if (read != pakOk) directory.Entries = {};
  return read;
}

TPakHeader PakFileHeader(TPakFile& pak, std::int64_t& fileSize) {
  TPakHeader header = pak.Header();
  fileSize = std::max<std::int64_t>(0, pak.ArchiveSize());
  if (pak.Modified()) {
    // DirectoryPlace is -1 when the size is unknown; the lower bound then keeps the offset behind
    // the header.
    const std::int64_t at =
        std::max<std::int64_t>(pak.DirectoryPlace(), static_cast<std::int64_t>(pakHeaderSize));
    header.DirOffset = static_cast<std::int32_t>(std::min<std::int64_t>(at, INT32_MAX));
    header.DirLength = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{pak.Index().Count()} * pakEntrySize, INT32_MAX));
    // A directory placed in a gap leaves the size alone. With 1000 bytes, 128 bytes of directory
    // at 400 keep it at 1000, and at 1000 make it 1128.
    fileSize = std::max(fileSize, std::int64_t{header.DirOffset} + header.DirLength);
  }
  return header;
}

TPakError PakFileDirectory(TPakFile& pak, TPakDirectory& directory) {
  directory = TPakDirectory{};
  directory.Header = PakFileHeader(pak, directory.FileSize);
  try {
    directory.Entries = pak.Index().Entries();
  } catch (const std::bad_alloc&) {
    return pakNoMemory;
  }
  return pakOk;
}

std::int64_t UnusedBytes(const TPakDirectory& directory) {
  return UnusedBytes(directory.Header, directory.Entries, directory.FileSize);
}

std::int64_t UnusedBytes(const TPakHeader& header, std::span<const TPakEntry> entries,
                         std::int64_t size) {
  // Takes the same members as TUnusedSweep::Add counts, so that entries it ignores cannot force a
  // sort.
  const auto held = [size](const TPakEntry& entry) {
    return entry.Position >= 0 && entry.Length > 0 && entry.Position < size;
  };
  TUnusedSweep sweep(header, size);
  if (InPositionOrder(entries, held)) {
    for (const TPakEntry& entry : entries) sweep.Add(entry.Position, entry.Length);
  } else {
    for (const std::int32_t i : PositionOrder(entries, held)) {
      const TPakEntry& entry = entries[static_cast<std::size_t>(i)];
      sweep.Add(entry.Position, entry.Length);
    }
  }
  return sweep.Unused();
}

std::int64_t UnusedBytes(const TPakHeader& header, std::vector<TStoredExtent> extents,
                         std::int64_t size) {
  // In the order of their positions, equal ones as given.
  std::stable_sort(
      extents.begin(), extents.end(),
      [](const TStoredExtent& a, const TStoredExtent& b) { return a.first < b.first; });
  TUnusedSweep sweep(header, size);
  for (const auto& [position, length] : extents) sweep.Add(position, length);
  return sweep.Unused();
}

// The header is counted at once; the directory, clipped to the file, waits until the sweep reaches
// its place.
TUnusedSweep::TUnusedSweep(const TPakHeader& header, std::int64_t fileSize) : size_(fileSize) {
  if (size_ > 0) Sweep(0, std::min<std::int64_t>(size_, pakHeaderSize), false);
  if (header.DirOffset >= 0 && header.DirLength > 0 && header.DirOffset < size_) {
    directoryFirst_ = header.DirOffset;
    directoryEnd_ =
        std::min<std::int64_t>(size_, std::int64_t{header.DirOffset} + header.DirLength);
    directoryLeft_ = true;
  }
}

bool TUnusedSweep::Add(std::int32_t position, std::int32_t length) {
  if (position < 0 || length <= 0 || position >= size_) return true;
  if (position < lastFirst_) return false;
  lastFirst_ = position;
  // Swept before the first member behind it: once reached_ has passed the directory, its bytes
  // would no longer count as covered.
  if (directoryLeft_ && directoryFirst_ < position) {
    Sweep(directoryFirst_, directoryEnd_, false);
    directoryLeft_ = false;
  }
  Sweep(position, std::min(size_, std::int64_t{position} + length), true);
  return true;
}

std::int64_t TUnusedSweep::Unused() {
  // Reached when no member starts behind the directory. Clearing the flag makes a second call
  // return the same count.
  if (directoryLeft_) {
    Sweep(directoryFirst_, directoryEnd_, false);
    directoryLeft_ = false;
  }
  return size_ - covered_ - padding_;
}

void TUnusedSweep::Sweep(std::int64_t first, std::int64_t end, bool member) {
  // Judged before reached_ moves, as the gap in front of the member runs from there to first.
  if (member && IsAlignmentPadding(first - reached_, first)) padding_ += first - reached_;
  if (end <= reached_) return;
  // Only bytes beyond reached_ are new: with reached_ at 100, a stretch from 80 to 150 adds 50,
  // and one from 120 to 140 after it adds nothing.
  covered_ += end - std::max(first, reached_);
  reached_ = end;
}
