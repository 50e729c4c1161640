/*
 * Sends a container member to the reader of its kind and turns the parts it lists back into bytes
 * or pictures. A TContentItem holds only an offset and a size, so ContentItemBytes and
 * DecodeContentItem must be given the same member that ReadContents read.
 */
#include "media/contents.h"

#include <algorithm>
#include <cctype>

#include "media/maptextures.h"
#include "media/model.h"
#include "media/quakeimage.h"
#include "media/sprite.h"
#include "media/wad.h"

// These are the kinds that ReadContents has a case for; a kind added to one belongs in the other.
bool HoldsContents(TMediaKind kind) {
  return kind == TMediaKind::Wad || kind == TMediaKind::Bsp || kind == TMediaKind::Mdl ||
         kind == TMediaKind::Md2 || kind == TMediaKind::Spr;
}

TContents ReadContents(TMediaKind kind, std::span<const std::uint8_t> member) {
  switch (kind) {
    case TMediaKind::Wad: return ReadWad(member);
    case TMediaKind::Bsp: return ReadMapTextures(member);
    case TMediaKind::Mdl: return ReadMdlSkins(member);
    case TMediaKind::Md2: return ReadMd2SkinContents(member);
    case TMediaKind::Spr: return ReadSprFrames(member);
    default: return TContents{TMediaStatus::Unsupported, {}, {}, {}};
  }
}

std::span<const std::uint8_t> ContentItemBytes(const TContentItem& item,
                                               std::span<const std::uint8_t> member) {
  // The offset is tested first so that the subtraction below cannot wrap. A part reaching past the
  // end is cut short: offset 900 and size 200 in a member of 1000 bytes give 100 bytes.
  if (item.Coding == TItemCoding::Reference || item.Offset > member.size()) return {};
  return member.subspan(
      static_cast<std::size_t>(item.Offset),
      static_cast<std::size_t>(std::min<std::uint64_t>(item.Size, member.size() - item.Offset)));
}

TDecodedPicture DecodeContentItem(const TContentItem& item, std::span<const std::uint8_t> member) {
  const std::span<const std::uint8_t> bytes = ContentItemBytes(item, member);
  TDecodedPicture decoded;
  switch (item.Coding) {
    case TItemCoding::Qpic: return DecodeLmp(bytes);
    case TItemCoding::Miptex: return DecodeMiptex(bytes);
    case TItemCoding::Palette:
      if (const auto palette = PaletteFromLmp(bytes))
        return TDecodedPicture{TMediaStatus::Ok, PaletteSwatch(*palette)};
      return TDecodedPicture{TMediaStatus::Truncated, {}};
    case TItemCoding::Indices:
      decoded = DecodeIndices(bytes, item.Width, item.Height);
      // Bare indices carry no header, so their size and transparent index both come from the item.
      decoded.Picture.TransparentIndex = item.TransparentIndex;
      return decoded;
    case TItemCoding::Raw:
    case TItemCoding::Reference: break;
  }
  return TDecodedPicture{TMediaStatus::Unsupported, {}};
}

// The first match in list order wins. The pointer leads into contents.Items and is good only while
// that vector is unchanged.
const TContentItem* FindContentItem(const TContents& contents, std::string_view name) {
  const auto same = [name](const TContentItem& item) {
    // Equal lengths are required before std::equal, which takes no end for the item's name. The
    // casts matter because tolower is undefined for negative char values.
    return item.Name.size() == name.size() &&
           std::equal(name.begin(), name.end(), item.Name.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) ==
                    std::tolower(static_cast<unsigned char>(b));
           });
  };
  const auto found = std::find_if(contents.Items.begin(), contents.Items.end(), same);
  return found == contents.Items.end() ? nullptr : &*found;
}
