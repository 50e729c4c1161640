#include "media/pngwrite.h"

#include <png.h>

#include <cstring>

static_assert(sizeof(TRgb) == 3, "RGB pixels are handed to libpng as packed triples");

std::optional<std::vector<std::uint8_t>> EncodePng(const TPicture& picture,
                                                   const TPicturePalette& fallback) {
  const std::size_t pixels =
      static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height);
  if (pixels == 0 || (picture.Indexed ? picture.Indices.size() : picture.Rgb.size()) != pixels)
    return std::nullopt;

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.Width);
  image.height = static_cast<png_uint_32>(picture.Height);
  // An indexed picture takes libpng's full filtering and compression (1024 x
  // 1024 in about 12 ms, a third of the size of the fast way); RGB, three
  // times the bytes, the fast way (about 40 ms instead of 80).
  image.flags = picture.Indexed ? 0 : PNG_IMAGE_FLAG_FAST;
  const void* rows = picture.Indexed ? static_cast<const void*>(picture.Indices.data())
                                     : static_cast<const void*>(picture.Rgb.data());
  // The colour map as RGB or, with a transparent index, RGBA triples.
  std::vector<std::uint8_t> colourMap;
  if (picture.Indexed) {
    const bool clear = picture.TransparentIndex >= 0 && picture.TransparentIndex < 256;
    image.format = clear ? PNG_FORMAT_RGBA_COLORMAP : PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 256;
    const TPicturePalette& palette = picture.OwnPalette ? picture.Palette : fallback;
    for (int i = 0; i < 256; ++i) {
      const TRgb colour = palette[static_cast<std::size_t>(i)];
      colourMap.insert(colourMap.end(), {colour.R, colour.G, colour.B});
      if (clear) colourMap.push_back(i == picture.TransparentIndex ? 0 : 255);
    }
  } else {
    image.format = PNG_FORMAT_RGB;
  }

  // One pass into a buffer of the largest size the picture can take.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  std::vector<std::uint8_t> png(size);
  const int written = png_image_write_to_memory(&image, png.data(), &size, 0, rows, 0,
                                                colourMap.empty() ? nullptr : colourMap.data());
  png_image_free(&image);
  if (written == 0) return std::nullopt;
  png.resize(size);
  return png;
}
