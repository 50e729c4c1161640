/*
 * Turns the leading bytes of a RIFF WAVE member into a format record, its samples into per-column
 * extremes, and those into rows of text. ReadWavFormat's record goes to WavPeaks with the sample
 * bytes, and one channel of the result goes to WaveformRows. WavPeaks asks WavSamplesReadable
 * first, because Sample trusts the format and checks nothing itself. The functions share no state
 * beyond what is passed between them.
 */
#include "media/waveform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/bytereader.h"

namespace {

bool IsId(std::span<const std::uint8_t> id, const char* name) {
  return id.size() == 4 && std::memcmp(id.data(), name, 4) == 0;
}

// Starts from a fresh record, so fields already read from a format chunk do not survive a failure.
TWavFormat Failure(TMediaStatus status, std::string problem) {
  TWavFormat format;
  format.Status = status;
  format.Problem = std::move(problem);
  return format;
}

// The sample that starts at at, from -1 to 1.
float Sample(const TWavFormat& format, const std::uint8_t* at) {
  switch (format.Bits) {
    // 8-bit samples are unsigned around 128: 0 gives -1 and 255 gives about 0.992.
    case 8: return (static_cast<int>(at[0]) - 128) / 128.0f;
    case 16: return static_cast<std::int16_t>(at[0] | at[1] << 8) / 32768.0f;
    case 24: {
      // The three bytes fill the top of the word so that the shift back down by 8 extends the
      // sign: FF FF FF becomes FFFFFF00, then -1.
      const auto bits =
          std::uint32_t{at[0]} << 8 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 24;
      const std::int32_t v = static_cast<std::int32_t>(bits) >> 8;
      return static_cast<float>(v) / 8388608.0f;
    }
    default: {
      const std::uint32_t bits = static_cast<std::uint32_t>(at[0]) | std::uint32_t{at[1]} << 8 |
                                 std::uint32_t{at[2]} << 16 | std::uint32_t{at[3]} << 24;
      if (format.Tag == 3) {
        float value;
        std::memcpy(&value, &bits, sizeof value);
        // A NaN or an infinity counts as silence, which keeps it out of the peaks and of the
        // rounding in WaveformRows.
        return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
      }
      // A double holds every 32-bit integer exactly, so the value is rounded only once, to float.
      return static_cast<float>(static_cast<std::int32_t>(bits) / 2147483648.0);
    }
  }
}

}  // namespace

TWavFormat ReadWavFormat(std::span<const std::uint8_t> header, std::uint64_t memberSize) {
  TByteReader riff(header);
  auto id = riff.Bytes(4);
  riff.Skip(4);
  auto wave = riff.Bytes(4);
  if (!riff.Ok()) return Failure(TMediaStatus::Truncated, "no RIFF header");
  if (!IsId(id, "RIFF") || !IsId(wave, "WAVE"))
    return Failure(TMediaStatus::BadHeader, "not a RIFF WAVE file");

  TWavFormat format;
  bool haveFormat = false;
  TByteReader chunks(header, 12);
  for (;;) {
    const std::size_t at = chunks.Pos();
    auto chunk = chunks.Bytes(4);
    const std::uint64_t size = chunks.U32();
    if (!chunks.Ok()) return Failure(TMediaStatus::Truncated, "the chunks end before a data chunk");
    if (IsId(chunk, "fmt ")) {
      if (size < 16) return Failure(TMediaStatus::BadHeader, "the format chunk is too short");
      // A reader of its own leaves chunks at the start of the body, so the skip below passes the
      // whole declared size, including any bytes after these 16.
      TByteReader fields(header, chunks.Pos());
      format.Tag = fields.U16();
      format.Channels = fields.U16();
      format.Rate = fields.U32();
      format.ByteRate = fields.U32();
      format.BlockAlign = fields.U16();
      format.Bits = fields.U16();
      if (!fields.Ok()) return Failure(TMediaStatus::Truncated, "the format chunk is cut short");
      haveFormat = true;
    } else if (IsId(chunk, "data")) {
      if (!haveFormat)
        return Failure(TMediaStatus::BadHeader, "the data chunk comes before a format chunk");
      if (format.Channels == 0 || format.Rate == 0)
        return Failure(TMediaStatus::BadHeader, "the format gives no channels or no rate");
      format.DataOffset = chunks.Pos();
      format.DeclaredSize = size;
      // Measured against the whole member, as header may be only its beginning. The comparison
      // keeps the unsigned subtraction from wrapping.
      const std::uint64_t available =
          memberSize > format.DataOffset ? memberSize - format.DataOffset : 0;
      format.DataSize = std::min(size, available);
      format.Status = TMediaStatus::Ok;
      // Unlike the failures above, this keeps every field, so the samples present can still be
      // plotted. With 1000 bytes in the member, data at 44 and 2000 promised, DataSize is 956.
      if (format.DataSize < size) {
        format.Status = TMediaStatus::Truncated;
        format.Problem = "the data chunk promises " + std::to_string(size) +
                         " bytes, the member holds " + std::to_string(format.DataSize);
      }
      return format;
    }
    chunks.Skip(static_cast<std::size_t>(size + (size & 1)));  // chunks are padded to even sizes
    if (!chunks.Ok())
      return Failure(TMediaStatus::Truncated,
                     "the chunk at " + std::to_string(at) + " runs past the member's end");
  }
}

