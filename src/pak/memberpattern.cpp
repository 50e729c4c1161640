/*
 * Decides whether a pattern covers a whole name by asking, for a position in each, whether the two
 * remainders match. At answers from a table and Decide works out what is still unknown, asking At
 * about later positions. The table belongs to one name and one pattern, so each call builds its
 * own.
 */
#include "pak/memberpattern.h"

#include <cstddef>
#include <vector>

namespace {

// The bytes of the character at pos: a well-formed UTF-8 sequence, or one byte.
std::size_t CharLength(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4
                             : lead >= 0xE0               ? 3
                             : lead >= 0xC2               ? 2
                                                          : 1;
  // A lead above 0xF4 came out as 3 in the chain above and is turned back here. A sequence cut
  // short by the end counts as one byte, so a step never leaves the name.
  if (length == 1 || lead > 0xF4 || pos + length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 1;
  return length;
}

// Matching by recursion over (pattern position, name position) with each pair
// decided once, so that no pattern of many stars takes exponential time.
class TPatternMatch {
 public:
  TPatternMatch(std::string_view name, std::string_view pattern)
      : name_(name), pattern_(pattern), known_((pattern.size() + 1) * (name.size() + 1), unknown) {}

  bool At(std::size_t p, std::size_t n) {
    // One row for each pattern position, with a column more than the name has bytes, since either
    // position may stand at the end. The table is never resized, so the reference holds through
    // the recursion.
    char& known = known_[p * (name_.size() + 1) + n];
    if (known == unknown) known = Decide(p, n) ? yes : no;
    return known == yes;
  }

 private:
  static constexpr char unknown = 0, yes = 1, no = 2;

  bool Decide(std::size_t p, std::size_t n) {
    if (p == pattern_.size()) return n == name_.size();
    const char c = pattern_[p];
    if (c == '*' && p + 1 < pattern_.size() && pattern_[p + 1] == '*') {
      const std::size_t rest = p + 2;
      if (rest < pattern_.size() && pattern_[rest] == '/' && At(rest + 1, n)) return true;
      for (std::size_t k = n; k <= name_.size(); ++k)
        if (At(rest, k)) return true;
      return false;
    }
    if (c == '*') {
      for (std::size_t k = n; k <= name_.size(); ++k) {
        if (At(p + 1, k)) return true;
        if (k < name_.size() && name_[k] == '/') break;
      }
      return false;
    }
    // Comes after the stars, which may still match nothing at the end of the name.
    if (n == name_.size()) return false;
    if (c == '?') return name_[n] != '/' && At(p + 1, n + CharLength(name_, n));
    return name_[n] == c && At(p + 1, n + 1);
  }

  std::string_view name_;
  std::string_view pattern_;
  std::vector<char> known_;
};

}  // namespace

bool MatchMemberPattern(std::string_view name, std::string_view pattern) {
  return TPatternMatch(name, pattern).At(0, 0);
}
