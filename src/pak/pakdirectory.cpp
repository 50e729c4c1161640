#include "pak/pakdirectory.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <utility>

#include "pak/pakerror.h"
#include "pak/pakfile.h"
#include "pak/pakspace.h"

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

namespace {

// The bytes that ranges cover, each once, and the alignment padding in front
// of members, from ranges taken in the order of their first bytes.
class TCoverSweep {
 public:
  void Take(std::int64_t first, std::int64_t end, bool member) {
    if (member && IsAlignmentPadding(first - reached_, first)) padding_ += first - reached_;
    if (end <= reached_) return;
    covered_ += end - std::max(first, reached_);
    reached_ = end;
  }
  std::int64_t Covered() const { return covered_; }
  std::int64_t Padding() const { return padding_; }

 private:
  std::int64_t covered_ = 0;
  std::int64_t padding_ = 0;
  std::int64_t reached_ = 0;
};

}  // namespace

std::int64_t UnusedBytes(const TPakDirectory& directory) {
  return UnusedBytes(directory.Header, directory.Entries, directory.FileSize);
}

std::int64_t UnusedBytes(const TPakHeader& header, std::span<const TPakEntry> entries,
                         std::int64_t size) {
  // One sweep over what is held, in the order of positions: the header, the
  // members clipped to the file, and the directory where its position puts it
  // (behind members that start where it starts).
  const auto held = [size](const TPakEntry& entry) {
    return entry.Position >= 0 && entry.Length > 0 && entry.Position < size;
  };
  TCoverSweep sweep;
  sweep.Take(0, std::min<std::int64_t>(size, pakHeaderSize), false);
  const std::int64_t directoryFirst = header.DirOffset;
  bool directoryLeft = header.DirOffset >= 0 && header.DirLength > 0 && header.DirOffset < size;
  const auto takeDirectory = [&] {
    sweep.Take(directoryFirst, std::min<std::int64_t>(size, directoryFirst + header.DirLength),
               false);
    directoryLeft = false;
  };
  const auto take = [&](const TPakEntry& entry) {
    if (directoryLeft && entry.Position > directoryFirst) takeDirectory();
    sweep.Take(entry.Position,
               std::min<std::int64_t>(size, std::int64_t{entry.Position} + entry.Length), true);
  };
  if (InPositionOrder(entries, held)) {
    for (const TPakEntry& entry : entries)
      if (held(entry)) take(entry);
  } else {
    for (const std::int32_t i : PositionOrder(entries, held))
      take(entries[static_cast<std::size_t>(i)]);
  }
  if (directoryLeft) takeDirectory();
  return size - sweep.Covered() - sweep.Padding();
}
