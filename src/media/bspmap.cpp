/*
 * Reads a compiled map's header into a table of lumps and cuts single lumps out of the whole
 * member. ReadBspHeader comes first; the functions that take a header go through BspLumpBytes,
 * which yields nothing unless the header's Status is Ok. Returned spans and text views point into
 * the member's bytes, while the Quake II texture names are copies.
 */
#include "media/bspmap.h"

#include <algorithm>
#include <unordered_set>

#include "media/bytereader.h"

namespace {

constexpr int quakeLumps = 15;
constexpr int quake2Lumps = 19;

// Quake II's texture info record: two texture axes (8 floats), flags, value,
// the 32-byte texture name, the next frame of an animation.
constexpr std::size_t texInfoSize = 76;
constexpr std::size_t texInfoNameAt = 40;
constexpr std::size_t texInfoNameSize = 32;

bool Magic(std::span<const std::uint8_t> bytes, std::string_view magic) {
  return bytes.size() >= 4 &&
         std::equal(magic.begin(), magic.end(), bytes.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// A fixed-size name field up to its first NUL.
std::string_view FieldText(std::span<const std::uint8_t> field) {
  // A field without a NUL is taken whole, and an empty one gives empty text.
  const auto* text = reinterpret_cast<const char*>(field.data());
  return std::string_view(text, std::find(text, text + field.size(), '\0') - text);
}

}  // namespace

TMediaStatus TBspHeader::LumpsInside(std::uint64_t memberSize) const {
  // Summed in 64 bits, because the 32-bit sum could wrap: offset 0xFFFFFFF0 with length 0x20 would
  // come out as 0x10 and seem to be inside.
  for (const TBspLump& lump : Lumps)
    if (std::uint64_t{lump.Offset} + lump.Length > memberSize) return TMediaStatus::Truncated;
  return TMediaStatus::Ok;
}

TBspHeader ReadBspHeader(std::span<const std::uint8_t> start) {
  TBspHeader header;
  TByteReader r(start);
  if (Magic(start, "IBSP")) {
    header.Format = TBspFormat::Quake2;
    r.Skip(4);
    header.Version = r.I32();
  } else if (Magic(start, "BSP2") || Magic(start, "2PSB")) {
    header.Format = TBspFormat::Bsp2;
    r.Skip(4);
  } else {
    // Without a magic the first four bytes are the version itself. A start shorter than four bytes
    // also lands here and fails the read.
    header.Version = r.I32();
  }
  if (!r.Ok()) {
    header.Status = TMediaStatus::Truncated;
    return header;
  }
  const bool known = header.Format == TBspFormat::Quake2 ? header.Version == 38
                     : header.Format == TBspFormat::Bsp2
                         ? true
                         : header.Version == 29 || header.Version == 30;
  // Status is still BadHeader here and Lumps is empty.
  if (!known) return header;
  const int count = header.Format == TBspFormat::Quake2 ? quake2Lumps : quakeLumps;
  // The table needs 124 bytes from the member's start for Quake and BSP2 (4 + 15 x 8) and 160 for
  // Quake II (8 + 19 x 8). When fewer are given, the entries that could not be read hold zeros and
  // Status is Truncated.
  header.Lumps.resize(static_cast<std::size_t>(count));
  for (TBspLump& lump : header.Lumps) {
    lump.Offset = r.U32();
    lump.Length = r.U32();
  }
  header.Status = r.Ok() ? TMediaStatus::Ok : TMediaStatus::Truncated;
  return header;
}

std::span<const std::uint8_t> BspLumpBytes(const TBspHeader& header,
                                           std::span<const std::uint8_t> member, int lump) {
  if (header.Status != TMediaStatus::Ok || lump < 0 ||
      static_cast<std::size_t>(lump) >= header.Lumps.size())
    return {};
  const TBspLump& place = header.Lumps[static_cast<std::size_t>(lump)];
  if (std::uint64_t{place.Offset} + place.Length > member.size()) return {};
  return member.subspan(place.Offset, place.Length);
}

std::string_view BspEntityText(const TBspHeader& header, std::span<const std::uint8_t> member) {
  return FieldText(BspLumpBytes(header, member, bspEntitiesLump));
}

std::vector<std::string> BspQuake2TextureNames(const TBspHeader& header,
                                               std::span<const std::uint8_t> member) {
  std::vector<std::string> names;
  if (header.Format != TBspFormat::Quake2) return names;
  const auto lump = BspLumpBytes(header, member, bspQuake2TexInfoLump);
  std::unordered_set<std::string_view> seen;
  // Only whole records are read: a lump of 160 bytes gives those at 0 and 76, and the last 8 bytes
  // are ignored. The views in seen point into member, so they stay valid throughout the loop.
  for (std::size_t at = 0; at + texInfoSize <= lump.size(); at += texInfoSize) {
    const std::string_view name = FieldText(lump.subspan(at + texInfoNameAt, texInfoNameSize));
    if (!name.empty() && seen.insert(name).second) names.emplace_back(name);
  }
  return names;
}
