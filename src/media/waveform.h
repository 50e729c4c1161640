// A .wav sound's chunks and samples: the RIFF chunk walk that finds the format
// and data chunks (a chunk that runs past the member, or a data chunk before
// any format, is said, not guessed around), and the peaks of the samples per
// column of a plot.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "media/mediastatus.h"

struct TWavFormat {
  TMediaStatus Status = TMediaStatus::BadHeader;
  std::string Problem;    // what is wrong with the chunks, for the viewer to say
  std::uint16_t Tag = 0;  // 1 PCM, 3 IEEE float ...
  std::uint16_t Channels = 0;
  std::uint32_t Rate = 0;
  std::uint32_t ByteRate = 0;
  std::uint16_t BlockAlign = 0;
  std::uint16_t Bits = 0;
  std::uint64_t DataOffset = 0;    // where the samples start in the member
  std::uint64_t DataSize = 0;      // the sample bytes the member holds
  std::uint64_t DeclaredSize = 0;  // what the data chunk's header promises
};

// The chunks of a member whose first bytes are header and whole size memberSize.
TWavFormat ReadWavFormat(std::span<const std::uint8_t> header, std::uint64_t memberSize);

// Whether the samples can be plotted: PCM of 8, 16, 24 or 32 bits, or 32-bit
// float, in whole frames.
bool WavSamplesReadable(const TWavFormat& format);

// The lowest and highest sample of a column, from -1 to 1.
struct TWavPeak {
  float Low = 0;
  float High = 0;
};

struct TWaveform {
  // Per channel (at most two are plotted), one peak per column.
  std::vector<std::vector<TWavPeak>> Channels;
  float PeakLevel = 0;  // the largest magnitude of a plotted sample, 0 to 1
  std::uint64_t Frames = 0;
};

// One channel's peaks drawn over rows text rows with half blocks, two levels a
// row: each column a bar from its lowest to its highest sample, 1 at the top
// of the first row and -1 at the foot of the last; the rows as UTF-8 ("▀",
// "▄", "█" or a blank a column).
std::vector<std::string> WaveformRows(const std::vector<TWavPeak>& peaks, int rows);

// The peaks of the samples in data (the member's bytes from DataOffset on) over
// columns columns; empty when the samples are not readable or columns < 1.
TWaveform WavPeaks(const TWavFormat& format, std::span<const std::uint8_t> data, int columns);
