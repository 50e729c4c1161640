#include "media/sprite.h"

#include <algorithm>
#include <cstring>

#include "media/bytereader.h"
#include "media/quakeimage.h"

namespace {

constexpr std::size_t kSprHeaderSize = 36;
constexpr std::size_t kSpr2FrameSize = 80;  // size, origin, then a 64-byte name
constexpr std::int32_t kMaxFrames = 1 << 14;

TContents Failure(MediaStatus status, const char* kind) { return TContents{status, kind, {}, {}}; }

TContents Quake2Frames(std::span<const std::uint8_t> sprite) {
  const char* kind = "Quake II sprite";
  ByteReader r(sprite, 8);
  const std::uint32_t frames = r.U32();
  if (!r.Ok()) return Failure(MediaStatus::truncated, kind);
  if (frames > static_cast<std::uint32_t>(kMaxFrames)) return Failure(MediaStatus::badHeader, kind);
  TContents contents{MediaStatus::ok, kind, {}, {}};
  for (std::uint32_t i = 0; i < frames; ++i) {
    const std::int32_t width = r.I32(), height = r.I32();
    r.Skip(8);  // origin
    auto name = r.Bytes(kSpr2FrameSize - 16);
    if (!r.Ok()) {
      contents.Status = MediaStatus::truncated;
      break;
    }
    TContentItem item;
    item.Name.assign(name.begin(), std::find(name.begin(), name.end(), std::uint8_t{0}));
    item.Type = "frame";
    item.Coding = ItemCoding::reference;
    item.Width = std::clamp(width, 0, kMaxPictureSide + 1);
    item.Height = std::clamp(height, 0, kMaxPictureSide + 1);
    if (!item.Name.empty()) contents.Items.push_back(std::move(item));
  }
  return contents;
}

}  // namespace

TContents ReadSprFrames(std::span<const std::uint8_t> sprite) {
  if (sprite.size() >= 4 && std::memcmp(sprite.data(), "IDS2", 4) == 0) return Quake2Frames(sprite);
  const char* kind = "Quake sprite";
  if (sprite.size() < kSprHeaderSize) return Failure(MediaStatus::truncated, kind);
  if (std::memcmp(sprite.data(), "IDSP", 4) != 0) return Failure(MediaStatus::badHeader, kind);
  ByteReader header(sprite, 4);
  if (header.I32() != 1) return Failure(MediaStatus::unsupported, kind);
  header.Skip(16);  // type, radius, the largest frame's width and height
  const std::int32_t frames = header.I32();
  if (frames < 0 || frames > kMaxFrames) return Failure(MediaStatus::badHeader, kind);

  TContents contents{MediaStatus::ok, kind, {}, {}};
  ByteReader r(sprite, kSprHeaderSize);
  // One picture: its origin and size, then its indices.
  auto add = [&](std::string name) {
    r.Skip(8);
    const std::int32_t width = r.I32(), height = r.I32();
    if (!r.Ok()) return;
    if (!PictureSizeAllowed(width, height)) {
      contents.Status = MediaStatus::tooLarge;
      r.Skip(sprite.size());  // fails the reader: nothing after it can be found
      return;
    }
    const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
    TContentItem item{std::move(name), "frame", ItemCoding::indices,   r.Pos(), pixels,
                      width,           height,  kQuakeTransparentIndex};
    r.Skip(static_cast<std::size_t>(pixels));
    if (r.Ok()) contents.Items.push_back(std::move(item));
  };
  for (std::int32_t i = 0; i < frames && r.Ok(); ++i) {
    const std::int32_t group = r.I32();
    if (group == 0) {
      add("frame" + std::to_string(i));
      continue;
    }
    const std::int32_t count = r.I32();
    if (count < 1 || count > kMaxFrames) return Failure(MediaStatus::badHeader, kind);
    r.Skip(static_cast<std::size_t>(count) * 4);  // the pictures' intervals
    for (std::int32_t j = 0; j < count && r.Ok(); ++j)
      add("frame" + std::to_string(i) + "." + std::to_string(j));
  }
  if (!r.Ok() && contents.Status == MediaStatus::ok) contents.Status = MediaStatus::truncated;
  return contents;
}
