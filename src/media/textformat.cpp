/*
 * Classifies bytes as text or binary, decodes UTF-8 and lays out hex-dump lines.
 * DetectTextEncoding steps through a sample with DecodeUtf8 and asks SequenceLength, which the
 * decoder uses too, whether a failed sequence was bad or merely cut by the end of the sample.
 * FormatHexLine stands apart and uses none of these.
 */
#include "media/textformat.h"

#include <cstdio>

namespace {

bool IsTextControl(std::uint8_t c) {
  return c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == 0x1A;
}

// The length of the UTF-8 sequence whose lead byte is c, 0 for a byte that
// cannot lead one.
std::size_t SequenceLength(std::uint8_t c) {
  if (c < 0x80) return 1;
  // C0 and C1 could begin nothing but overlong forms, and F5 and above would lie past U+10FFFF.
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::string_view TextEncodingName(TTextEncoding encoding) {
  switch (encoding) {
    case TTextEncoding::Ascii: return "ASCII";
    case TTextEncoding::Utf8: return "UTF-8";
    case TTextEncoding::Cp437: return "CP437";
    case TTextEncoding::Binary: return "binary";
  }
  return "binary";
}

TUtf8Char DecodeUtf8(std::span<const std::uint8_t> bytes) {
  constexpr TUtf8Char invalid{0xFFFD, 1};
  // Length 0 moves a caller nowhere, so a loop must see the end of its bytes by itself.
  if (bytes.empty()) return TUtf8Char{0xFFFD, 0};
  const std::uint8_t lead = bytes[0];
  const std::size_t length = SequenceLength(lead);
  if (length == 0 || length > bytes.size()) return invalid;
  if (length == 1) return TUtf8Char{lead, 1};
  // The mask keeps the lead byte's payload, 4 bits for length 3. For E2 82 AC cp goes from 0x2 to
  // 0x82 to 0x20AC.
  char32_t cp = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((bytes[i] & 0xC0) != 0x80) return invalid;
    cp = cp << 6 | (bytes[i] & 0x3Fu);
  }
  // Overlong forms, surrogates and code points past U+10FFFF are not characters.
  constexpr char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < minimum[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return invalid;
  return TUtf8Char{cp, length};
}

TTextEncoding DetectTextEncoding(std::span<const std::uint8_t> sample) {
  std::size_t controls = 0;
  bool high = false, validUtf8 = true;
  for (std::size_t i = 0; i < sample.size();) {
    const std::uint8_t c = sample[i];
    if (c == 0) return TTextEncoding::Binary;
    if ((c < 0x20 || c == 0x7F) && !IsTextControl(c)) ++controls;
    if (c < 0x80) {
      ++i;
      continue;
    }
    high = true;
    const TUtf8Char decoded = DecodeUtf8(sample.subspan(i));
    bool cutAtEnd = SequenceLength(c) > sample.size() - i;
    for (std::size_t k = i + 1; cutAtEnd && k < sample.size(); ++k)
      cutAtEnd = (sample[k] & 0xC0) == 0x80;
    // A real U+FFFD in the sample has length 3 and so is not taken for an error.
    if (decoded.CodePoint == 0xFFFD && decoded.Length == 1 && !cutAtEnd) validUtf8 = false;
    i += cutAtEnd ? sample.size() - i : decoded.Length;
  }
  // In 1000 bytes 31 controls pass (992) and 32 do not (1024); an empty sample goes on to ASCII.
  if (controls * 32 > sample.size()) return TTextEncoding::Binary;
  if (!high) return TTextEncoding::Ascii;
  return validUtf8 ? TTextEncoding::Utf8 : TTextEncoding::Cp437;
}

std::string FormatHexLine(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  if (bytes.size() > hexBytesPerLine) bytes = bytes.first(hexBytesPerLine);
  char number[24];
  std::snprintf(number, sizeof number, "%08llx ", static_cast<unsigned long long>(offset));
  std::string line = number;
  for (std::size_t i = 0; i < hexBytesPerLine; ++i) {
    if (i == 8) line += ' ';
    if (i < bytes.size()) {
      std::snprintf(number, sizeof number, " %02x", bytes[i]);
      line += number;
    } else {
      // As wide as the " %02x" of a byte that is there.
      line += "   ";
    }
  }
  line += "  ";
  for (const std::uint8_t c : bytes) line += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '.';
  return line;
}
