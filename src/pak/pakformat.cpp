/*
 * Converts PAK headers and entries to and from their stored bytes and checks the numbers they
 * hold. Integers pass through PutInt32 and GetInt32, so the layout does not depend on the host's
 * byte order. Decoding rejects nothing; StoredEntryCount and MemberWithin judge the decoded values
 * against the archive's size.
 */
#include "pak/pakformat.h"

#include <algorithm>
#include <cstring>

namespace {

void PutInt32(unsigned char* bytes, std::int32_t value) {
  // Shifted as unsigned, so a negative value has defined bytes: -2 is stored as FE FF FF FF.
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
}

std::int32_t GetInt32(const unsigned char* bytes) {
  std::uint32_t bits = 0;
  // Widened before the shift, because a byte of 0x80 or more moved up by 24 would not fit a signed
  // int.
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

}  // namespace

void EncodeHeader(const TPakHeader& header, unsigned char* bytes) {
  std::memcpy(bytes + pakMagicOffset, header.Magic.data(), header.Magic.size());
  PutInt32(bytes + pakDirOffsetOffset, header.DirOffset);
  PutInt32(bytes + pakDirLengthOffset, header.DirLength);
}

std::int64_t StoredEntryCount(const TPakHeader& header, std::int64_t size) {
  if (header.Magic != pakMagic || header.DirOffset < 0 || header.DirLength < 0) return -1;
  const std::int64_t count = header.DirLength / static_cast<std::int64_t>(pakEntrySize);
  // Only whole entries count towards the end: DirOffset 12 and DirLength 130 give 2 entries ending
  // at 140.
  const std::int64_t end =
      std::int64_t{header.DirOffset} + count * static_cast<std::int64_t>(pakEntrySize);
  return header.DirOffset > size || end > size ? -1 : count;
}

TPakHeader DecodeHeader(const unsigned char* bytes) {
  TPakHeader header;
  std::memcpy(header.Magic.data(), bytes + pakMagicOffset, header.Magic.size());
  header.DirOffset = GetInt32(bytes + pakDirOffsetOffset);
  header.DirLength = GetInt32(bytes + pakDirLengthOffset);
  return header;
}

void EncodeEntry(const TPakEntry& entry, unsigned char* bytes) {
  std::memcpy(bytes + pakEntryNameOffset, entry.Name.data(), pakNameSize);
  PutInt32(bytes + pakEntryPositionOffset, entry.Position);
  PutInt32(bytes + pakEntryLengthOffset, entry.Length);
}

TPakEntry DecodeEntry(const unsigned char* bytes) {
  TPakEntry entry;
  std::memcpy(entry.Name.data(), bytes + pakEntryNameOffset, pakNameSize);
  entry.Position = GetInt32(bytes + pakEntryPositionOffset);
  entry.Length = GetInt32(bytes + pakEntryLengthOffset);
  return entry;
}

bool MemberWithin(const TPakEntry& entry, std::int64_t size) {
  if (entry.Length == 0) return true;
  // The sum is taken in 64 bits, so Position 2147483647 with Length 1 cannot wrap to a negative
  // end.
  return entry.Length > 0 && entry.Position >= 0 &&
         std::int64_t{entry.Position} + entry.Length <= size;
}

TPakName DosToPakName(std::string_view text) {
  // Zeroed first, so equal short texts give fields equal in all 56 bytes.
  TPakName name{};
  const std::size_t count = std::min(text.size(), pakNameSize);
  for (std::size_t i = 0; i < count; ++i) name[i] = text[i] == '\\' ? '/' : text[i];
  return name;
}

std::string PakToDosName(const TPakName& name) { return std::string(PakNameView(name)); }

std::string_view PakNameView(const TPakName& name) {
  // Bounded by the field's size, since a full name has no NUL. The view must not outlive name.
  return {name.data(), ::strnlen(name.data(), name.size())};
}
