#include "media/quakeimage.h"

#include <algorithm>

#include "media/bytereader.h"

namespace {

constexpr std::size_t kWalHeaderSize = 100;
constexpr std::size_t kPcxHeaderSize = 128;
constexpr std::uint8_t kPcxPaletteMarker = 0x0C;
constexpr std::size_t kPcxPaletteSize = 1 + kPaletteLumpSize;

DecodedPicture Failure(MediaStatus status) { return DecodedPicture{status, {}}; }

// A palette picture of width x height whose indices are the given bytes.
DecodedPicture IndexedPicture(int width, int height, std::span<const std::uint8_t> pixels) {
  DecodedPicture result{MediaStatus::ok, {}};
  result.picture.width = width;
  result.picture.height = height;
  result.picture.indexed = true;
  result.picture.indices.assign(pixels.begin(), pixels.end());
  return result;
}

Palette ReadPalette(std::span<const std::uint8_t> triples) {
  Palette palette;
  for (std::size_t i = 0; i < palette.size(); ++i)
    palette[i] = Rgb{triples[3 * i], triples[3 * i + 1], triples[3 * i + 2]};
  return palette;
}

}  // namespace

bool PictureSizeAllowed(std::int64_t width, std::int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

DecodedPicture DecodeIndices(std::span<const std::uint8_t> bytes, std::int64_t width,
                             std::int64_t height) {
  if (width <= 0 || height <= 0) return Failure(MediaStatus::badHeader);
  if (!PictureSizeAllowed(width, height)) return Failure(MediaStatus::tooLarge);
  if (bytes.size() < static_cast<std::size_t>(width * height))
    return Failure(MediaStatus::truncated);
  return IndexedPicture(static_cast<int>(width), static_cast<int>(height),
                        bytes.first(static_cast<std::size_t>(width * height)));
}

DecodedPicture DecodeLmp(std::span<const std::uint8_t> bytes) {
  ByteReader header(bytes);
  const std::int64_t width = header.I32();
  const std::int64_t height = header.I32();
  if (!header.Ok()) return Failure(MediaStatus::truncated);
  DecodedPicture decoded = DecodeIndices(bytes.subspan(8), width, height);
  decoded.picture.transparentIndex = kQuakeTransparentIndex;
  return decoded;
}

DecodedPicture DecodeMiptex(std::span<const std::uint8_t> bytes) {
  ByteReader header(bytes);
  auto name = header.Bytes(16);
  const std::int64_t width = header.U32();
  const std::int64_t height = header.U32();
  const std::uint32_t firstMip = header.U32();
  if (!header.Ok()) return Failure(MediaStatus::truncated);
  // A map may leave a texture's pixels to a wad (offset 0): nothing to show.
  if (firstMip == 0) return Failure(MediaStatus::unsupported);
  if (firstMip < kMiptexHeaderSize) return Failure(MediaStatus::badHeader);
  if (firstMip > bytes.size()) return Failure(MediaStatus::truncated);
  DecodedPicture decoded = DecodeIndices(bytes.subspan(firstMip), width, height);
  if (name[0] == '{') decoded.picture.transparentIndex = kQuakeTransparentIndex;
  return decoded;
}

Picture PaletteSwatch(const Palette& palette) {
  Picture swatch;
  swatch.width = swatch.height = 16;
  swatch.rgb.assign(palette.begin(), palette.end());
  return swatch;
}

DecodedPicture DecodeWal(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kWalHeaderSize) return Failure(MediaStatus::truncated);
  ByteReader header(bytes, 32);  // after the texture's name
  const std::int64_t width = header.U32();
  const std::int64_t height = header.U32();
  std::uint32_t mips[4];
  for (std::uint32_t& offset : mips) offset = header.U32();
  if (width == 0 || height == 0 || mips[0] < kWalHeaderSize) return Failure(MediaStatus::badHeader);
  if (!PictureSizeAllowed(width, height)) return Failure(MediaStatus::tooLarge);
  // All four levels (each half the size of the one before) must lie in the
  // member, though only the first is shown: a texture cut short is refused.
  for (int level = 3; level >= 0; --level) {
    const std::uint64_t size = static_cast<std::uint64_t>((width >> level) * (height >> level));
    if (mips[level] < kWalHeaderSize) return Failure(MediaStatus::badHeader);
    if (mips[level] + size > bytes.size()) return Failure(MediaStatus::truncated);
  }
  auto pixels = bytes.subspan(mips[0], static_cast<std::size_t>(width * height));
  return IndexedPicture(static_cast<int>(width), static_cast<int>(height), pixels);
}

