/*
 * Decodes the games' pictures from raw bytes and reads the palettes they are shown with. The .lmp
 * and miptex decoders only find the size and the start of the pixels, then leave the checks and
 * the copying to DecodeIndices. The .wal decoder checks all its mip levels itself, and the PCX
 * decoder unpacks runs line by line. Each of them tests the size limits before it allocates
 * pixels, and reports trouble through the status, with no pixels in the picture.
 */
#include "media/quakeimage.h"

#include <algorithm>

#include "media/bytereader.h"

namespace {

constexpr std::size_t walHeaderSize = 100;
constexpr std::size_t pcxHeaderSize = 128;
constexpr std::uint8_t pcxPaletteMarker = 0x0C;
constexpr std::size_t pcxPaletteSize = 1 + paletteLumpSize;

TDecodedPicture Failure(TMediaStatus status) { return TDecodedPicture{status, {}}; }

// A palette picture of width x height whose indices are the given bytes.
TDecodedPicture IndexedPicture(int width, int height, std::span<const std::uint8_t> pixels) {
  TDecodedPicture result{TMediaStatus::Ok, {}};
  result.Picture.Width = width;
  result.Picture.Height = height;
  result.Picture.Indexed = true;
  result.Picture.Indices.assign(pixels.begin(), pixels.end());
  return result;
}

// Reads 768 bytes without a check of its own; both callers make sure that many are there.
TPicturePalette ReadPalette(std::span<const std::uint8_t> triples) {
  TPicturePalette palette;
  for (std::size_t i = 0; i < palette.size(); ++i)
    palette[i] = TRgb{triples[3 * i], triples[3 * i + 1], triples[3 * i + 2]};
  return palette;
}

}  // namespace

// The sides are tested before the product, so by the time they are multiplied neither is above
// 4096 and the product can't overflow.
bool PictureSizeAllowed(std::int64_t width, std::int64_t height) {
  return width >= 1 && height >= 1 && width <= maxPictureSide && height <= maxPictureSide &&
         width * height <= maxPicturePixels;
}

TDecodedPicture DecodeIndices(std::span<const std::uint8_t> bytes, std::int64_t width,
                              std::int64_t height) {
  // A side of zero or less is a bad header, one beyond the limits is too large: 0 x 5 gives
  // BadHeader, 4097 x 1 gives TooLarge.
  if (width <= 0 || height <= 0) return Failure(TMediaStatus::BadHeader);
  if (!PictureSizeAllowed(width, height)) return Failure(TMediaStatus::TooLarge);
  if (bytes.size() < static_cast<std::size_t>(width * height))
    return Failure(TMediaStatus::Truncated);
  return IndexedPicture(static_cast<int>(width), static_cast<int>(height),
                        bytes.first(static_cast<std::size_t>(width * height)));
}

TDecodedPicture DecodeLmp(std::span<const std::uint8_t> bytes) {
  TByteReader header(bytes);
  const std::int64_t width = header.I32();
  const std::int64_t height = header.I32();
  if (!header.Ok()) return Failure(TMediaStatus::Truncated);
  TDecodedPicture decoded = DecodeIndices(bytes.subspan(8), width, height);
  // Set even when decoding failed, so callers must go by Status and not by this field.
  decoded.Picture.TransparentIndex = quakeTransparentIndex;
  return decoded;
}

TDecodedPicture DecodeMiptex(std::span<const std::uint8_t> bytes) {
  TByteReader header(bytes);
  auto name = header.Bytes(16);
  const std::int64_t width = header.U32();
  const std::int64_t height = header.U32();
  const std::uint32_t firstMip = header.U32();
  if (!header.Ok()) return Failure(TMediaStatus::Truncated);
  // A map may leave a texture's pixels to a wad (offset 0): nothing to show.
  if (firstMip == 0) return Failure(TMediaStatus::Unsupported);
  if (firstMip < miptexHeaderSize) return Failure(TMediaStatus::BadHeader);
  // subspan needs an offset no greater than the size. An offset equal to it leaves an empty span,
  // which DecodeIndices then finds too short for any allowed size.
  if (firstMip > bytes.size()) return Failure(TMediaStatus::Truncated);
  TDecodedPicture decoded = DecodeIndices(bytes.subspan(firstMip), width, height);
  if (name[0] == '{') decoded.Picture.TransparentIndex = quakeTransparentIndex;
  return decoded;
}

