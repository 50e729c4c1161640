#include "ops/wildcard.h"

#include <algorithm>

#include "pak/memberpattern.h"
#include "runtime/displaytext.h"

// Two cursors walk pattern and name; see the header for the rule. A cursor may
// pass the end of the name (a '?' there), so positions are compared with >=.
bool MatchesTwoCursorWildcard(std::string_view name, std::string_view pattern) {
  std::size_t p = 0;
  std::size_t n = 0;
  while (p < pattern.size()) {
    switch (pattern[p]) {
      case '*': {
        const std::size_t patternDot = pattern.find('.', p + 1);
        p = patternDot == std::string_view::npos ? pattern.size() : patternDot;
        const std::size_t nameDot = n < name.size() ? name.find('.', n) : std::string_view::npos;
        n = nameDot == std::string_view::npos ? std::max(n, name.size()) : nameDot;
        break;
      }
      case '?':
        // One character of the name, however many bytes of UTF-8 it takes.
        ++p;
        n = n < name.size() ? NextCharStart(name, n) : n + 1;
        break;
      case '.':
        if (n < name.size()) {
          if (name[n] != '.') return false;
          ++n;
        }
        ++p;
        break;
      default:
        if (n >= name.size() || name[n] != pattern[p]) return false;
        ++p;
        ++n;
        break;
    }
  }
  return n >= name.size();
}

TExtractWildcard::TExtractWildcard(std::string_view wildcard) {
  // A wildcard that is no list is used as typed, backslashes and all.
  std::vector<std::string> list = PatternList(wildcard);
  if (list.size() == 1 && list.front() == wildcard) {
    wildcards_ = std::move(list);
    return;
  }
  for (const std::string& one : list) wildcards_.push_back(Unescaped(one));
}

bool TExtractWildcard::Matches(std::string_view baseName) const {
  for (const std::string& wildcard : wildcards_)
    if (MatchesTwoCursorWildcard(baseName, wildcard)) return true;
  return false;
}

std::string StripPath(std::string_view memberName) {
  const std::size_t slash = memberName.rfind('/');
  return std::string(slash == std::string_view::npos ? memberName : memberName.substr(slash + 1));
}

void StripControlChars(std::string& text) {
  std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 32; });
}

std::string DestinationFolder(std::string typed) {
  StripControlChars(typed);
  if (typed.empty()) typed = ".";
  if (typed.back() != '/') typed += '/';
  return typed;
}
