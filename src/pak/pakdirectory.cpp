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

using TRange = std::pair<std::int64_t, std::int64_t>;  // [first, end)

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

TPakDirectory PakFileDirectory(TPakFile& pak) {
  TPakDirectory directory;
  directory.Header = pak.Header();
  directory.FileSize = std::max<std::int64_t>(0, pak.ArchiveSize());
  const TPakIndex& index = pak.Index();
  directory.Entries.reserve(static_cast<std::size_t>(index.Count()));
  for (int i = 0; i < index.Count(); ++i) directory.Entries.push_back(index.At(i));
  if (pak.Modified()) {
    const std::int64_t at =
        std::max<std::int64_t>(pak.DirectoryPlace(), static_cast<std::int64_t>(pakHeaderSize));
    directory.Header.DirOffset = static_cast<std::int32_t>(std::min<std::int64_t>(at, INT32_MAX));
    directory.Header.DirLength = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{index.Count()} * pakEntrySize, INT32_MAX));
    directory.FileSize = std::max(directory.FileSize, std::int64_t{directory.Header.DirOffset} +
                                                          directory.Header.DirLength);
  }
  return directory;
}

std::int64_t UnusedBytes(const TPakDirectory& directory) {
  const std::int64_t size = directory.FileSize;
  std::vector<TRange> used;
  used.reserve(directory.Entries.size() + 2);
  const auto hold = [&](std::int64_t first, std::int64_t length) {
    if (first < 0 || length <= 0 || first >= size) return;
    used.emplace_back(first, std::min(size, first + length));
  };
  hold(0, static_cast<std::int64_t>(pakHeaderSize));
  hold(directory.Header.DirOffset, directory.Header.DirLength);
  for (const TPakEntry& entry : directory.Entries) hold(entry.Position, entry.Length);
  std::sort(used.begin(), used.end());
  std::int64_t covered = 0;
  std::int64_t reached = 0;
  for (const auto& [first, end] : used) {
    if (end <= reached) continue;
    covered += end - std::max(first, reached);
    reached = end;
  }
  std::vector<TPakExtent> members;
  members.reserve(directory.Entries.size());
  for (const TPakEntry& entry : directory.Entries)
    if (entry.Position >= 0 && entry.Length > 0 && entry.Position < size)
      members.push_back({entry.Position, entry.Length});
  return size - covered -
         AlignmentPadding(members, {{0, static_cast<std::int64_t>(pakHeaderSize)},
                                    {directory.Header.DirOffset, directory.Header.DirLength}});
}
