#include "media/bspmap.h"

#include <algorithm>
#include <unordered_set>

#include "media/bytereader.h"

namespace {

constexpr int kQuakeLumps = 15;
constexpr int kQuake2Lumps = 19;

// Quake II's texture info record: two texture axes (8 floats), flags, value,
// the 32-byte texture name, the next frame of an animation.
constexpr std::size_t kTexInfoSize = 76;
constexpr std::size_t kTexInfoNameAt = 40;
constexpr std::size_t kTexInfoNameSize = 32;

bool Magic(std::span<const std::uint8_t> bytes, std::string_view magic) {
  return bytes.size() >= 4 &&
         std::equal(magic.begin(), magic.end(), bytes.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// A fixed-size name field up to its first NUL.
std::string_view FieldText(std::span<const std::uint8_t> field) {
  const auto* text = reinterpret_cast<const char*>(field.data());
  return std::string_view(text, std::find(text, text + field.size(), '\0') - text);
}

}  // namespace

MediaStatus BspHeader::LumpsInside(std::uint64_t memberSize) const {
  for (const BspLump& lump : lumps)
    if (std::uint64_t{lump.offset} + lump.length > memberSize) return MediaStatus::truncated;
  return MediaStatus::ok;
}

BspHeader ReadBspHeader(std::span<const std::uint8_t> start) {
  BspHeader header;
  ByteReader r(start);
  if (Magic(start, "IBSP")) {
    header.format = BspFormat::quake2;
    r.Skip(4);
    header.version = r.I32();
  } else if (Magic(start, "BSP2") || Magic(start, "2PSB")) {
    header.format = BspFormat::bsp2;
    r.Skip(4);
  } else {
    header.version = r.I32();
  }
  if (!r.Ok()) {
    header.status = MediaStatus::truncated;
    return header;
  }
  const bool known = header.format == BspFormat::quake2 ? header.version == 38
                     : header.format == BspFormat::bsp2
                         ? true
                         : header.version == 29 || header.version == 30;
  if (!known) return header;
  const int count = header.format == BspFormat::quake2 ? kQuake2Lumps : kQuakeLumps;
  header.lumps.resize(static_cast<std::size_t>(count));
  for (BspLump& lump : header.lumps) {
    lump.offset = r.U32();
    lump.length = r.U32();
  }
  header.status = r.Ok() ? MediaStatus::ok : MediaStatus::truncated;
  return header;
}

std::span<const std::uint8_t> BspLumpBytes(const BspHeader& header,
                                           std::span<const std::uint8_t> member, int lump) {
  if (header.status != MediaStatus::ok || lump < 0 ||
      static_cast<std::size_t>(lump) >= header.lumps.size())
    return {};
  const BspLump& place = header.lumps[static_cast<std::size_t>(lump)];
  if (std::uint64_t{place.offset} + place.length > member.size()) return {};
  return member.subspan(place.offset, place.length);
}

std::string_view BspEntityText(const BspHeader& header, std::span<const std::uint8_t> member) {
  return FieldText(BspLumpBytes(header, member, kBspEntitiesLump));
}

std::vector<std::string> BspQuake2TextureNames(const BspHeader& header,
                                               std::span<const std::uint8_t> member) {
  std::vector<std::string> names;
  if (header.format != BspFormat::quake2) return names;
  const auto lump = BspLumpBytes(header, member, kBspQuake2TexInfoLump);
  std::unordered_set<std::string_view> seen;
  for (std::size_t at = 0; at + kTexInfoSize <= lump.size(); at += kTexInfoSize) {
    const std::string_view name = FieldText(lump.subspan(at + kTexInfoNameAt, kTexInfoNameSize));
    if (!name.empty() && seen.insert(name).second) names.emplace_back(name);
  }
  return names;
}
