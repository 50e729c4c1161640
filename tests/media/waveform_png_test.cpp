// A sound's chunks and peaks, and pictures written as PNG read back by a
// reader of our own on zlib (the PNG chunk layout, not libpng).
#include <cstring>
#include <gtest/gtest.h>

#include "media/pngwrite.h"
#include "media/quakeimage.h"
#include "media/waveform.h"
#include "support/media_fixtures.h"
#include "support/png_reader.h"

namespace {

using png_reader::ParsePng;
using png_reader::ReadPng;

TEST(Waveform, PeaksPerColumnOfBothChannels) {
  // Stereo, 16-bit: the left rises to full scale in the second half, the right
  // stays at a quarter below zero.
  std::vector<int> samples;
  // Samples are interleaved, left before right. The left channel holds 0 in frames 0 to 3, 16384
  // in 4 to 6 and 32767 in 7.
  for (int frame = 0; frame < 8; ++frame) {
    samples.push_back(frame < 4 ? 0 : frame == 7 ? 32767 : 16384);
    samples.push_back(-8192);
  }
  const Bytes wav = WavOfSamples(2, 16, samples);
  const TWavFormat format = ReadWavFormat(wav, wav.size());
  ASSERT_EQ(format.Status, TMediaStatus::Ok);
  ASSERT_TRUE(WavSamplesReadable(format));
  // DataOffset counts from the member's start, while WavPeaks wants a span that begins at the
  // samples. Eight frames in two columns put four in each.
  const TWaveform waveform =
      WavPeaks(format, std::span(wav).subspan(static_cast<std::size_t>(format.DataOffset)), 2);
  ASSERT_EQ(waveform.Channels.size(), 2u);
  EXPECT_EQ(waveform.Frames, 8u);
  EXPECT_FLOAT_EQ(waveform.Channels[0][0].High, 0.0f);
  // The smallest left sample in this column is 16384, yet Low is 0: a column's range takes in the
  // zero line.
  EXPECT_FLOAT_EQ(waveform.Channels[0][1].Low, 0.0f);
  // The divisor is 32768, so the lowest sample maps to exactly -1 and the highest stays just under
  // 1.
  EXPECT_FLOAT_EQ(waveform.Channels[0][1].High, 32767 / 32768.0f);
  EXPECT_FLOAT_EQ(waveform.Channels[1][1].Low, -0.25f);
  EXPECT_FLOAT_EQ(waveform.PeakLevel, 32767 / 32768.0f);

  // 8-bit samples are unsigned around 128.
  const Bytes mono = WavOfSamples(1, 8, {128, 0, 255, 128});
  const TWavFormat eight = ReadWavFormat(mono, mono.size());
  const TWaveform one =
      WavPeaks(eight, std::span(mono).subspan(static_cast<std::size_t>(eight.DataOffset)), 1);
  // Sample 0 gives (0 - 128) / 128 = -1 and 255 gives 127 / 128. The checked at() throws if there
  // is no channel or column, which lets the next line index directly.
  EXPECT_FLOAT_EQ(one.Channels.at(0).at(0).Low, -1.0f);
  EXPECT_FLOAT_EQ(one.Channels[0][0].High, 127 / 128.0f);
}

TEST(Waveform, MalformedChunksAreSaid) {
  struct Case {
    std::string name;
    Bytes wav;
    TMediaStatus status;
    std::string problem;
  };
  Bytes cut = WavSound(1, 11025, 8, 100);
  // The data chunk ends the member, so 40 bytes fewer leave 60 of its 100.
  cut.resize(cut.size() - 40);
  Bytes runaway = WavSound(1, 11025, 8, 100);
  // This is the low byte of the size of the chunk that starts at 12. A size of 255 ends at 12 + 8
  // + 255 = 275, past a member of about 156 bytes.
  runaway[16] = 0xFF;  // the LIST chunk's size: past the end
  Bytes dataFirst = WavSound(1, 11025, 8, 100);
  // Renamed, the format chunk is taken for data before any format has been read. Its size and body
  // stay as they were.
  std::memcpy(dataFirst.data() + 24, "data", 4);  // the format chunk's id
  const std::vector<Case> cases{
      {"cut data", cut, TMediaStatus::Truncated,
       "the data chunk promises 100 bytes, the member holds 60"},
      {"runaway chunk", runaway, TMediaStatus::Truncated,
       "the chunk at 12 runs past the member's end"},
      {"data before format", dataFirst, TMediaStatus::BadHeader,
       "the data chunk comes before a format chunk"},
      {"not RIFF", Bytes(20, 'x'), TMediaStatus::BadHeader, "not a RIFF WAVE file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TWavFormat format = ReadWavFormat(c.wav, c.wav.size());
    EXPECT_EQ(format.Status, c.status);
    EXPECT_EQ(format.Problem, c.problem);
  }
  // ADPCM is listed but not plotted.
  Bytes adpcm = WavSound(1, 11025, 4, 100);
  // The format chunk starts at 24 and its body 8 bytes later, at 32, with the format tag. Only the
  // tag's low byte needs changing.
  adpcm[32] = 2;
  EXPECT_FALSE(WavSamplesReadable(ReadWavFormat(adpcm, adpcm.size())));
}

TEST(PngWriter, AQpicKeepsEveryPaletteColourAndIndex255Clear) {
  // The red values i * 7 differ for all 256 entries even after wrapping to a byte, because 7 is
  // odd. No two indices share a colour, so a mixed-up index can't go unnoticed.
  TPicturePalette palette;
  for (int i = 0; i < 256; ++i)
    palette[static_cast<std::size_t>(i)] =
        TRgb{static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(255 - i),
             static_cast<std::uint8_t>(i ^ 0x5A)};
  TDecodedPicture lmp = DecodeLmp(LmpPicture(37, 19));
  ASSERT_EQ(lmp.Status, TMediaStatus::Ok);
  // Makes sure of at least one clear pixel, whatever the fixture draws.
  lmp.Picture.Indices[0] = 255;
  const auto png = EncodePng(lmp.Picture, palette);
  ASSERT_TRUE(png);
  const ReadPng read = ParsePng(*png);
  EXPECT_EQ(read.width, 37u);
  EXPECT_EQ(read.height, 19u);
  EXPECT_EQ(read.depth, 8);
  EXPECT_EQ(read.colourType, 3);  // indexed
  ASSERT_EQ(read.pixels.size(), 37u * 19u);
  ASSERT_EQ(read.palette.size() % 3, 0u);
  for (std::size_t i = 0; i < read.pixels.size(); ++i) {
    // The PNG's index need not equal the picture's. Each is looked up in its own palette and the
    // colours are compared, so the writer is free to renumber.
    const std::size_t index = read.pixels[i];
    ASSERT_LT(3 * index + 2, read.palette.size());
    const TRgb written{read.palette[3 * index], read.palette[3 * index + 1],
                       read.palette[3 * index + 2]};
    ASSERT_EQ(written, palette[lmp.Picture.Indices[i]]) << "pixel " << i;
    // A PNG transparency table may be shorter than the palette; entries it leaves out are opaque.
    const int alpha = index < read.transparency.size() ? read.transparency[index] : 255;
    EXPECT_EQ(alpha, lmp.Picture.Indices[i] == 255 ? 0 : 255) << "pixel " << i;
  }
}

TEST(PngWriter, RgbPicturesAndOpaquePalettePictures) {
  // The pixels go into Rgb and Indices stays empty, which selects colour type 2. The palette
  // passed below then has no effect on the pixels.
  TPicture rgb;
  rgb.Width = 3;
  rgb.Height = 2;
  rgb.Rgb = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  const ReadPng read = ParsePng(*EncodePng(rgb, GreyRamp()));
  EXPECT_EQ(read.colourType, 2);
  EXPECT_EQ(read.pixels, (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 255, 0, 0, 0, 255, 0, 0, 0, 255}));

  const TDecodedPicture wal = DecodeWal(WalTexture(16, 16));
  const ReadPng opaque = ParsePng(*EncodePng(wal.Picture, GreyRamp()));
  // Unlike the picture above, a wall texture gets no transparency table at all.
  EXPECT_TRUE(opaque.transparency.empty());
  // The grey ramp's red level equals its index, so the colour read back can be compared with the
  // picture's index directly.
  for (std::size_t i = 0; i < opaque.pixels.size(); ++i)
    ASSERT_EQ(opaque.palette[3 * opaque.pixels[i]], wal.Picture.Indices[i]);

  // A picture without pixels gives no result rather than an empty PNG.
  EXPECT_FALSE(EncodePng(TPicture{}, GreyRamp()));
}

}  // namespace
