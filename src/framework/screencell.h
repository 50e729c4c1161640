// One cell of the screen: the character shown there, the combining marks drawn
// over it, its colour attribute, and optional direct (24-bit) colours.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "runtime/rgb.h"

// The right half of a character two cells wide: the cell holds nothing of its own.
constexpr char32_t kWideCharTail = 0x110000;

struct TScreenCell {
  char32_t Char = U' ';             // a printable Unicode character, or kWideCharTail
  std::array<char32_t, 2> Marks{};  // combining marks over Char (0: none)
  std::uint8_t Attr = 0x07;         // background << 4 | foreground, PC colours
  // Direct colours; where set they take the place of Attr's foreground or background.
  std::optional<TRgb> Fg;
  std::optional<TRgb> Bg;
  friend bool operator==(const TScreenCell&, const TScreenCell&) = default;

  // A new attribute takes the place of direct colours as well.
  void SetAttr(std::uint8_t attr) {
    Attr = attr;
    Fg.reset();
    Bg.reset();
  }
};
