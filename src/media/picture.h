// A decoded picture: either palette indices (to be shown with a palette the
// picture brings or one from the archive) or direct RGB pixels.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "media/mediastatus.h"
#include "runtime/rgb.h"

using TPicturePalette = std::array<TRgb, 256>;

// The largest picture any decoder accepts, per side and in all: 4096 x 4096,
// 48 MiB as RGB. Checked before anything is allocated.
constexpr int maxPictureSide = 4096;
constexpr std::int64_t maxPicturePixels = std::int64_t{4096} * 4096;

struct TPicture {
  int Width = 0;
  int Height = 0;
  // Palette pictures fill indices (width * height, row by row from the top);
  // the others fill rgb.
  bool Indexed = false;
  std::vector<std::uint8_t> Indices;
  std::vector<TRgb> Rgb;
  // A palette picture that carries its own palette (PCX) has it here.
  bool OwnPalette = false;
  TPicturePalette Palette{};
  // The index a palette picture draws as transparent (255 in Quake's 2D
  // pictures and sprites), or -1 when every pixel is opaque.
  int TransparentIndex = -1;

  // The colour of a pixel, with the given palette for an indexed picture
  // without one of its own.
  TRgb At(int x, int y, const TPicturePalette& fallback) const {
    const std::size_t i =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x);
    if (!Indexed) return Rgb[i];
    return (OwnPalette ? Palette : fallback)[Indices[i]];
  }
};

struct TDecodedPicture {
  TMediaStatus Status = TMediaStatus::BadHeader;
  TPicture Picture;
};

// Whether width x height lies within the limits above (both sides at least 1).
bool PictureSizeAllowed(std::int64_t width, std::int64_t height);