DecodedPicture DecodePcx(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kPcxHeaderSize) return Failure(MediaStatus::truncated);
  ByteReader header(bytes);
  const std::uint8_t manufacturer = header.U8();
  header.Skip(1);  // version
  const std::uint8_t encoding = header.U8();
  const std::uint8_t bitsPerPixel = header.U8();
  const std::int64_t xmin = header.U16(), ymin = header.U16();
  const std::int64_t xmax = header.U16(), ymax = header.U16();
  header.Skip(4 + 48 + 1);  // resolution, 16-colour palette, reserved
  const std::uint8_t planes = header.U8();
  const std::int64_t bytesPerLine = header.U16();
  if (manufacturer != 0x0A || encoding != 1 || xmax < xmin || ymax < ymin)
    return Failure(MediaStatus::badHeader);
  if (bitsPerPixel != 8 || (planes != 1 && planes != 3)) return Failure(MediaStatus::unsupported);
  const std::int64_t width = xmax - xmin + 1, height = ymax - ymin + 1;
  if (!PictureSizeAllowed(width, height)) return Failure(MediaStatus::tooLarge);
  if (bytesPerLine < width || bytesPerLine > 2 * kMaxPictureSide)
    return Failure(MediaStatus::badHeader);

  // Every scan line holds planes x bytesPerLine bytes, run-length coded across
  // the planes; the padding beyond width is dropped.
  const std::size_t lineBytes = static_cast<std::size_t>(planes * bytesPerLine);
  std::vector<std::uint8_t> line(lineBytes);
  DecodedPicture result{MediaStatus::ok, {}};
  Picture& picture = result.picture;
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  picture.indexed = planes == 1;
  const auto pixelCount = static_cast<std::size_t>(width * height);
  if (picture.indexed)
    picture.indices.resize(pixelCount);
  else
    picture.rgb.resize(pixelCount);

  std::size_t pos = kPcxHeaderSize;
  for (std::int64_t y = 0; y < height; ++y) {
    std::size_t filled = 0;
    while (filled < lineBytes) {
      if (pos >= bytes.size()) return Failure(MediaStatus::truncated);
      std::uint8_t value = bytes[pos++];
      std::size_t run = 1;
      if ((value & 0xC0) == 0xC0) {
        run = value & 0x3F;
        if (pos >= bytes.size()) return Failure(MediaStatus::truncated);
        value = bytes[pos++];
      }
      if (run > lineBytes - filled) return Failure(MediaStatus::badHeader);
      std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(filled), run, value);
      filled += run;
    }
    const auto row = static_cast<std::size_t>(y * width);
    for (std::int64_t x = 0; x < width; ++x) {
      const auto i = static_cast<std::size_t>(x);
      if (picture.indexed) {
        picture.indices[row + i] = line[i];
      } else {
        const auto stride = static_cast<std::size_t>(bytesPerLine);
        picture.rgb[row + i] = Rgb{line[i], line[stride + i], line[2 * stride + i]};
      }
    }
  }

  if (picture.indexed) {
    // The palette follows the pixel data as its marker byte and 768 bytes, at the
    // very end of the file.
    if (bytes.size() < pos + kPcxPaletteSize) return Failure(MediaStatus::truncated);
    auto tail = bytes.subspan(bytes.size() - kPcxPaletteSize);
    if (tail[0] != kPcxPaletteMarker) return Failure(MediaStatus::badHeader);
    picture.ownPalette = true;
    picture.palette = ReadPalette(tail.subspan(1));
  }
  return result;
}

std::optional<Palette> PaletteFromLmp(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kPaletteLumpSize) return std::nullopt;
  return ReadPalette(bytes);
}

std::optional<Palette> PaletteFromPcx(std::span<const std::uint8_t> bytes) {
  DecodedPicture decoded = DecodePcx(bytes);
  if (decoded.status != MediaStatus::ok || !decoded.picture.ownPalette) return std::nullopt;
  return decoded.picture.palette;
}

Palette GreyRamp() {
  Palette palette;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const auto v = static_cast<std::uint8_t>(i);
    palette[i] = Rgb{v, v, v};
  }
  return palette;
}
