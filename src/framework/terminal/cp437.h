// Code page 437, the character set of the screen buffer, as the terminal shows it.
#pragma once

extern const char32_t kCp437ToUnicode[256];
extern const char kCp437ToAscii[257];
// The code page 437 character of a Unicode one, or -1 when it has none.
int UnicodeToCp437(char32_t c);
