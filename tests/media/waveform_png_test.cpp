// A sound's chunks and peaks, and pictures written as PNG read back by a
// reader of our own on zlib (the PNG chunk layout, not libpng).
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstring>

#include "media/media_fixtures.h"
#include "media/pngwrite.h"
#include "media/quakeimage.h"
#include "media/waveform.h"

namespace {

TEST(Waveform, PeaksPerColumnOfBothChannels) {
  // Stereo, 16-bit: the left rises to full scale in the second half, the right
  // stays at a quarter below zero.
  std::vector<int> samples;
  for (int frame = 0; frame < 8; ++frame) {
    samples.push_back(frame < 4 ? 0 : frame == 7 ? 32767 : 16384);
    samples.push_back(-8192);
  }
  const Bytes wav = WavOfSamples(2, 16, samples);
  const TWavFormat format = ReadWavFormat(wav, wav.size());
  ASSERT_EQ(format.Status, MediaStatus::ok);
  ASSERT_TRUE(WavSamplesReadable(format));
  const TWaveform waveform =
      WavPeaks(format, std::span(wav).subspan(static_cast<std::size_t>(format.DataOffset)), 2);
  ASSERT_EQ(waveform.Channels.size(), 2u);
  EXPECT_EQ(waveform.Frames, 8u);
  EXPECT_FLOAT_EQ(waveform.Channels[0][0].High, 0.0f);
  EXPECT_FLOAT_EQ(waveform.Channels[0][1].Low, 0.0f);
  EXPECT_FLOAT_EQ(waveform.Channels[0][1].High, 32767 / 32768.0f);
  EXPECT_FLOAT_EQ(waveform.Channels[1][1].Low, -0.25f);
  EXPECT_FLOAT_EQ(waveform.PeakLevel, 32767 / 32768.0f);

  // 8-bit samples are unsigned around 128.
  const Bytes mono = WavOfSamples(1, 8, {128, 0, 255, 128});
  const TWavFormat eight = ReadWavFormat(mono, mono.size());
  const TWaveform one =
      WavPeaks(eight, std::span(mono).subspan(static_cast<std::size_t>(eight.DataOffset)), 1);
  EXPECT_FLOAT_EQ(one.Channels.at(0).at(0).Low, -1.0f);
  EXPECT_FLOAT_EQ(one.Channels[0][0].High, 127 / 128.0f);
}

TEST(Waveform, MalformedChunksAreSaid) {
  struct Case {
    std::string name;
    Bytes wav;
    MediaStatus status;
    std::string problem;
  };
  Bytes cut = WavSound(1, 11025, 8, 100);
  cut.resize(cut.size() - 40);
  Bytes runaway = WavSound(1, 11025, 8, 100);
  runaway[16] = 0xFF;  // the LIST chunk's size: past the end
  Bytes dataFirst = WavSound(1, 11025, 8, 100);
  std::memcpy(dataFirst.data() + 24, "data", 4);  // the format chunk's id
  const std::vector<Case> cases{
      {"cut data", cut, MediaStatus::truncated, "the data chunk promises 100 bytes, the member holds 60"},
      {"runaway chunk", runaway, MediaStatus::truncated, "the chunk at 12 runs past the member's end"},
      {"data before format", dataFirst, MediaStatus::badHeader,
       "the data chunk comes before a format chunk"},
      {"not RIFF", Bytes(20, 'x'), MediaStatus::badHeader, "not a RIFF WAVE file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TWavFormat format = ReadWavFormat(c.wav, c.wav.size());
    EXPECT_EQ(format.Status, c.status);
    EXPECT_EQ(format.Problem, c.problem);
  }
  // ADPCM is listed but not plotted.
  Bytes adpcm = WavSound(1, 11025, 4, 100);
  adpcm[32] = 2;
  EXPECT_FALSE(WavSamplesReadable(ReadWavFormat(adpcm, adpcm.size())));
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// A PNG as its chunks say: the header fields, the palette, the transparency
// and the unfiltered rows.
struct ReadPng {
  std::uint32_t width = 0, height = 0;
  int depth = 0, colourType = 0;
  Bytes palette, transparency, pixels;  // pixels: the rows without their filter bytes
};

ReadPng ParsePng(const Bytes& png) {
  static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ReadPng read;
  EXPECT_EQ(std::memcmp(png.data(), signature, 8), 0);
  Bytes compressed;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = BigEndian32(&png[at]);
    const std::string type(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8);
    const std::uint8_t* data = &png[at + 8];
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
      compressed.insert(compressed.end(), data, data + length);
    }
    at += 12 + length;
  }
  const int channels = read.colourType == 2 ? 3 : 1;
  const std::size_t stride = read.width * static_cast<std::size_t>(channels);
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
      const int a = i >= static_cast<std::size_t>(channels) ? row[i - channels] : 0;
      const int b = previous[i];
      const int c = i >= static_cast<std::size_t>(channels) ? previous[i - channels] : 0;
      int predictor = 0;
      switch (filter) {
        case 1: predictor = a; break;
        case 2: predictor = b; break;
        case 3: predictor = (a + b) / 2; break;
        case 4: {
          const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
      }
      row[i] = static_cast<std::uint8_t>(row[i] + predictor);
    }
    read.pixels.insert(read.pixels.end(), row.begin(), row.end());
    previous = row;
  }
  return read;
}

