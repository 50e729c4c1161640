// Code page 437: the glyph of each byte that is not valid UTF-8 text, and the
// nearest ASCII of each glyph for terminals without UTF-8.
#pragma once

extern const char32_t kCp437ToUnicode[256];
extern const char kCp437ToAscii[257];
// The code page 437 character of a Unicode one, or -1 when it has none.
int UnicodeToCp437(char32_t c);