TPicture PaletteSwatch(const TPicturePalette& palette) {
  TPicture swatch;
  swatch.Width = swatch.Height = 16;
  // Indexed stays false, so the colours themselves become the pixels. They are laid out row by
  // row: index 18 lands at x 2, y 1.
  swatch.Rgb.assign(palette.begin(), palette.end());
  return swatch;
}

TDecodedPicture DecodeWal(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < walHeaderSize) return Failure(TMediaStatus::Truncated);
  TByteReader header(bytes, 32);  // after the texture's name
  const std::int64_t width = header.U32();
  const std::int64_t height = header.U32();
  std::uint32_t mips[4];
  for (std::uint32_t& offset : mips) offset = header.U32();
  if (width == 0 || height == 0 || mips[0] < walHeaderSize) return Failure(TMediaStatus::BadHeader);
  if (!PictureSizeAllowed(width, height)) return Failure(TMediaStatus::TooLarge);
  // All four levels (each half the size of the one before) must lie in the
  // member, though only the first is shown: a texture cut short is refused.
  for (int level = 3; level >= 0; --level) {
    // The shifts round down: a 64 x 32 texture has 8 x 4 = 32 bytes at level 3, while a 4 x 4 one
    // has none there.
    const std::uint64_t size = static_cast<std::uint64_t>((width >> level) * (height >> level));
    if (mips[level] < walHeaderSize) return Failure(TMediaStatus::BadHeader);
    // size is 64 bits wide, which makes the sum so too; a large offset can't wrap round and pass.
    if (mips[level] + size > bytes.size()) return Failure(TMediaStatus::Truncated);
  }
  auto pixels = bytes.subspan(mips[0], static_cast<std::size_t>(width * height));
  return IndexedPicture(static_cast<int>(width), static_cast<int>(height), pixels);
}

