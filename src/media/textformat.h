// What a member's bytes are as text, and how the viewer shows them: encoding
// detection from a sample, UTF-8 decoding, and hex-dump lines.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

enum class TTextEncoding { Ascii, Utf8, Cp437, Binary };

std::string_view TextEncodingName(TTextEncoding encoding);

// Judges a sample from the start of a member: binary when it holds a NUL or
// more than one control byte in 32 that text does not use (tab, line ends,
// form feed and the DOS end-of-file mark are text); otherwise ASCII when every
// byte is below 128, UTF-8 when the high bytes form valid sequences (one cut
// by the end of the sample counts as valid), code page 437 else.
TTextEncoding DetectTextEncoding(std::span<const std::uint8_t> sample);

// Decodes one UTF-8 character at the front of bytes: its code point and length.
// An invalid or cut sequence yields U+FFFD for its first byte.
struct TUtf8Char {
  char32_t CodePoint;
  std::size_t Length;
};
TUtf8Char DecodeUtf8(std::span<const std::uint8_t> bytes);

// Bytes shown in one hex-dump line.
constexpr std::size_t hexBytesPerLine = 16;

// "00000010  48 65 6c 6c 6f 0a 00 ff  01 02 ...  Hello...": the offset in 8 hex
// digits (more for members beyond 4 GiB), up to 16 bytes in two groups of 8,
// then the printable ASCII of the bytes, '.' for the others. A short last line
// is padded so its text column stands where the others' does.
std::string FormatHexLine(std::uint64_t offset, std::span<const std::uint8_t> bytes);
