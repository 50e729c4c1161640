#include "media/progs.h"

#include <algorithm>

#include "media/bytereader.h"

namespace {

// The header: version, checksum, then (offset, count) of the statements,
// global definitions, field definitions, functions, strings and globals.
constexpr std::size_t kStringTableAt = 40;

}  // namespace

ProgsStrings ReadProgsStrings(std::span<const std::uint8_t> member) {
  ProgsStrings result;
  ByteReader r(member);
  result.version = r.I32();
  ByteReader table(member, kStringTableAt);
  const std::uint32_t offset = table.U32(), size = table.U32();
  if (!r.Ok() || !table.Ok()) {
    result.status = MediaStatus::truncated;
    return result;
  }
  if (result.version != 6 && result.version != 7) return result;
  if (std::uint64_t{offset} + size > member.size()) {
    result.status = MediaStatus::truncated;
    return result;
  }
  const auto* text = reinterpret_cast<const char*>(member.data() + offset);
  for (std::uint32_t at = 0; at < size;) {
    const char* end = std::find(text + at, text + size, '\0');
    const auto length = static_cast<std::uint32_t>(end - (text + at));
    if (length > 0) result.strings.push_back(ProgsString{at, std::string_view(text + at, length)});
    at += length + 1;
  }
  result.status = MediaStatus::ok;
  return result;
}
