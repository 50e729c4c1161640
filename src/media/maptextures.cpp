/*
 * Lists a map's textures as content items. ReadMapTextures reads the header, makes sure the
 * texture lump lies inside the map, then either builds references from the Quake II names or has
 * QuakeTextures walk the embedded miptex. Last, it checks the remaining lumps, which can change
 * the status but keeps the items.
 */
#include "media/maptextures.h"

#include <algorithm>

#include "media/bspmap.h"
#include "media/bytereader.h"

namespace {

constexpr std::uint32_t maxTextures = 1 << 16;

TContents Failure(TMediaStatus status, const char* kind) { return TContents{status, kind, {}, {}}; }

// The texture lump: a count, one offset a texture from the lump's start (-1
// for one the compiler left out), then the miptex.
TContents QuakeTextures(const TBspHeader& header, std::span<const std::uint8_t> map) {
  const char* kind = "Quake map";
  const std::span<const std::uint8_t> lump = BspLumpBytes(header, map, bspQuakeTexturesLump);
  TContents contents{TMediaStatus::Ok, kind, {}, {}};
  if (lump.empty()) return contents;
  TByteReader r(lump);
  const std::uint32_t count = r.U32();
  if (!r.Ok()) return Failure(TMediaStatus::Truncated, kind);
  // Checked before the loop, so each offset read from r below is sure to be there.
  if (count > maxTextures || std::uint64_t{count} * 4 > r.Remaining())
    return Failure(TMediaStatus::BadHeader, kind);
  const std::uint64_t lumpStart = header.Lumps[bspQuakeTexturesLump].Offset;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::int32_t offset = r.I32();
    if (offset < 0) continue;
    TByteReader mip(lump, static_cast<std::size_t>(offset));
    auto name = mip.Bytes(16);
    const std::uint32_t width = mip.U32(), height = mip.U32();
    // Also ensures that offset plus the 24 bytes just read fit in the lump, so the size computed
    // below cannot wrap. One bad texture fails the whole list.
    if (!mip.Ok()) return Failure(TMediaStatus::Truncated, kind);
    TContentItem item;
    item.Name.assign(name.begin(), std::find(name.begin(), name.end(), std::uint8_t{0}));
    item.Type = "miptex";
    item.Coding = TItemCoding::Miptex;
    // Offsets in the lump count from its start, while an item's count from the start of the map.
    item.Offset = lumpStart + static_cast<std::uint64_t>(offset);
    item.Size = lump.size() - static_cast<std::size_t>(offset);
    // Capped one above the limit, so a huge value fits an int and still shows as too large.
    item.Width = static_cast<int>(std::min<std::uint32_t>(width, maxPictureSide + 1));
    item.Height = static_cast<int>(std::min<std::uint32_t>(height, maxPictureSide + 1));
    contents.Items.push_back(std::move(item));
  }
  // A texture runs up to the next one in the lump, or to the lump's end.
  std::vector<std::uint64_t> starts;
  for (const TContentItem& item : contents.Items) starts.push_back(item.Offset);
  std::sort(starts.begin(), starts.end());
  for (TContentItem& item : contents.Items) {
    // upper_bound looks for a strictly greater start, so textures sharing an offset get the same
    // size instead of 0. With starts 100, 100 and 500 in a lump ending at 900, all three get 400.
    const auto next = std::upper_bound(starts.begin(), starts.end(), item.Offset);
    if (next != starts.end()) item.Size = *next - item.Offset;
  }
  return contents;
}

}  // namespace

TContents ReadMapTextures(std::span<const std::uint8_t> map) {
  const TBspHeader header = ReadBspHeader(map);
  const bool quake2 = header.Format == TBspFormat::Quake2;
  const char* kind = quake2 ? "Quake II map" : "Quake map";
  if (header.Status != TMediaStatus::Ok) return Failure(header.Status, kind);
  // Another lump past the end leaves the textures readable, and the map called truncated.
  const TBspLump& lump = header.Lumps[quake2 ? bspQuake2TexInfoLump : bspQuakeTexturesLump];
  // BspLumpBytes gives an empty span for a lump that is not inside, which would pass for a map
  // without textures, so this has to be caught first.
  if (std::uint64_t{lump.Offset} + lump.Length > map.size())
    return Failure(TMediaStatus::Truncated, kind);
  TContents contents{TMediaStatus::Ok, kind, {}, {}};
  if (quake2) {
    for (const std::string& name : BspQuake2TextureNames(header, map)) {
      TContentItem item;
      item.Name = "textures/" + name + ".wal";
      item.Type = "texture";
      item.Coding = TItemCoding::Reference;
      contents.Items.push_back(std::move(item));
    }
  } else {
    contents = QuakeTextures(header, map);
  }
  // A failure already found by QuakeTextures is kept.
  if (contents.Status == TMediaStatus::Ok) contents.Status = header.LumpsInside(map.size());
  return contents;
}