bool WavSamplesReadable(const TWavFormat& format) {
  const bool pcm = format.Tag == 1 && (format.Bits == 8 || format.Bits == 16 || format.Bits == 24 ||
                                       format.Bits == 32);
  const bool real = format.Tag == 3 && format.Bits == 32;
  // Together these make BlockAlign nonzero, so WavPeaks can divide by it, and keep each channel's
  // sample inside its frame: 16-bit stereo needs 4.
  return (pcm || real) && format.Channels > 0 &&
         format.BlockAlign == format.Channels * (format.Bits / 8);
}

TWaveform WavPeaks(const TWavFormat& format, std::span<const std::uint8_t> data, int columns) {
  TWaveform waveform;
  if (!WavSamplesReadable(format) || columns < 1) return waveform;
  const std::size_t frameBytes = format.BlockAlign;
  const std::size_t sampleBytes = format.Bits / 8u;
  // A partial frame at the end is dropped: 10 bytes in frames of 4 give 2 frames.
  const std::uint64_t frames = std::min<std::uint64_t>(data.size(), format.DataSize) / frameBytes;
  waveform.Frames = frames;
  const int plotted = std::min<int>(format.Channels, 2);
  waveform.Channels.assign(static_cast<std::size_t>(plotted),
                           std::vector<TWavPeak>(static_cast<std::size_t>(columns)));
  for (int column = 0; column < columns; ++column) {
    // Each column ends where the next begins, so no frame is lost or counted twice: 10 frames over
    // 4 columns split at 0, 2, 5, 7 and 10. With fewer frames than columns some ranges are empty,
    // and their peaks stay 0.
    const std::uint64_t first = frames * static_cast<std::uint64_t>(column) / columns;
    const std::uint64_t last = frames * static_cast<std::uint64_t>(column + 1) / columns;
    for (int channel = 0; channel < plotted; ++channel) {
      TWavPeak& peak =
          waveform.Channels[static_cast<std::size_t>(channel)][static_cast<std::size_t>(column)];
      for (std::uint64_t frame = first; frame < last; ++frame) {
        const float v = Sample(format, data.data() + frame * frameBytes +
                                           static_cast<std::size_t>(channel) * sampleBytes);
        // Both ends start at 0, so a bar always reaches the zero line: a column of samples all at
        // 0.5 runs from 0 to 0.5.
        peak.Low = std::min(peak.Low, v);
        peak.High = std::max(peak.High, v);
      }
      waveform.PeakLevel = std::max({waveform.PeakLevel, -peak.Low, peak.High});
    }
  }
  return waveform;
}

std::vector<std::string> WaveformRows(const std::vector<TWavPeak>& peaks, int rows) {
  std::vector<std::string> shown(static_cast<std::size_t>(std::max(rows, 0)));
  if (rows < 1) return shown;
  const int levels = 2 * rows;
  // The half row a sample value falls in, 0 at the top.
  const auto level = [levels](float v) {
    // With 4 rows there are 8 levels: 1 gives 0, -1 gives 7, and 0 gives 3.5, rounded to 4.
    const int at =
        static_cast<int>(std::lround((1.0f - v) / 2.0f * static_cast<float>(levels - 1)));
    return std::clamp(at, 0, levels - 1);
  };
  for (const TWavPeak& peak : peaks) {
    const int top = level(peak.High), bottom = level(peak.Low);
    for (int row = 0; row < rows; ++row) {
      // A row covers levels 2 * row and 2 * row + 1. A bar over levels 3 to 4 fills the lower half
      // of row 1 and the upper half of row 2; a silent column still marks one half row.
      const bool upper = 2 * row >= top && 2 * row <= bottom;
      const bool lower = 2 * row + 1 >= top && 2 * row + 1 <= bottom;
      shown[static_cast<std::size_t>(row)] += upper && lower ? "\u2588"
                                              : upper        ? "\u2580"
                                              : lower        ? "\u2584"
                                                             : " ";
    }
  }
  return shown;
}
