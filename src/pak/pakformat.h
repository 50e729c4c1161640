// The PAK format on disk: a 12-byte header, the members' bytes, and a directory
// of 64-byte entries. Integers are signed 32-bit little-endian; every offset is
// counted from the first byte of the header.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr std::size_t pakHeaderSize = 12;
constexpr std::size_t pakMagicOffset = 0;
constexpr std::size_t pakDirOffsetOffset = 4;
constexpr std::size_t pakDirLengthOffset = 8;

constexpr std::size_t pakEntrySize = 64;
constexpr std::size_t pakNameSize = 56;
constexpr std::size_t pakEntryNameOffset = 0;
constexpr std::size_t pakEntryPositionOffset = 56;
constexpr std::size_t pakEntryLengthOffset = 60;

inline constexpr std::array<char, 4> pakMagic{'P', 'A', 'C', 'K'};

// A member name: its characters, then NUL bytes; 56 characters fill it without a
// NUL. Two names are the same only when all 56 bytes are equal.
using TPakName = std::array<char, pakNameSize>;

struct TPakHeader {
  std::array<char, 4> Magic = pakMagic;
  std::int32_t DirOffset = static_cast<std::int32_t>(pakHeaderSize);
  std::int32_t DirLength = 0;
};

struct TPakEntry {
  TPakName Name{};
  std::int32_t Position = 0;
  std::int32_t Length = 0;
};
static_assert(sizeof(TPakEntry) == pakEntrySize, "an entry is held as compactly as it is stored");

// Conversions between the records and their bytes on disk (pakHeaderSize or
// pakEntrySize bytes at the pointer).
void EncodeHeader(const TPakHeader& header, unsigned char* bytes);
// The entries the header's directory holds (DirLength / 64, a remainder
// ignored), or -1 when the header is no PAK header or its directory does not
// lie inside an archive of size bytes.
std::int64_t StoredEntryCount(const TPakHeader& header, std::int64_t size);
TPakHeader DecodeHeader(const unsigned char* bytes);
void EncodeEntry(const TPakEntry& entry, unsigned char* bytes);
TPakEntry DecodeEntry(const unsigned char* bytes);

// Whether the member's bytes lie inside an archive of size bytes; a member of
// no bytes has none outside it, wherever it points.
bool MemberWithin(const TPakEntry& entry, std::int64_t size);

// The name field for a text: its first 56 characters, each '\' stored as '/'.
TPakName DosToPakName(std::string_view text);
// The text of a name field, up to its first NUL: the stored bytes, since the
// host's separator is '/' too; a stored '\' stays.
std::string PakToDosName(const TPakName& name);
// The same bytes in place, as a view of the field.
std::string_view PakNameView(const TPakName& name);
