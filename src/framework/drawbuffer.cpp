/*
 * Composes a line of screen cells in memory, clipping each write to the buffer's bounds. Text goes
 * through PutText, which splits it into glyphs and handles combining marks and double-width
 * characters. MoveCStr and CStrLen cut a text at '~' in the same way, so the measured width agrees
 * with what is drawn.
 */
#include "framework/drawbuffer.h"

#include <algorithm>
#include <memory>
#include <string>

#include "runtime/displaytext.h"

TDrawBuffer::TDrawBuffer(int width) {
  // Data sits in a union, so its cells are not constructed by themselves; this constructs the
  // first width cells. The others must be filled before they are read.
  std::uninitialized_fill_n(Data, std::clamp(width, 0, maxViewWidth), TScreenCell{});
}

void TDrawBuffer::MoveChar(int indent, char32_t c, std::uint8_t attr, int count) {
  const int end = std::min(maxViewWidth, indent + count);
  // A negative indent cuts off the left part: indent -2 with count 5 fills cells 0 to 2.
  for (int i = std::max(indent, 0); i < end; ++i) {
    if (c != 0) {
      Data[i].Char = c;
      // Marks belong to the old character and would otherwise show on the new one.
      Data[i].Marks = {};
    }
    if (attr != 0) Data[i].SetAttr(attr);
  }
}

int TDrawBuffer::PutText(int x, std::string_view text, std::uint8_t attr) {
  const auto put = [&](int at, char32_t c) {
    if (at < 0 || at >= maxViewWidth) return;
    Data[at].Char = c;
    Data[at].Marks = {};
    if (attr != 0) Data[at].SetAttr(attr);
  };
  for (std::size_t pos = 0; pos < text.size() && x < maxViewWidth;) {
    const TGlyph g = NextGlyph(text, pos);
    pos += g.Length;
    if (g.Width == 0) {
      // A mark goes over the character before it; one with nothing before it
      // in this text gets a blank of its own.
      TScreenCell* base = nullptr;
      // pos - g.Length is where this glyph starts; above 0, an earlier glyph of the same text lies
      // to the left.
      if (x > 0 && x <= maxViewWidth && pos - g.Length > 0) base = &Data[x - 1];
      // The mark belongs to the wide character's first cell: with its halves in 4 and 5 and x at
      // 6, base moves from 5 to 4.
      if (base && base->Char == kWideCharTail && x > 1) base = &Data[x - 2];
      if (!base) {
        put(x, U' ');
        if (x >= 0) base = &Data[x];
        ++x;
      }
      if (base) {
        // Takes the first free slot; when all are in use the mark is dropped.
        for (char32_t& mark : base->Marks) {
          if (mark == 0) {
            mark = g.Char;
            break;
          }
        }
      }
      continue;
    }
    put(x, g.Char);
    if (g.Width == 2) {
      // A wide character whose right half would fall off the line is a blank.
      if (x + 1 >= maxViewWidth) {
        put(x, U' ');
      } else {
        put(x + 1, kWideCharTail);
      }
    }
    x += g.Width;
  }
  return x;
}

int TDrawBuffer::MoveStr(int indent, std::string_view text, std::uint8_t attr) {
  return PutText(indent, text, attr) - indent;
}

int TDrawBuffer::MoveStr(int indent, std::string_view text, std::uint8_t attr, int width) {
  return MoveStr(indent, text.substr(0, FittingPrefix(text, width)), attr);
}

void TDrawBuffer::MoveCStr(int indent, std::string_view text, std::uint16_t attrs) {
  bool high = false;
  int x = indent;
  // The <= allows a last empty piece: "O~K~" gives "O" low, "K" high and "" low, then pos is 5 and
  // the loop ends.
  for (std::size_t pos = 0; pos <= text.size();) {
    const std::size_t mark = std::min(text.find('~', pos), text.size());
    const auto attr = static_cast<std::uint8_t>(high ? attrs >> 8 : attrs & 0xFF);
    // MoveCStr sets the colour of every cell it draws, also to a zero attribute.
    const int from = x;
    x = PutText(x, text.substr(pos, mark - pos), 0);
    // Clipped on both sides, because PutText also counts cells outside the buffer in the x it
    // returns.
    for (int i = std::max(from, 0); i < std::min(x, maxViewWidth); ++i) Data[i].SetAttr(attr);
    high = !high;
    pos = mark + 1;
  }
}

void TDrawBuffer::PutAttribute(int indent, std::uint8_t attr) {
  if (indent >= 0 && indent < maxViewWidth) Data[indent].SetAttr(attr);
}

void TDrawBuffer::PutChar(int indent, char32_t c) {
  if (indent >= 0 && indent < maxViewWidth) {
    Data[indent].Char = c;
    Data[indent].Marks = {};
  }
}

void TDrawBuffer::MoveDirectColor(int indent, TRgb fg, TRgb bg, int count) {
  const int end = std::min(maxViewWidth, indent + count);
  for (int i = std::max(indent, 0); i < end; ++i) {
    Data[i].Fg = fg;
    Data[i].Bg = bg;
  }
}

int CStrLen(std::string_view text) {
  int width = 0;
  for (std::size_t pos = 0; pos <= text.size();) {
    const std::size_t mark = std::min(text.find('~', pos), text.size());
    // The marks themselves are left out, so "O~K~" measures 1 + 1 + 0 = 2.
    width += TextWidth(text.substr(pos, mark - pos));
    pos = mark + 1;
  }
  return width;
}
