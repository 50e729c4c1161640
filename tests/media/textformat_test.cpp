// Encoding detection, UTF-8 decoding and hex-dump lines.
#include "media/textformat.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The span only borrows the text, so the string must outlive it; a temporary lasts until the end
// of the call it is passed to. The length comes from size(), which keeps NUL bytes in the sample.
std::span<const std::uint8_t> AsBytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(TTextEncoding, DetectedFromASample) {
  struct Case {
    std::string name, sample;
    TTextEncoding expected;
  };
  // A sequence cut off by the sample's end still counts as UTF-8, since a sample may stop inside a
  // character. Overlong forms (c0 af for a slash) and surrogates (ed a0 80 is U+D800) are not
  // valid UTF-8, so those texts fall back to CP437.
  const Case cases[] = {
      {"plain", "// quake.rc\r\nexec default.cfg\n\tbind x\f\x1a", TTextEncoding::Ascii},
      {"empty", "", TTextEncoding::Ascii},
      {"utf8", "caf\xc3\xa9 \xe2\x96\x80 \xf0\x9f\x98\x80", TTextEncoding::Utf8},
      {"utf8 cut at the end", "caf\xc3\xa9 \xe2\x96", TTextEncoding::Utf8},
      {"cp437 box", "\xc9\xcd\xcd\xbb hello \xba", TTextEncoding::Cp437},
      {"overlong", "a\xc0\xaf", TTextEncoding::Cp437},
      {"surrogate", "a\xed\xa0\x80z", TTextEncoding::Cp437},
      {"nul", std::string("ab\0cd", 5), TTextEncoding::Binary},
      {"controls", "ab\x01\x02\x03\x04", TTextEncoding::Binary},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DetectTextEncoding(AsBytes(c.sample)), c.expected);
  }
  // One stray control byte in a long text leaves it text.
  EXPECT_EQ(DetectTextEncoding(AsBytes(std::string(100, 'a') + "\x1b")), TTextEncoding::Ascii);
  EXPECT_EQ(TextEncodingName(TTextEncoding::Cp437), "CP437");
}

TEST(Utf8, DecodesOneCharacterOrReplacesABadByte) {
  struct Case {
    std::string bytes;
    char32_t codePoint;
    std::size_t length;
  };
  // A bad sequence uses up one byte only, so decoding resumes at the next: after c3 the bracket is
  // still read as itself. The bytes f4 90 80 80 would give U+110000, one past the last code point.
  const Case cases[] = {
      {"A", U'A', 1},
      {"\xc3\xa9x", U'é', 2},
      {"\xe2\x96\x80", U'▀', 3},
      {"\xf0\x9f\x98\x80", U'😀', 4},
      {"\xe2\x96", 0xFFFD, 1},
      {"\xff", 0xFFFD, 1},
      {"\xc3(", 0xFFFD, 1},
      {"\xf4\x90\x80\x80", 0xFFFD, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const TUtf8Char decoded = DecodeUtf8(AsBytes(c.bytes));
    EXPECT_EQ(decoded.CodePoint, c.codePoint);
    EXPECT_EQ(decoded.Length, c.length);
  }
}

TEST(HexDump, FullAndShortLinesKeepTheirColumns) {
  // The explicit length keeps the NUL, where the literal would otherwise end: 13 characters, then
  // 0a, 00 and ff make 16.
  const std::string full("Hello, world!\n\x00\xff", 16);
  EXPECT_EQ(FormatHexLine(0x10, AsBytes(full)),
            "00000010  48 65 6c 6c 6f 2c 20 77  6f 72 6c 64 21 0a 00 ff  Hello, world!...");
  EXPECT_EQ(FormatHexLine(0x20, AsBytes("AB")),
            "00000020  41 42                                             AB");
  // An offset over 32 bits widens its column to nine digits instead of losing the top one.
  EXPECT_EQ(FormatHexLine(0x123456789ull, AsBytes("A")).substr(0, 13), "123456789  41");
  // More than 16 bytes: only the first 16 are shown.
  EXPECT_EQ(FormatHexLine(0, AsBytes(std::string(20, 'z'))).size(), 8 + 2 + 16 * 3 + 1 + 1 + 16);
}

}  // namespace
