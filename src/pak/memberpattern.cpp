#include "pak/memberpattern.h"

#include <cstddef>
#include <vector>

namespace {

// Matching by recursion over (pattern position, name position) with each pair
// decided once, so that no pattern of many stars takes exponential time.
class TPatternMatch {
 public:
  TPatternMatch(std::string_view name, std::string_view pattern)
      : name_(name), pattern_(pattern), known_((pattern.size() + 1) * (name.size() + 1), unknown) {}

  bool At(std::size_t p, std::size_t n) {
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
    if (n == name_.size()) return false;
    if (c == '?') return name_[n] != '/' && At(p + 1, n + 1);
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
