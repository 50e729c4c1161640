#include "pak/pakdirectory.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <utility>

#include "pak/pakerror.h"
#include "pak/pakfile.h"

namespace {

// Entries move from the stream in chunks of this many.
constexpr std::int64_t entriesPerChunk = 1024;

}  // namespace

std::int64_t TPakDirectory::AnnouncedCount() const {
  return Header.DirLength < 0 ? 0 : Header.DirLength / static_cast<std::int64_t>(pakEntrySize);
}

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
  if (!directory.DirectoryInsideFile()) return pakOk;
  const std::int64_t count = directory.AnnouncedCount();
  if (!TPakFile::CheckMemory(count * static_cast<std::int64_t>(sizeof(TPakEntry))))
    return pakNoMemory;
  try {
    directory.Entries.reserve(static_cast<std::size_t>(count));
    std::vector<unsigned char> chunk(static_cast<std::size_t>(std::min(count, entriesPerChunk)) *
                                     pakEntrySize);
    stream.Seek(base + directory.Header.DirOffset);
    for (std::int64_t left = count; left > 0;) {
      const std::int64_t n = std::min(left, entriesPerChunk);
      stream.Read(chunk.data(), static_cast<std::uint32_t>(n) * pakEntrySize);
      if (stream.Status != stOk) {
        directory.Entries.clear();
        return pakReadError;
      }
      for (std::int64_t i = 0; i < n; ++i)
        directory.Entries.push_back(DecodeEntry(chunk.data() + i * pakEntrySize));
      left -= n;
    }
  } catch (const std::bad_alloc&) {
    directory.Entries = {};
    return pakNoMemory;
  }
  return pakOk;
}

TPakHeader PakFileHeader(TPakFile& pak, std::int64_t& fileSize) {
  TPakHeader header = pak.Header();
  fileSize = std::max<std::int64_t>(0, pak.ArchiveSize());
  if (pak.Modified()) {
    const std::int64_t at =
        std::max<std::int64_t>(pak.DirectoryPlace(), static_cast<std::int64_t>(pakHeaderSize));
    header.DirOffset = static_cast<std::int32_t>(std::min<std::int64_t>(at, INT32_MAX));
    header.DirLength = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{pak.Index().Count()} * pakEntrySize, INT32_MAX));
    fileSize = std::max(fileSize, std::int64_t{header.DirOffset} + header.DirLength);
  }
  return header;
}

TPakDirectory PakFileDirectory(TPakFile& pak) {
  TPakDirectory directory;
  directory.Header = PakFileHeader(pak, directory.FileSize);
  directory.Entries = pak.Index().Entries();
  return directory;
}

std::int64_t UnusedBytes(const TPakDirectory& directory) {
  return UnusedBytes(directory.Header, directory.Entries, directory.FileSize);
}

std::int64_t UnusedBytes(const TPakHeader& header, const std::vector<TPakEntry>& entries,
                         std::int64_t size) {
  // One sweep over what is held, in the order of positions: the bytes it
  // covers, and the padding in front of members.
  struct THeld {
    std::int64_t First;
    std::int64_t End;
    bool Member;
    bool operator<(const THeld& other) const { return First < other.First; }
  };
  std::vector<THeld> held;
  held.reserve(entries.size() + 2);
  const auto hold = [&](std::int64_t first, std::int64_t length, bool member) {
    if (first < 0 || length <= 0 || first >= size) return;
    held.push_back({first, std::min(size, first + length), member});
  };
  hold(0, static_cast<std::int64_t>(pakHeaderSize), false);
  for (const TPakEntry& entry : entries) hold(entry.Position, entry.Length, true);
  // The directory goes in where its position puts it, so that members in
  // order stay in order and need no sort.
  if (header.DirOffset >= 0 && header.DirLength > 0 && header.DirOffset < size) {
    const THeld placed{
        header.DirOffset,
        std::min<std::int64_t>(size, std::int64_t{header.DirOffset} + header.DirLength), false};
    if (std::is_sorted(held.begin(), held.end()))
      held.insert(std::upper_bound(held.begin(), held.end(), placed), placed);
    else
      held.push_back(placed);
  }
  if (!std::is_sorted(held.begin(), held.end())) std::sort(held.begin(), held.end());
  std::int64_t covered = 0;
  std::int64_t padding = 0;
  std::int64_t reached = 0;
  for (const THeld& range : held) {
    if (range.Member && IsAlignmentPadding(range.First - reached, range.First))
      padding += range.First - reached;
    if (range.End <= reached) continue;
    covered += range.End - std::max(range.First, reached);
    reached = range.End;
  }
  return size - covered - padding;
}
