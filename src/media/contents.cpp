#include "media/contents.h"

#include <algorithm>
#include <cctype>

#include "media/maptextures.h"
#include "media/model.h"
#include "media/quakeimage.h"
#include "media/sprite.h"
#include "media/wad.h"

bool HoldsContents(MediaKind kind) {
  return kind == MediaKind::wad || kind == MediaKind::bsp || kind == MediaKind::mdl ||
         kind == MediaKind::md2 || kind == MediaKind::spr;
}

TContents ReadContents(MediaKind kind, std::span<const std::uint8_t> member) {
  switch (kind) {
    case MediaKind::wad: return ReadWad(member);
    case MediaKind::bsp: return ReadMapTextures(member);
    case MediaKind::mdl: return ReadMdlSkins(member);
    case MediaKind::md2: return ReadMd2SkinContents(member);
    case MediaKind::spr: return ReadSprFrames(member);
    default: return TContents{MediaStatus::unsupported, {}, {}, {}};
  }
}

std::span<const std::uint8_t> ContentItemBytes(const TContentItem& item,
                                               std::span<const std::uint8_t> member) {
  if (item.Coding == ItemCoding::reference || item.Offset > member.size()) return {};
  return member.subspan(
      static_cast<std::size_t>(item.Offset),
      static_cast<std::size_t>(std::min<std::uint64_t>(item.Size, member.size() - item.Offset)));
}

DecodedPicture DecodeContentItem(const TContentItem& item, std::span<const std::uint8_t> member) {
  const std::span<const std::uint8_t> bytes = ContentItemBytes(item, member);
  DecodedPicture decoded;
  switch (item.Coding) {
    case ItemCoding::qpic: return DecodeLmp(bytes);
    case ItemCoding::miptex: return DecodeMiptex(bytes);
    case ItemCoding::palette:
      if (const auto palette = PaletteFromLmp(bytes))
        return DecodedPicture{MediaStatus::ok, PaletteSwatch(*palette)};
      return DecodedPicture{MediaStatus::truncated, {}};
    case ItemCoding::indices:
      decoded = DecodeIndices(bytes, item.Width, item.Height);
      decoded.picture.transparentIndex = item.TransparentIndex;
      return decoded;
    case ItemCoding::raw:
    case ItemCoding::reference: break;
  }
  return DecodedPicture{MediaStatus::unsupported, {}};
}

const TContentItem* FindContentItem(const TContents& contents, std::string_view name) {
  const auto same = [name](const TContentItem& item) {
    return item.Name.size() == name.size() &&
           std::equal(name.begin(), name.end(), item.Name.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) ==
                    std::tolower(static_cast<unsigned char>(b));
           });
  };
  const auto found = std::find_if(contents.Items.begin(), contents.Items.end(), same);
  return found == contents.Items.end() ? nullptr : &*found;
}