TDecodedPicture DecodePcx(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < pcxHeaderSize) return Failure(TMediaStatus::Truncated);
  TByteReader header(bytes);
  const std::uint8_t manufacturer = header.U8();
  header.Skip(1);  // version
  const std::uint8_t encoding = header.U8();
  const std::uint8_t bitsPerPixel = header.U8();
  const std::int64_t xmin = header.U16(), ymin = header.U16();
  const std::int64_t xmax = header.U16(), ymax = header.U16();
  // Twelve bytes are read or skipped so far; these 53 bring the reader to byte 65, where the
  // number of planes is.
  header.Skip(4 + 48 + 1);  // resolution, 16-colour palette, reserved
  const std::uint8_t planes = header.U8();
  const std::int64_t bytesPerLine = header.U16();
  if (manufacturer != 0x0A || encoding != 1 || xmax < xmin || ymax < ymin)
    return Failure(TMediaStatus::BadHeader);
  if (bitsPerPixel != 8 || (planes != 1 && planes != 3)) return Failure(TMediaStatus::Unsupported);
  // Both corners belong to the picture: xmin 0 and xmax 319 make a width of 320.
  const std::int64_t width = xmax - xmin + 1, height = ymax - ymin + 1;
  if (!PictureSizeAllowed(width, height)) return Failure(TMediaStatus::TooLarge);
  // A line shorter than width would leave pixels without data. The upper bound keeps the line
  // buffer to at most 3 * 8192 = 24576 bytes.
  if (bytesPerLine < width || bytesPerLine > 2 * maxPictureSide)
    return Failure(TMediaStatus::BadHeader);

  // Every scan line holds planes x bytesPerLine bytes, run-length coded across
  // the planes; the padding beyond width is dropped.
  const std::size_t lineBytes = static_cast<std::size_t>(planes * bytesPerLine);
  std::vector<std::uint8_t> line(lineBytes);
  TDecodedPicture result{TMediaStatus::Ok, {}};
  TPicture& picture = result.Picture;
  picture.Width = static_cast<int>(width);
  picture.Height = static_cast<int>(height);
  picture.Indexed = planes == 1;
  const auto pixelCount = static_cast<std::size_t>(width * height);
  if (picture.Indexed)
    picture.Indices.resize(pixelCount);
  else
    picture.Rgb.resize(pixelCount);

  std::size_t pos = pcxHeaderSize;
  for (std::int64_t y = 0; y < height; ++y) {
    std::size_t filled = 0;
    while (filled < lineBytes) {
      if (pos >= bytes.size()) return Failure(TMediaStatus::Truncated);
      std::uint8_t value = bytes[pos++];
      std::size_t run = 1;
      // With the top two bits set, the low six are a run length and the next byte is the value:
      // 0xC5 0x07 gives five bytes of 7. Any other byte stands for itself. A run of zero (0xC0)
      // fills nothing, but pos still moves on, so the loop ends.
      if ((value & 0xC0) == 0xC0) {
        run = value & 0x3F;
        if (pos >= bytes.size()) return Failure(TMediaStatus::Truncated);
        value = bytes[pos++];
      }
      // A run may cross from one plane into the next, but not past the end of the scan line; this
      // also keeps fill_n inside the buffer.
      if (run > lineBytes - filled) return Failure(TMediaStatus::BadHeader);
      std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(filled), run, value);
      filled += run;
    }
    const auto row = static_cast<std::size_t>(y * width);
    for (std::int64_t x = 0; x < width; ++x) {
      const auto i = static_cast<std::size_t>(x);
      if (picture.Indexed) {
        picture.Indices[row + i] = line[i];
      } else {
        const auto stride = static_cast<std::size_t>(bytesPerLine);
        // The planes lie one after the other in the line. With 4 bytes per line, pixel 1 takes its
        // red, green and blue from bytes 1, 5 and 9.
        picture.Rgb[row + i] = TRgb{line[i], line[stride + i], line[2 * stride + i]};
      }
    }
  }

  if (picture.Indexed) {
    // The palette follows the pixel data as its marker byte and 768 bytes, at the
    // very end of the file.
    if (bytes.size() < pos + pcxPaletteSize) return Failure(TMediaStatus::Truncated);
    // Counting from the end allows extra bytes between the pixel data and the marker, while the
    // check above keeps the palette from overlapping the pixel data.
    auto tail = bytes.subspan(bytes.size() - pcxPaletteSize);
    if (tail[0] != pcxPaletteMarker) return Failure(TMediaStatus::BadHeader);
    picture.OwnPalette = true;
    picture.Palette = ReadPalette(tail.subspan(1));
  }
  return result;
}

std::optional<TPicturePalette> PaletteFromLmp(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < paletteLumpSize) return std::nullopt;
  return ReadPalette(bytes);
}

// Decodes the whole picture to reach its palette, so damaged pixel data means no palette either. A
// three-plane picture has none of its own and gives nothing.
std::optional<TPicturePalette> PaletteFromPcx(std::span<const std::uint8_t> bytes) {
  TDecodedPicture decoded = DecodePcx(bytes);
  if (decoded.Status != TMediaStatus::Ok || !decoded.Picture.OwnPalette) return std::nullopt;
  return decoded.Picture.Palette;
}

std::optional<TPicturePalette> GameFilePalette(std::string_view name,
                                               std::span<const std::uint8_t> bytes) {
  // The ending is compared with its case, and every name without it is read as a PCX.
  return name.ends_with(".lmp") ? PaletteFromLmp(bytes) : PaletteFromPcx(bytes);
}

TPicturePalette GreyRamp() {
  TPicturePalette palette;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const auto v = static_cast<std::uint8_t>(i);
    palette[i] = TRgb{v, v, v};
  }
  return palette;
}
