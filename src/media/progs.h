// QuakeC's compiled program (progs.dat, qwprogs.dat): the string table, where
// every string constant of the program lies, names of precached files among
// them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "media/mediastatus.h"

struct ProgsString {
  std::uint32_t offset;  // in the string table, as the program refers to it
  std::string_view text;
};

struct ProgsStrings {
  MediaStatus status = MediaStatus::badHeader;
  std::int32_t version = 0;  // 6 for Quake's compilers, 7 for the extended ones
  // Every non-empty string, in table order; views into the member's bytes.
  std::vector<ProgsString> strings;
};

ProgsStrings ReadProgsStrings(std::span<const std::uint8_t> member);
