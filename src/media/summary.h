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

struct MediaSummary {
  MediaStatus status = MediaStatus::badHeader;
  std::string kind;  // "WAVE sound", "Quake model" ...
  std::vector<std::pair<std::string, std::string>> fields;

  // The value of a field, empty when there is none of that name.
  std::string Field(const std::string& name) const;
};

// Each reads the start of a member (header) whose whole size is memberSize:
// a sound's data chunk, for one, lies mostly beyond the part read.
MediaSummary SummarizeWav(std::span<const std::uint8_t> header, std::uint64_t memberSize);
MediaSummary SummarizeMdl(std::span<const std::uint8_t> header, std::uint64_t memberSize);
MediaSummary SummarizeMd2(std::span<const std::uint8_t> header, std::uint64_t memberSize);
MediaSummary SummarizeBsp(std::span<const std::uint8_t> header, std::uint64_t memberSize);
MediaSummary SummarizeSpr(std::span<const std::uint8_t> header, std::uint64_t memberSize);
