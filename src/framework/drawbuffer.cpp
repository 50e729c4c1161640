#include "framework/drawbuffer.h"

#include <algorithm>

void TDrawBuffer::MoveChar(int indent, char c, std::uint8_t attr, int count) {
  const int end = std::min(maxViewWidth, indent + count);
  for (int i = std::max(indent, 0); i < end; ++i) {
    if (c != 0) Data[i].Char = static_cast<std::uint8_t>(c);
    if (attr != 0) Data[i].Attr = attr;
  }
}

void TDrawBuffer::MoveStr(int indent, std::string_view text, std::uint8_t attr) {
  int x = indent;
  for (char c : text) {
    if (x >= maxViewWidth) break;
    if (x >= 0) {
      Data[x].Char = static_cast<std::uint8_t>(c);
      if (attr != 0) Data[x].Attr = attr;
    }
    ++x;
  }
}

void TDrawBuffer::MoveCStr(int indent, std::string_view text, std::uint16_t attrs) {
  bool high = false;
  int x = indent;
  for (char c : text) {
    if (c == '~') {
      high = !high;
      continue;
    }
    if (x >= maxViewWidth) break;
    if (x >= 0) {
      Data[x].Char = static_cast<std::uint8_t>(c);
      Data[x].Attr = static_cast<std::uint8_t>(high ? attrs >> 8 : attrs & 0xFF);
    }
    ++x;
  }
}

void TDrawBuffer::PutAttribute(int indent, std::uint8_t attr) {
  if (indent >= 0 && indent < maxViewWidth) Data[indent].Attr = attr;
}

void TDrawBuffer::PutChar(int indent, char c) {
  if (indent >= 0 && indent < maxViewWidth) Data[indent].Char = static_cast<std::uint8_t>(c);
}

int CStrLen(std::string_view text) {
  return static_cast<int>(text.size() - std::count(text.begin(), text.end(), '~'));
}
