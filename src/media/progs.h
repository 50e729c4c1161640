// QuakeC's compiled program (progs.dat, qwprogs.dat): the string table, where
// every string constant of the program lies, names of precached files among
// them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "media/mediastatus.h"

struct TProgsString {
  std::uint32_t Offset;  // in the string table, as the program refers to it
  std::string_view Text;
};

struct TProgsStrings {
  TMediaStatus Status = TMediaStatus::BadHeader;
  std::int32_t Version = 0;  // 6 for Quake's compilers, 7 for the extended ones
  // Every non-empty string, in table order; views into the member's bytes.
  std::vector<TProgsString> Strings;
};

TProgsStrings ReadProgsStrings(std::span<const std::uint8_t> member);
