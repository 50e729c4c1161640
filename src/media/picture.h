// A decoded picture: either palette indices (to be shown with a palette the
// picture brings or one from the archive) or direct RGB pixels.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "media/mediastatus.h"

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

using Palette = std::array<Rgb, 256>;

// The largest picture any decoder accepts, per side and in all: 4096 x 4096,
// 48 MiB as RGB. Checked before anything is allocated.
constexpr int kMaxPictureSide = 4096;
constexpr std::int64_t kMaxPicturePixels = std::int64_t{4096} * 4096;

struct Picture {
  int width = 0;
  int height = 0;
  // Palette pictures fill indices (width * height, row by row from the top);
  // the others fill rgb.
  bool indexed = false;
  std::vector<std::uint8_t> indices;
  std::vector<Rgb> rgb;
  // A palette picture that carries its own palette (PCX) has it here.
  bool ownPalette = false;
  Palette palette{};
  // The index a palette picture draws as transparent (255 in Quake's 2D
  // pictures and sprites), or -1 when every pixel is opaque.
  int transparentIndex = -1;

  // The colour of a pixel, with the given palette for an indexed picture
  // without one of its own.
  Rgb At(int x, int y, const Palette& fallback) const {
    const std::size_t i =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    if (!indexed) return rgb[i];
    return (ownPalette ? palette : fallback)[indices[i]];
  }
};

struct DecodedPicture {
  MediaStatus status = MediaStatus::badHeader;
  Picture picture;
};

// Whether width x height lies within the limits above (both sides at least 1).
bool PictureSizeAllowed(std::int64_t width, std::int64_t height);
