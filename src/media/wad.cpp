/*
 * Reads the directory of a WAD2 file into content items that point at the lumps by offset and
 * size. ReadWad checks the header and the directory's bounds, then for every entry takes the name,
 * checks the range and lets Classify set the type, coding and picture size. The ranges are
 * gathered on the way and compared at the end. One bad entry refuses the whole file, with no items
 * returned.
 */
#include "media/wad.h"

#include <algorithm>
#include <cctype>

#include "media/bytereader.h"
#include "media/quakeimage.h"

namespace {

constexpr std::uint8_t typePalette = '@';
constexpr std::uint8_t typeQpic = 'B';
constexpr std::uint8_t typeMiptex = 'D';
// The console font is stored as a miptex lump of bare indices.
constexpr int consoleFontSide = 128;
// Counts beyond this are taken as a damaged header.
constexpr std::uint32_t maxLumps = 1 << 16;

TContents Failure(TMediaStatus status) { return TContents{status, "WAD2", {}, {}}; }

// A lump's 16-byte name, up to its first NUL.
std::string LumpName(std::span<const std::uint8_t> field) {
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  return std::string(field.begin(), end);
}

bool NamedConsoleFont(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "conchars";
}

// The type, coding and (when the header gives it) size of a lump.
void Classify(TContentItem& item, std::uint8_t type, std::span<const std::uint8_t> bytes) {
  TByteReader r(bytes);
  // A palette lump that is too short ends up as a plain "lump" below.
  if (type == typePalette && bytes.size() >= paletteLumpSize) {
    item.Type = "palette";
    item.Coding = TItemCoding::Palette;
    item.Width = item.Height = 16;
  } else if (type == typeMiptex && NamedConsoleFont(item.Name) &&
             bytes.size() == std::size_t{consoleFontSide} * consoleFontSide) {
    // The engine draws its characters with index 0 transparent.
    item.Type = "console font";
    item.Coding = TItemCoding::Indices;
    item.Width = item.Height = consoleFontSide;
    item.TransparentIndex = 0;
  } else if (type == typeQpic) {
    item.Type = "qpic";
    item.Coding = TItemCoding::Qpic;
    // The limit is applied while the value is unsigned; a side of 0x80000000 or more would turn
    // negative as an int.
    item.Width = static_cast<int>(std::min<std::uint32_t>(r.U32(), maxPictureSide + 1));
    item.Height = static_cast<int>(std::min<std::uint32_t>(r.U32(), maxPictureSide + 1));
  } else if (type == typeMiptex) {
    item.Type = "miptex";
    item.Coding = TItemCoding::Miptex;
    // A miptex starts with a 16-byte name of its own, ahead of its size.
    r.Skip(16);
    item.Width = static_cast<int>(std::min<std::uint32_t>(r.U32(), maxPictureSide + 1));
    item.Height = static_cast<int>(std::min<std::uint32_t>(r.U32(), maxPictureSide + 1));
  } else {
    item.Type = "lump";
  }
  // A lump too short for its size fields keeps its type and coding, but its size is given as 0.
  if (!r.Ok()) item.Width = item.Height = 0;
}

}  // namespace

TContents ReadWad(std::span<const std::uint8_t> wad) {
  TByteReader header(wad);
  auto magic = header.Bytes(4);
  const std::uint32_t count = header.U32();
  const std::uint32_t directory = header.U32();
  if (!header.Ok()) return Failure(TMediaStatus::Truncated);
  if (!std::equal(magic.begin(), magic.end(), "WAD2")) return Failure(TMediaStatus::BadHeader);
  if (count > maxLumps) return Failure(TMediaStatus::TooLarge);
  if (directory < wadHeaderSize) return Failure(TMediaStatus::BadHeader);
  // In 64 bits the sum cannot wrap round to a small end that would pass the check below.
  const std::uint64_t directoryEnd = std::uint64_t{directory} + std::uint64_t{count} * wadEntrySize;
  if (directoryEnd > wad.size()) return Failure(TMediaStatus::Truncated);

  TContents contents{TMediaStatus::Ok, "WAD2", {}, {}};
  // Every byte range the file's parts claim: the header, the directory, the lumps.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> claimed{{0, wadHeaderSize},
                                                               {directory, directoryEnd}};
  TByteReader entries(wad, directory);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t offset = entries.U32();
    const std::uint32_t diskSize = entries.U32();
    const std::uint32_t size = entries.U32();
    const std::uint8_t type = entries.U8();
    const std::uint8_t compression = entries.U8();
    entries.Skip(2);
    TContentItem item;
    item.Name = LumpName(entries.Bytes(16));
    if (compression != 0) return Failure(TMediaStatus::Unsupported);
    if (diskSize != size) return Failure(TMediaStatus::BadHeader);
    if (std::uint64_t{offset} + size > wad.size()) return Failure(TMediaStatus::Truncated);
    // An empty lump claims nothing, so its offset may lie inside another's range.
    if (size > 0) claimed.emplace_back(offset, std::uint64_t{offset} + size);
    item.Offset = offset;
    item.Size = size;
    // The name must be set and the range checked before this: Classify tells the console font by
    // its name, and subspan does no bounds check of its own.
    Classify(item, type, wad.subspan(offset, size));
    // The first palette that can be read wins; later ones remain plain items.
    if (item.Coding == TItemCoding::Palette && !contents.OwnPalette)
      contents.OwnPalette = PaletteFromLmp(wad.subspan(offset, size));
    contents.Items.push_back(std::move(item));
  }
  std::sort(claimed.begin(), claimed.end());
  std::uint64_t end = 0;
  for (const auto& [first, last] : claimed) {
    // Sorted by start, a range must begin at or after the largest end so far: 12-100 then 100-132
    // passes, 12-100 then 96-132 does not.
    if (first < end) return Failure(TMediaStatus::Overlapping);
    end = std::max(end, last);
  }
  return contents;
}
