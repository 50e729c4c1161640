// What a container member holds that the viewer lists and shows one by one: a
// WAD2's lumps, a map's textures, a model's skins, a sprite's frames. Each
// format has a reader of its own (wad.h, maptextures.h, model.h, sprite.h); they all
// give their parts as a TContents, and DecodeContentItem decodes any of them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "media/mediakind.h"
#include "media/picture.h"

// How a part's bytes are decoded.
enum class TItemCoding {
  Raw,        // not a picture: its bytes as they are
  Qpic,       // an 8-byte size, then indices (transparent 255)
  Miptex,     // a 40-byte miptex header and four mip levels
  Palette,    // 768 bytes of RGB triples, shown as a swatch
  Indices,    // Width x Height indices, no header
  Reference,  // not held here: Name is the member of the archive it names
};

struct TContentItem {
  std::string Name;       // a lump's or texture's name, "skin0", "frame3", or a member's path
  std::string_view Type;  // "qpic", "miptex", "palette", "console font", "skin", "frame" ...
  TItemCoding Coding = TItemCoding::Raw;
  std::uint64_t Offset = 0;  // where its bytes lie in the member
  std::uint64_t Size = 0;
  int Width = 0, Height = 0;  // a picture's size, 0 where it is not known before decoding
  int TransparentIndex = -1;  // for indices: the index drawn as transparent
};

struct TContents {
  TMediaStatus Status = TMediaStatus::BadHeader;
  std::string Kind;  // "WAD2", "Quake map", "Quake model" ...
  std::vector<TContentItem> Items;
  // A palette the container brings (a wad's palette lump).
  std::optional<TPicturePalette> OwnPalette;
};

// Whether members of the kind hold parts: wad, bsp, mdl, md2, spr.
bool HoldsContents(TMediaKind kind);
// The parts of a whole member of the kind.
TContents ReadContents(TMediaKind kind, std::span<const std::uint8_t> member);
// The picture of a part (its Coding neither raw nor reference), from the whole member.
TDecodedPicture DecodeContentItem(const TContentItem& item, std::span<const std::uint8_t> member);
// The part of that name, case ignored, or null.
const TContentItem* FindContentItem(const TContents& contents, std::string_view name);
// A part's bytes within the member (empty for a reference).
std::span<const std::uint8_t> ContentItemBytes(const TContentItem& item,
                                               std::span<const std::uint8_t> member);
