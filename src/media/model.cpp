/*
 * Lists a model's skins as contents items. For .mdl it walks the skin records after the header and
 * notes each picture's offset and size without copying pixels; for .md2 it turns the names from
 * ReadMd2Skins into references.
 */
#include "media/model.h"

#include <algorithm>
#include <cstring>

#include "media/bytereader.h"
#include "media/md2model.h"

namespace {

constexpr std::size_t mdlHeaderSize = 84;
constexpr std::int32_t maxSkins = 1 << 12;

TContents Failure(TMediaStatus status, const char* kind) { return TContents{status, kind, {}, {}}; }

}  // namespace

TContents ReadMdlSkins(std::span<const std::uint8_t> model) {
  const char* kind = "Quake model";
  if (model.size() < mdlHeaderSize) return Failure(TMediaStatus::Truncated, kind);
  if (std::memcmp(model.data(), "IDPO", 4) != 0) return Failure(TMediaStatus::BadHeader, kind);
  TByteReader r(model, 48);  // after the magic, version, scale, origin, radius and eye
  const std::int32_t skins = r.I32(), width = r.I32(), height = r.I32();
  if (skins < 0 || skins > maxSkins) return Failure(TMediaStatus::BadHeader, kind);
  // The size counts only when there are skins to measure with it; a model without skins passes
  // whatever its width and height say.
  if (skins > 0 && !PictureSizeAllowed(width, height)) return Failure(TMediaStatus::TooLarge, kind);
  const std::uint64_t pixels = skins > 0 ? std::uint64_t(width) * std::uint64_t(height) : 0;

  TContents contents{TMediaStatus::Ok, kind, {}, {}};
  TByteReader skin(model, mdlHeaderSize);
  // Notes the position before skipping the pixels, and adds the item only if the reader is still
  // Ok afterwards, so a picture cut short is not listed.
  auto add = [&](std::string name) {
    TContentItem item{std::move(name), "skin", TItemCoding::Indices, skin.Pos(), pixels,
                      width,           height};
    skin.Skip(static_cast<std::size_t>(pixels));
    if (skin.Ok()) contents.Items.push_back(std::move(item));
  };
  for (std::int32_t i = 0; i < skins && skin.Ok(); ++i) {
    const std::int32_t group = skin.I32();
    if (group == 0) {
      add("skin" + std::to_string(i));
      continue;
    }
    const std::int32_t count = skin.I32();
    if (count < 1 || count > maxSkins) return Failure(TMediaStatus::BadHeader, kind);
    // In a group of two, the first picture starts 16 bytes after the group's start: 4 for the
    // group word, 4 for the count, 2 * 4 for the intervals.
    skin.Skip(static_cast<std::size_t>(count) * 4);  // the pictures' intervals
    for (std::int32_t j = 0; j < count && skin.Ok(); ++j)
      add("skin" + std::to_string(i) + "." + std::to_string(j));
  }
  // The skins found before the cut stay in the result, unlike with Failure, which returns no
  // items.
  if (!skin.Ok()) contents.Status = TMediaStatus::Truncated;
  return contents;
}

TContents ReadMd2SkinContents(std::span<const std::uint8_t> model) {
  const TMd2Skins skins = ReadMd2Skins(model);
  TContents contents{skins.Status, "Quake II model", {}, {}};
  for (const std::string& name : skins.Names) {
    TContentItem item;
    item.Name = name;
    item.Type = "skin";
    item.Coding = TItemCoding::Reference;
    if (!item.Name.empty()) contents.Items.push_back(std::move(item));
  }
  return contents;
}
