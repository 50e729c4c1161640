/*
 * Finds the character after the first tilde: "~o~k" gives 'O', "~~" gives 0.
 */
#include "framework/hotkey.h"

#include <cctype>

char HotKey(std::string_view text) {
  const auto tilde = text.find('~');
  if (tilde == std::string_view::npos || tilde + 1 >= text.size() || text[tilde + 1] == '~') {
    return 0;
  }
  return static_cast<char>(std::toupper(static_cast<unsigned char>(text[tilde + 1])));
}
