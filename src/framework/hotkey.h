// The hot key of a control's text: the character after the first '~', upper-cased.
#pragma once

#include <string_view>

// 0 when the text marks no hot key.
char HotKey(std::string_view text);
