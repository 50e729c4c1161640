// A PNG read back by its chunk layout and zlib alone, not libpng: the header
// fields, the palette, the transparency and the unfiltered rows. Each chunk's
// CRC is checked.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace png_reader {

using Bytes = std::vector<std::uint8_t>;

// Reads four bytes, most significant first, as PNG stores its numbers: 00 00 01 02 gives 258. The
// caller sees to it that four bytes are there.
inline std::uint32_t BigEndian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

struct ReadPng {
  std::uint32_t width = 0, height = 0;
  int depth = 0, colourType = 0;
  Bytes palette, transparency, pixels;  // pixels: the rows without their filter bytes
};

// Walks the chunks, then inflates the image data and undoes the filters row by row. Checks are
// EXPECTs, so a failed one is reported and reading goes on. Rows are sized at one byte a sample;
// depth is only passed on to the caller.
inline ReadPng ParsePng(const Bytes& png) {
  static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ReadPng read;
  EXPECT_EQ(std::memcmp(png.data(), signature, 8), 0);
  Bytes compressed;
  // A chunk is its length, type, data and CRC, so 12 bytes besides the data.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = BigEndian32(&png[at]);
    const std::string type(png.begin() + static_cast<long>(at) + 4,
                           png.begin() + static_cast<long>(at) + 8);
    const std::uint8_t* data = &png[at + 8];
    // The CRC covers the type and the data but not the length field, hence the start at 4 and the
    // 4 extra bytes.
    EXPECT_EQ(crc32(crc32(0, nullptr, 0), &png[at + 4], length + 4), BigEndian32(data + length))
        << type;
    if (type == "IHDR") {
      read.width = BigEndian32(data);
      read.height = BigEndian32(data + 4);
      read.depth = data[8];
      read.colourType = data[9];
    } else if (type == "PLTE") {
      read.palette.assign(data, data + length);
    } else if (type == "tRNS") {
      read.transparency.assign(data, data + length);
    } else if (type == "IDAT") {
      // The IDAT chunks together hold one zlib stream, which may be cut anywhere, so they are
      // joined before inflating.
      compressed.insert(compressed.end(), data, data + length);
    }
    at += 12 + length;
  }
  // Colour type 2 is RGB; others count as one byte a pixel.
  const int channels = read.colourType == 2 ? 3 : 1;
  const std::size_t stride = read.width * static_cast<std::size_t>(channels);
  // Each row has a filter byte in front: a 4x2 RGB picture has a stride of 12 and inflates to 26
  // bytes.
  Bytes raw((stride + 1) * read.height);
  uLongf rawSize = raw.size();
  EXPECT_EQ(uncompress(raw.data(), &rawSize, compressed.data(), compressed.size()), Z_OK);
  EXPECT_EQ(rawSize, raw.size());
  // Undoes each row's filter (none, sub, up, average, Paeth).
  Bytes previous(stride, 0);
  for (std::uint32_t y = 0; y < read.height; ++y) {
    const std::uint8_t filter = raw[y * (stride + 1)];
    Bytes row(raw.begin() + static_cast<long>(y * (stride + 1) + 1),
              raw.begin() + static_cast<long>((y + 1) * (stride + 1)));
    for (std::size_t i = 0; i < stride; ++i) {
      // a is the byte one pixel to the left, b the one above and c the one above left, all already
      // unfiltered; outside the picture they count as 0.
      const int a = i >= static_cast<std::size_t>(channels) ? row[i - channels] : 0;
      const int b = previous[i];
      const int c = i >= static_cast<std::size_t>(channels) ? previous[i - channels] : 0;
      int predictor = 0;
      switch (filter) {
        case 1: predictor = a; break;
        case 2: predictor = b; break;
        case 3: predictor = (a + b) / 2; break;
        case 4: {
          // Paeth takes whichever neighbour is nearest to a + b - c, ties going to a, then b. With
          // a = 10, b = 20, c = 12, p is 18 and the distances are 8, 2 and 6, so b is used.
          const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
      }
      // The sum wraps modulo 256, as the filter's difference did: 250 + 10 gives 4.
      row[i] = static_cast<std::uint8_t>(row[i] + predictor);
    }
    read.pixels.insert(read.pixels.end(), row.begin(), row.end());
    previous = row;
  }
  return read;
}

}  // namespace png_reader
