/*
 * Lists the pictures of a sprite as content items without decoding them. ReadSprFrames looks at
 * the magic: IDS2 goes to Quake2Frames, which yields references by name, and IDSP is walked
 * picture by picture into items that point at the index data in the member. There is no table of
 * offsets, so where a picture starts follows from the sizes of those before it. A sprite cut among
 * its frames keeps the ones read before the cut.
 */
#include "media/sprite.h"

#include <algorithm>
#include <cstring>

#include "media/bytereader.h"
#include "media/quakeimage.h"

namespace {

constexpr std::size_t sprHeaderSize = 36;
constexpr std::size_t spr2FrameSize = 80;  // size, origin, then a 64-byte name
constexpr std::int32_t maxFrames = 1 << 14;

TContents Failure(TMediaStatus status, const char* kind) { return TContents{status, kind, {}, {}}; }

TContents Quake2Frames(std::span<const std::uint8_t> sprite) {
  const char* kind = "Quake II sprite";
  TByteReader r(sprite, 8);
  const std::uint32_t frames = r.U32();
  if (!r.Ok()) return Failure(TMediaStatus::Truncated, kind);
  // The count is read as unsigned, so a negative number in the member becomes a huge one and is
  // refused here too.
  if (frames > static_cast<std::uint32_t>(maxFrames)) return Failure(TMediaStatus::BadHeader, kind);
  TContents contents{TMediaStatus::Ok, kind, {}, {}};
  for (std::uint32_t i = 0; i < frames; ++i) {
    const std::int32_t width = r.I32(), height = r.I32();
    r.Skip(8);  // origin
    auto name = r.Bytes(spr2FrameSize - 16);
    if (!r.Ok()) {
      contents.Status = TMediaStatus::Truncated;
      break;
    }
    TContentItem item;
    item.Name.assign(name.begin(), std::find(name.begin(), name.end(), std::uint8_t{0}));
    item.Type = "frame";
    item.Coding = TItemCoding::Reference;
    // A negative side becomes 0 and an oversized one maxPictureSide + 1, which still shows that it
    // is past the limit.
    item.Width = std::clamp(width, 0, maxPictureSide + 1);
    item.Height = std::clamp(height, 0, maxPictureSide + 1);
    if (!item.Name.empty()) contents.Items.push_back(std::move(item));
  }
  return contents;
}

}  // namespace

TContents ReadSprFrames(std::span<const std::uint8_t> sprite) {
  if (sprite.size() >= 4 && std::memcmp(sprite.data(), "IDS2", 4) == 0) return Quake2Frames(sprite);
  const char* kind = "Quake sprite";
  if (sprite.size() < sprHeaderSize) return Failure(TMediaStatus::Truncated, kind);
  if (std::memcmp(sprite.data(), "IDSP", 4) != 0) return Failure(TMediaStatus::BadHeader, kind);
  TByteReader header(sprite, 4);
  if (header.I32() != 1) return Failure(TMediaStatus::Unsupported, kind);
  header.Skip(16);  // type, radius, the largest frame's width and height
  const std::int32_t frames = header.I32();
  if (frames < 0 || frames > maxFrames) return Failure(TMediaStatus::BadHeader, kind);

  TContents contents{TMediaStatus::Ok, kind, {}, {}};
  TByteReader r(sprite, sprHeaderSize);
  // One picture: its origin and size, then its indices.
  auto add = [&](std::string name) {
    r.Skip(8);
    const std::int32_t width = r.I32(), height = r.I32();
    if (!r.Ok()) return;
    if (!PictureSizeAllowed(width, height)) {
      contents.Status = TMediaStatus::TooLarge;
      r.Skip(sprite.size());  // fails the reader: nothing after it can be found
      return;
    }
    const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
    // The reader now stands at the first index; for a sprite that starts with a single picture
    // that is 36 + 4 + 16 = 56.
    TContentItem item{std::move(name), "frame", TItemCoding::Indices, r.Pos(), pixels,
                      width,           height,  quakeTransparentIndex};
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
    // Failure returns no items, so the pictures found before a bad group are dropped too.
    if (count < 1 || count > maxFrames) return Failure(TMediaStatus::BadHeader, kind);
    r.Skip(static_cast<std::size_t>(count) * 4);  // the pictures' intervals
    for (std::int32_t j = 0; j < count && r.Ok(); ++j)
      add("frame" + std::to_string(i) + "." + std::to_string(j));
  }
  // An oversized picture has failed the reader as well, so its TooLarge must not be overwritten.
  if (!r.Ok() && contents.Status == TMediaStatus::Ok) contents.Status = TMediaStatus::Truncated;
  return contents;
}
