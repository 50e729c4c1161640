// One line of screen cells that a view fills and then writes in one go.
#pragma once

#include <cstdint>
#include <string_view>

// A character of code page 437 and its colour attribute (background << 4 | foreground).
struct TScreenCell {
  std::uint8_t Char = ' ';
  std::uint8_t Attr = 0x07;
  friend bool operator==(const TScreenCell&, const TScreenCell&) = default;
};

// The widest line a view draws at once: room for any terminal's width.
constexpr int maxViewWidth = 1024;

class TDrawBuffer {
 public:
  // Fills count cells from indent with c and attr; a zero c or attr leaves that half as it was.
  void MoveChar(int indent, char c, std::uint8_t attr, int count);
  // Copies text from indent; a zero attr keeps the cells' colours.
  void MoveStr(int indent, std::string_view text, std::uint8_t attr);
  // Copies text, switching between the low and high byte of attrs at each '~'.
  void MoveCStr(int indent, std::string_view text, std::uint16_t attrs);
  void PutAttribute(int indent, std::uint8_t attr);
  void PutChar(int indent, char c);

  TScreenCell Data[maxViewWidth];
};

// Width of a text without its '~' hot-key marks.
int CStrLen(std::string_view text);
