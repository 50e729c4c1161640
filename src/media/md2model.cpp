#include "media/md2model.h"

#include <algorithm>

#include "media/bytereader.h"

namespace {

constexpr std::size_t kHeaderSize = 68;
constexpr std::size_t kSkinNameSize = 64;
// Counts beyond this are taken as a damaged header.
constexpr std::int32_t kMaxCount = 1 << 24;

}  // namespace

Md2Header ReadMd2Header(std::span<const std::uint8_t> start) {
  Md2Header header;
  if (start.size() < kHeaderSize) {
    header.status = MediaStatus::truncated;
    return header;
  }
  if (!std::equal(start.begin(), start.begin() + 4, "IDP2")) return header;
  ByteReader r(start, 4);
  header.version = r.I32();
  header.skinWidth = r.I32();
  header.skinHeight = r.I32();
  header.frameSize = r.I32();
  header.skins = r.I32();
  header.vertices = r.I32();
  header.texCoords = r.I32();
  header.triangles = r.I32();
  header.glCommands = r.I32();
  header.frames = r.I32();
  header.skinsAt = r.U32();
  for (const std::int32_t n :
       {header.skinWidth, header.skinHeight, header.skins, header.vertices, header.texCoords,
        header.triangles, header.glCommands, header.frames})
    if (n < 0 || n > kMaxCount) return header;
  header.status = MediaStatus::ok;
  return header;
}

Md2Skins ReadMd2Skins(std::span<const std::uint8_t> member) {
  const Md2Header header = ReadMd2Header(member);
  Md2Skins skins{header.status, {}};
  if (header.status != MediaStatus::ok) return skins;
  const std::uint64_t end =
      std::uint64_t{header.skinsAt} + std::uint64_t(header.skins) * kSkinNameSize;
  if (end > member.size()) {
    skins.status = MediaStatus::truncated;
    return skins;
  }
  for (std::int32_t i = 0; i < header.skins; ++i) {
    const auto* name = reinterpret_cast<const char*>(member.data()) + header.skinsAt +
                       static_cast<std::size_t>(i) * kSkinNameSize;
    skins.names.emplace_back(name, std::find(name, name + kSkinNameSize, '\0'));
  }
  return skins;
}
