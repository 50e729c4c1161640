// What the headers of sounds, models, maps and sprites say, as named fields:
// .wav (RIFF: format, channels, rate, bits, length), Quake .mdl and Quake II
// .md2 models, Quake and Quake II .bsp maps, and .spr sprites of both.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "media/mediastatus.h"

struct TMediaSummary {
  TMediaStatus Status = TMediaStatus::BadHeader;
  std::string Kind;  // "WAVE sound", "Quake model" ...
  std::vector<std::pair<std::string, std::string>> Fields;

  // The value of a field, empty when there is none of that name.
  std::string Field(const std::string& name) const;
};

// Each reads the start of a member (header) whose whole size is memberSize:
// a sound's data chunk, for one, lies mostly beyond the part read.
TMediaSummary SummarizeWav(std::span<const std::uint8_t> header, std::uint64_t memberSize);
TMediaSummary SummarizeMdl(std::span<const std::uint8_t> header, std::uint64_t memberSize);
TMediaSummary SummarizeMd2(std::span<const std::uint8_t> header, std::uint64_t memberSize);
TMediaSummary SummarizeBsp(std::span<const std::uint8_t> header, std::uint64_t memberSize);
TMediaSummary SummarizeSpr(std::span<const std::uint8_t> header, std::uint64_t memberSize);