TEST(PngWriter, AQpicKeepsEveryPaletteColourAndIndex255Clear) {
  Palette palette;
  for (int i = 0; i < 256; ++i)
    palette[static_cast<std::size_t>(i)] = Rgb{static_cast<std::uint8_t>(i * 7),
                                                static_cast<std::uint8_t>(255 - i),
                                                static_cast<std::uint8_t>(i ^ 0x5A)};
  DecodedPicture lmp = DecodeLmp(LmpPicture(37, 19));
  ASSERT_EQ(lmp.status, MediaStatus::ok);
  lmp.picture.indices[0] = 255;
  const auto png = EncodePng(lmp.picture, palette);
  ASSERT_TRUE(png);
  const ReadPng read = ParsePng(*png);
  EXPECT_EQ(read.width, 37u);
  EXPECT_EQ(read.height, 19u);
  EXPECT_EQ(read.depth, 8);
  EXPECT_EQ(read.colourType, 3);  // indexed
  ASSERT_EQ(read.pixels.size(), 37u * 19u);
  ASSERT_EQ(read.palette.size() % 3, 0u);
  for (std::size_t i = 0; i < read.pixels.size(); ++i) {
    const std::size_t index = read.pixels[i];
    ASSERT_LT(3 * index + 2, read.palette.size());
    const Rgb written{read.palette[3 * index], read.palette[3 * index + 1], read.palette[3 * index + 2]};
    ASSERT_EQ(written, palette[lmp.picture.indices[i]]) << "pixel " << i;
    const int alpha = index < read.transparency.size() ? read.transparency[index] : 255;
    EXPECT_EQ(alpha, lmp.picture.indices[i] == 255 ? 0 : 255) << "pixel " << i;
  }
}

TEST(PngWriter, RgbPicturesAndOpaquePalettePictures) {
  Picture rgb;
  rgb.width = 3;
  rgb.height = 2;
  rgb.rgb = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  const ReadPng read = ParsePng(*EncodePng(rgb, GreyRamp()));
  EXPECT_EQ(read.colourType, 2);
  EXPECT_EQ(read.pixels, (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 255, 0, 0, 0, 255, 0, 0, 0, 255}));

  const DecodedPicture wal = DecodeWal(WalTexture(16, 16));
  const ReadPng opaque = ParsePng(*EncodePng(wal.picture, GreyRamp()));
  EXPECT_TRUE(opaque.transparency.empty());
  for (std::size_t i = 0; i < opaque.pixels.size(); ++i)
    ASSERT_EQ(opaque.palette[3 * opaque.pixels[i]], wal.picture.indices[i]);

  EXPECT_FALSE(EncodePng(Picture{}, GreyRamp()));
}

}  // namespace
