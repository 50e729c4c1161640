/*
 * Turns the bytes of a picture into RGB pixels. Both entry points end in Decode, which asks
 * stb_image for the size, refuses one that is not allowed, and then has the whole picture decoded.
 * DecodeTga runs CheckTga before that and returns its status when the check fails, so a TGA found
 * too short there does not reach stb_image.
 */
#include "media/stbimage.h"

#include <stb_image.h>

#include <cstdlib>
#include <limits>
#include <memory>

#include "media/bytereader.h"

namespace {

TDecodedPicture Failure(TMediaStatus status) { return TDecodedPicture{status, {}}; }

// Checks the TGA header, and that the member holds all the pixel data it
// promises (for run-length coded pictures by walking the packets).
TMediaStatus CheckTga(std::span<const std::uint8_t> bytes) {
  TByteReader header(bytes);
  const std::size_t idLength = header.U8();
  const std::uint8_t colourMapType = header.U8();
  const std::uint8_t imageType = header.U8();
  header.Skip(2);  // first colour map entry
  const std::size_t mapLength = header.U16();
  const std::uint8_t mapEntryBits = header.U8();
  header.Skip(4);  // origin
  const std::int64_t width = header.U16();
  const std::int64_t height = header.U16();
  const std::uint8_t bits = header.U8();
  header.Skip(1);  // descriptor
  if (!header.Ok()) return TMediaStatus::Truncated;

  const bool colourMapped = imageType == 1 || imageType == 9;
  const bool trueColour = imageType == 2 || imageType == 10;
  const bool grey = imageType == 3 || imageType == 11;
  if (!colourMapped && !trueColour && !grey) return TMediaStatus::BadHeader;
  // A picture without indices may still carry a colour map, whose bytes are then skipped below
  // like those of an indexed one.
  if (colourMapType > 1 || (colourMapped && colourMapType != 1)) return TMediaStatus::BadHeader;
  if (colourMapped && (bits != 8 || mapLength == 0 || mapLength > 256))
    return TMediaStatus::BadHeader;
  if (colourMapType == 1 && mapEntryBits != 15 && mapEntryBits != 16 && mapEntryBits != 24 &&
      mapEntryBits != 32)
    return TMediaStatus::BadHeader;
  if (trueColour && bits != 15 && bits != 16 && bits != 24 && bits != 32)
    return TMediaStatus::BadHeader;
  if (grey && bits != 8 && bits != 16) return TMediaStatus::BadHeader;
  // The sides come from 16-bit fields, so they cannot be negative, and a refusal with neither side
  // 0 means too large.
  if (!PictureSizeAllowed(width, height))
    return width == 0 || height == 0 ? TMediaStatus::BadHeader : TMediaStatus::TooLarge;

  // Bits are rounded up to whole bytes: a 15-bit entry takes (15 + 7) / 8 = 2, so 256 of them take
  // 512.
  const std::size_t mapBytes = colourMapType == 1 ? mapLength * ((mapEntryBits + 7u) / 8u) : 0;
  header.Skip(idLength + mapBytes);
  if (!header.Ok()) return TMediaStatus::Truncated;
  const std::size_t pixelBytes = (bits + 7u) / 8u;
  const auto pixels = static_cast<std::uint64_t>(width * height);
  if (imageType < 9) {
    header.Skip(static_cast<std::size_t>(pixels * pixelBytes));
    return header.Ok() ? TMediaStatus::Ok : TMediaStatus::Truncated;
  }
  // A packet covers at least one pixel, so the loop ends; the last one may run past the end of the
  // picture.
  for (std::uint64_t seen = 0; seen < pixels;) {
    const std::uint8_t packet = header.U8();
    // 0x83 is a run of 4 pixels stored as one, 0x03 is 4 pixels stored one by one.
    const std::size_t count = (packet & 0x7Fu) + 1u;
    header.Skip(packet & 0x80u ? pixelBytes : count * pixelBytes);
    if (!header.Ok()) return TMediaStatus::Truncated;
    seen += count;
  }
  return TMediaStatus::Ok;
}

// Decodes to RGB with stb_image once the size is known to be allowed.
TDecodedPicture Decode(std::span<const std::uint8_t> bytes) {
  // stb_image takes the length as an int, so a larger one would not survive the cast below.
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return Failure(TMediaStatus::TooLarge);
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &width, &height, &channels))
    return Failure(TMediaStatus::BadHeader);
  if (!PictureSizeAllowed(width, height)) return Failure(TMediaStatus::TooLarge);
  // The 3 asks for RGB whatever the member holds, while channels gets the member's own count. The
  // pointer frees the pixels with stbi_image_free on every way out.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(data, length, &width, &height, &channels, 3), stbi_image_free);
  if (!pixels) return Failure(TMediaStatus::BadHeader);
  // Loading wrote the sizes again, and the copy below relies on them.
  if (!PictureSizeAllowed(width, height)) return Failure(TMediaStatus::TooLarge);

  TDecodedPicture result{TMediaStatus::Ok, {}};
  TPicture& picture = result.Picture;
  picture.Width = width;
  picture.Height = height;
  const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  picture.Rgb.resize(count);
  const stbi_uc* p = pixels.get();
  for (std::size_t i = 0; i < count; ++i, p += 3) picture.Rgb[i] = TRgb{p[0], p[1], p[2]};
  return result;
}

}  // namespace

TDecodedPicture DecodeTga(std::span<const std::uint8_t> bytes) {
  const TMediaStatus status = CheckTga(bytes);
  if (status != TMediaStatus::Ok) return Failure(status);
  return Decode(bytes);
}

TDecodedPicture DecodeStbPicture(std::span<const std::uint8_t> bytes) { return Decode(bytes); }
