// How text, held as the host's bytes, appears on the screen: valid UTF-8 as its
// characters; a byte that is not part of valid UTF-8, a control character and
// any other character a terminal would not draw as its code page 437 glyph, so
// that names made on DOS look as they did and nothing reaches the terminal raw.
// Widths are in cells: wide (East Asian) characters take two, combining marks none.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct TGlyph {
  char32_t Char = U' ';
  int Width = 1;           // 0 for a combining mark, 1, or 2
  std::size_t Length = 1;  // bytes of the text it stands for
};

// The glyph that the bytes from pos on begin with (pos < text.size()).
TGlyph NextGlyph(std::string_view text, std::size_t pos);

// Cells a character takes: 0 for a combining mark, 2 for a wide one, else 1.
int CharWidth(char32_t c);

// Cells the text takes.
int TextWidth(std::string_view text);

// Where the character at or before pos ends or starts, as an editor steps: a
// glyph together with the combining marks behind it is one character.
std::size_t NextCharStart(std::string_view text, std::size_t pos);
std::size_t PrevCharStart(std::string_view text, std::size_t pos);

// Bytes of the longest run of whole characters from the start within bytes bytes:
// a cap on bytes that cuts no character in two.
std::size_t WholeCharsWithin(std::string_view text, std::size_t bytes);

// Bytes of the longest run of whole characters from the start that fits in width cells.
std::size_t FittingPrefix(std::string_view text, int width);

// Bytes of the shortest run of whole characters at the end that leaves the rest
// within width cells: where the part that fits at the end starts.
std::size_t FittingSuffix(std::string_view text, int width);

// Where the first character that starts at or after cell column starts (a wide
// character across that column is passed over).
std::size_t ColumnOffset(std::string_view text, int column);

// The text cut to width cells, or padded with blanks to width cells.
std::string FitToWidth(std::string_view text, int width);

std::string EncodeUtf8(char32_t c);

// The text with its case folded (and its characters composed), as a file
// system that ignores case compares names: "Ä.TXT" and "ä.txt" fold alike.
// Bytes that are not UTF-8 are folded as ASCII only.
std::string FoldCase(std::string_view text);
