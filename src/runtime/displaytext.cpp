/*
 * Splits raw bytes into glyphs, then measures, steps through and cuts text by terminal cells, and
 * folds case for comparing names. NextGlyph decodes at one byte offset; NextCharStart joins that
 * glyph with the zero-width marks after it, and the stepping and fitting functions build on this,
 * so their cuts fall between whole characters. Offsets passed in should be character starts, since
 * decoding from the middle of a sequence yields byte glyphs. Nothing is remembered between calls,
 * so a step backward scans again from the start.
 */
#include "runtime/displaytext.h"

#include <cstdlib>
#include <utf8proc.h>

#include "runtime/cp437.h"

namespace {

TGlyph ByteGlyph(unsigned char b) { return {kCp437ToUnicode[b], 1, 1}; }

// Characters a terminal would not draw as one glyph of known width: controls,
// format characters (bidirectional overrides among them), separators that
// break lines, surrogates, private use and unassigned code points.
bool Drawable(char32_t c) {
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CF:
    case UTF8PROC_CATEGORY_CS:
    case UTF8PROC_CATEGORY_CO:
    case UTF8PROC_CATEGORY_CN:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP: return false;
    default: return true;
  }
}

}  // namespace

TGlyph NextGlyph(std::string_view text, std::size_t pos) {
  const auto b = static_cast<unsigned char>(text[pos]);
  if (b < 0x80) return b < 0x20 || b == 0x7F ? ByteGlyph(b) : TGlyph{b, 1, 1};
  utf8proc_int32_t c = 0;
  const auto length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + pos),
                                       static_cast<utf8proc_ssize_t>(text.size() - pos), &c);
  // The fallback consumes one byte, not the whole sequence: U+200B (E2 80 8B) is a format
  // character, so it comes out as three glyphs of one cell each over three calls.
  if (length <= 0 || !Drawable(static_cast<char32_t>(c))) return ByteGlyph(b);
  return {static_cast<char32_t>(c), CharWidth(static_cast<char32_t>(c)),
          static_cast<std::size_t>(length)};
}

int CharWidth(char32_t c) {
  if (c < 0x80) return 1;
  const int width = utf8proc_charwidth(static_cast<utf8proc_int32_t>(c));
  if (width == 0) {
    const auto category = utf8proc_category(static_cast<utf8proc_int32_t>(c));
    // Only marks combine; anything else of no width still gets its cell.
    return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_ME ? 0 : 1;
  }
  return width >= 2 ? 2 : 1;
}

int TextWidth(std::string_view text) {
  int width = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    // Printable ASCII, most of any text here, takes one cell a byte.
    if (const auto b = static_cast<unsigned char>(text[pos]); b >= 0x20 && b < 0x7F) {
      ++width;
      ++pos;
      continue;
    }
    const TGlyph g = NextGlyph(text, pos);
    width += g.Width;
    pos += g.Length;
  }
  return width;
}

std::size_t NextCharStart(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return text.size();
  // The first glyph is taken whatever its width, so a mark with nothing before it counts as a
  // character and every call before the end advances.
  pos += NextGlyph(text, pos).Length;
  while (pos < text.size()) {
    const TGlyph g = NextGlyph(text, pos);
    if (g.Width != 0) break;
    pos += g.Length;
  }
  return pos;
}

std::size_t PrevCharStart(std::string_view text, std::size_t pos) {
  std::size_t start = 0;
  // UTF-8 and marks are grouped forward, so this walks from the start until a character ends at or
  // after pos. pos must not exceed text.size(), where next stops growing.
  for (std::size_t next = 0; (next = NextCharStart(text, start)) < pos;) start = next;
  return pos == 0 ? 0 : start;
}

std::size_t WholeCharsWithin(std::string_view text, std::size_t bytes) {
  // Also ends the loop below: at the end of the text next stays at text.size(), which must be
  // greater than bytes.
  if (bytes >= text.size()) return text.size();
  std::size_t pos = 0;
  for (std::size_t next = 0; (next = NextCharStart(text, pos)) <= bytes;) pos = next;
  return pos;
}

std::size_t FittingPrefix(std::string_view text, int width) {
  std::size_t pos = 0;
  int used = 0;
  while (pos < text.size()) {
    const std::size_t next = NextCharStart(text, pos);
    const int w = TextWidth(text.substr(pos, next - pos));
    if (used + w > width) break;
    used += w;
    pos = next;
  }
  return pos;
}

std::size_t FittingSuffix(std::string_view text, int width) {
  std::size_t start = text.size();
  int used = 0;
  while (start > 0) {
    // Each step rescans from the start, so the cost grows with the square of the text's length.
    const std::size_t before = PrevCharStart(text, start);
    const int w = TextWidth(text.substr(before, start - before));
    if (used + w > width) break;
    used += w;
    start = before;
  }
  return start;
}

std::size_t ColumnOffset(std::string_view text, int column) {
  std::size_t pos = 0;
  int at = 0;
  while (pos < text.size() && at < column) {
    const std::size_t next = NextCharStart(text, pos);
    at += TextWidth(text.substr(pos, next - pos));
    pos = next;
  }
  return pos;
}

std::string FitToWidth(std::string_view text, int width) {
  std::string result(text.substr(0, FittingPrefix(text, width)));
  const int used = TextWidth(result);
  // A wide character that would cross the edge is left out and its cell padded: one narrow and one
  // wide character at width 2 give the narrow one and a blank.
  if (width > used) result.append(static_cast<std::size_t>(width - used), ' ');
  return result;
}

std::string EncodeUtf8(char32_t c) {
  utf8proc_uint8_t bytes[4];
  // The length is 0 for a value above U+10FFFF, which gives an empty string.
  const auto length = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), bytes);
  return {reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)};
}

std::string FoldCase(std::string_view text) {
  std::string result(text);
  // Plain ASCII, nearly every member name, folds to its lower case and
  // composes to itself: no call into the general way per name.
  bool ascii = true;
  for (char& c : result) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (ascii) return result;
  utf8proc_uint8_t* folded = nullptr;
  // Composing makes "a" followed by U+0308 equal to the single character "ä". The buffer is
  // allocated by utf8proc and freed here; on failure there is none to free.
  const auto length = utf8proc_map(
      reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
      static_cast<utf8proc_ssize_t>(text.size()), &folded,
      static_cast<utf8proc_option_t>(UTF8PROC_CASEFOLD | UTF8PROC_COMPOSE | UTF8PROC_STABLE));
  if (length >= 0) {
    result.assign(reinterpret_cast<const char*>(folded), static_cast<std::size_t>(length));
    std::free(folded);
    return result;
  }
  // One invalid byte fails the whole mapping, so even valid non-ASCII letters elsewhere in the
  // text keep their case.
  result = text;
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}
