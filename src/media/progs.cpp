/*
 * Walks the string table of a compiled program once and notes where each non-empty string starts.
 * Nothing is copied, so the member's bytes must outlive the result.
 */
#include "media/progs.h"

#include <algorithm>

#include "media/bytereader.h"

namespace {

// The header: version, checksum, then (offset, count) of the statements,
// global definitions, field definitions, functions, strings and globals.
constexpr std::size_t stringTableAt = 40;

}  // namespace

TProgsStrings ReadProgsStrings(std::span<const std::uint8_t> member) {
  TProgsStrings result;
  TByteReader r(member);
  result.Version = r.I32();
  TByteReader table(member, stringTableAt);
  const std::uint32_t offset = table.U32(), size = table.U32();
  if (!r.Ok() || !table.Ok()) {
    result.Status = TMediaStatus::Truncated;
    return result;
  }
  if (result.Version != 6 && result.Version != 7) return result;
  // Two 32-bit values can wrap when added, so the sum is made in 64 bits.
  if (std::uint64_t{offset} + size > member.size()) {
    result.Status = TMediaStatus::Truncated;
    return result;
  }
  const auto* text = reinterpret_cast<const char*>(member.data() + offset);
  for (std::uint32_t at = 0; at < size;) {
    // A last string without a zero byte ends with the table. For the four bytes "\0ab\0", at goes
    // 0, 1, 4 and only "ab" at offset 1 is kept.
    const char* end = std::find(text + at, text + size, '\0');
    const auto length = static_cast<std::uint32_t>(end - (text + at));
    if (length > 0) result.Strings.push_back(TProgsString{at, std::string_view(text + at, length)});
    at += length + 1;
  }
  result.Status = TMediaStatus::Ok;
  return result;
}
