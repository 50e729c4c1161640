// One line of screen cells that a view fills and then writes in one go.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/screencell.h"

// The widest line a view draws at once: room for any terminal's width.
constexpr int maxViewWidth = 1024;

class TDrawBuffer {
 public:
  // Every cell blank.
  TDrawBuffer() : TDrawBuffer(maxViewWidth) {}
  // The first width cells blank and the rest unset, for a view that writes no
  // more than width cells of it: a view draws often, and a blank line of all
  // maxViewWidth cells costs more than most views' drawing.
  explicit TDrawBuffer(int width);

  // Fills count cells from indent with the one-cell character c and attr; a zero
  // c or attr leaves that half as it was.
  void MoveChar(int indent, char32_t c, std::uint8_t attr, int count);
  // Draws text (the host's bytes, see displaytext.h) from indent; a zero attr
  // keeps the cells' colours. Returns the cells it took.
  int MoveStr(int indent, std::string_view text, std::uint8_t attr);
  // The same, with no more of the text than its whole characters that fit in width cells.
  int MoveStr(int indent, std::string_view text, std::uint8_t attr, int width);
  // Draws text, switching between the low and high byte of attrs at each '~'.
  void MoveCStr(int indent, std::string_view text, std::uint16_t attrs);
  void PutAttribute(int indent, std::uint8_t attr);
  void PutChar(int indent, char32_t c);
  // Gives count cells from indent direct colours (pictures; see TRgb).
  void MoveDirectColor(int indent, TRgb fg, TRgb bg, int count);

  union {
    TScreenCell Data[maxViewWidth];
  };

 private:
  // Puts text's glyphs from x on, each with attr unless it is zero; returns the next x.
  int PutText(int x, std::string_view text, std::uint8_t attr);
};

// Width in cells of a text without its '~' hot-key marks.
int CStrLen(std::string_view text);
