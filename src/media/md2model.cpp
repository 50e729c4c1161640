/*
 * Checks a model's header and pulls the skin names out of the member. ReadMd2Skins goes through
 * ReadMd2Header first and touches the name table only when that returned Ok, so the skin count it
 * multiplies is already known to lie between 0 and maxCount.
 */
#include "media/md2model.h"

#include <algorithm>

#include "media/bytereader.h"

namespace {

constexpr std::size_t headerSize = 68;
constexpr std::size_t skinNameSize = 64;
// Counts beyond this are taken as a damaged header.
constexpr std::int32_t maxCount = 1 << 24;

}  // namespace

TMd2Header ReadMd2Header(std::span<const std::uint8_t> start) {
  TMd2Header header;
  if (start.size() < headerSize) {
    header.Status = TMediaStatus::Truncated;
    return header;
  }
  if (!std::equal(start.begin(), start.begin() + 4, "IDP2")) return header;
  TByteReader r(start, 4);
  header.Version = r.I32();
  header.SkinWidth = r.I32();
  header.SkinHeight = r.I32();
  header.FrameSize = r.I32();
  header.Skins = r.I32();
  header.Vertices = r.I32();
  header.TexCoords = r.I32();
  header.Triangles = r.I32();
  header.GlCommands = r.I32();
  header.Frames = r.I32();
  header.SkinsAt = r.U32();
  // One count out of range leaves Status at its BadHeader default, though the fields stay filled
  // in.
  for (const std::int32_t n :
       {header.SkinWidth, header.SkinHeight, header.Skins, header.Vertices, header.TexCoords,
        header.Triangles, header.GlCommands, header.Frames})
    if (n < 0 || n > maxCount) return header;
  header.Status = TMediaStatus::Ok;
  return header;
}

TMd2Skins ReadMd2Skins(std::span<const std::uint8_t> member) {
  const TMd2Header header = ReadMd2Header(member);
  TMd2Skins skins{header.Status, {}};
  if (header.Status != TMediaStatus::Ok) return skins;
  // Summed in 64 bits because SkinsAt alone can come close to the 32-bit limit. Two skins at
  // offset 68 end at 68 + 2 * 64 = 196.
  const std::uint64_t end =
      std::uint64_t{header.SkinsAt} + std::uint64_t(header.Skins) * skinNameSize;
  if (end > member.size()) {
    skins.Status = TMediaStatus::Truncated;
    return skins;
  }
  for (std::int32_t i = 0; i < header.Skins; ++i) {
    const auto* name = reinterpret_cast<const char*>(member.data()) + header.SkinsAt +
                       static_cast<std::size_t>(i) * skinNameSize;
    // A name without a zero byte takes all 64 bytes. Empty names are kept, so an index in Names is
    // the skin's number.
    skins.Names.emplace_back(name, std::find(name, name + skinNameSize, '\0'));
  }
  return skins;
}
