/*
 * Decides whether a member name matches a pattern, and builds patterns from names. A pattern is
 * split into its list parts with escapes kept, each part is set to look at the whole name or the
 * base name, and a matcher that remembers its results compares the two. The builders escape what
 * the splitter and the matcher treat as special, so a built pattern passes through the same steps.
 */
#include "pak/memberpattern.h"

#include <cstddef>
#include <vector>

namespace {

constexpr char escape = '\\';

// The bytes of the character at pos: a well-formed UTF-8 sequence, or one byte.
std::size_t CharLength(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4
                             : lead >= 0xE0               ? 3
                             : lead >= 0xC2               ? 2
                                                          : 1;
  // Bytes above 0xF4 got length 3 from the chain above and are brought back to 1 here, as is a
  // sequence cut short by the end of the text.
  if (length == 1 || lead > 0xF4 || pos + length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 1;
  return length;
}

// Matching by recursion over (pattern position, name position) with each pair
// decided once, so that no pattern of many stars takes exponential time.
class TGlobMatch {
 public:
  // One extra row and column hold the positions behind the last byte, so memory grows with the
  // product of both lengths.
  TGlobMatch(std::string_view name, std::string_view pattern)
      : name_(name), pattern_(pattern), known_((pattern.size() + 1) * (name.size() + 1), unknown) {}

  bool At(std::size_t p, std::size_t n) {
    char& known = known_[p * (name_.size() + 1) + n];
    if (known == unknown) known = Decide(p, n) ? yes : no;
    return known == yes;
  }

 private:
  static constexpr char unknown = 0, yes = 1, no = 2;

  // Each call back into At moves p forward, so the recursion ends and never meets a pair still
  // being decided.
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
    // The stars come before this test because they can match nothing at the end of a name;
    // everything below needs a byte.
    if (n == name_.size()) return false;
    if (c == '?') return name_[n] != '/' && At(p + 1, n + CharLength(name_, n));
    // An escaped character, or a '\' that ends the pattern, stands for itself.
    if (c == escape && p + 1 < pattern_.size())
      return name_[n] == pattern_[p + 1] && At(p + 2, n + 1);
    return name_[n] == c && At(p + 1, n + 1);
  }

  std::string_view name_;
  std::string_view pattern_;
  std::vector<char> known_;
};

// Whether the character at pos is escaped: an odd run of '\' before it.
bool IsEscaped(std::string_view text, std::size_t pos) {
  std::size_t run = 0;
  while (run < pos && text[pos - run - 1] == escape) ++run;
  // In "{a\\}" the two '\' pair up and the brace closes the list; in "{a\}" it is escaped and the
  // text is no list.
  return run % 2 == 1;
}

bool IsList(std::string_view pattern) {
  return pattern.size() >= 2 && pattern.front() == '{' && pattern.back() == '}' &&
         !IsEscaped(pattern, pattern.size() - 1);
}

std::string_view BaseName(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

}  // namespace

bool MatchesPathGlob(std::string_view name, std::string_view glob) {
  return TGlobMatch(name, glob).At(0, 0);
}

std::vector<std::string> PatternList(std::string_view pattern) {
  if (!IsList(pattern)) return {std::string(pattern)};
  std::vector<std::string> patterns(1);
  const std::string_view inside = pattern.substr(1, pattern.size() - 2);
  for (std::size_t i = 0; i < inside.size(); ++i) {
    if (inside[i] == escape && i + 1 < inside.size()) {
      // Both bytes are copied together so that an escaped ',' does not split: "{a\,b,c}" gives
      // "a\,b" and "c".
      patterns.back() += inside.substr(i, 2);
      ++i;
    } else if (inside[i] == ',') {
      patterns.emplace_back();
    } else {
      patterns.back() += inside[i];
    }
  }
  return patterns;
}

std::string Unescaped(std::string_view pattern) {
  std::string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A '\' at the very end has nothing to escape and is kept, as the matcher reads it.
    if (pattern[i] == escape && i + 1 < pattern.size()) ++i;
    text += pattern[i];
  }
  return text;
}

std::string ExactNamePattern(std::string_view name) {
  std::string pattern = name.find('/') == std::string_view::npos ? "/" : "";
  for (const char c : name) {
    if (c == escape || c == '*' || c == '?' || c == ',' || c == '{' || c == '}') pattern += escape;
    pattern += c;
  }
  return pattern;
}

std::string FolderPattern(std::string_view folder) { return ExactNamePattern(folder) + "**"; }

std::string ListPattern(const std::vector<std::string>& patterns) {
  if (patterns.size() == 1) return patterns.front();
  std::string list = "{";
  for (const std::string& pattern : patterns) {
    if (list.size() > 1) list += ',';
    list += pattern;
  }
  return list + '}';
}

TMemberPattern::TMemberPattern(std::string_view pattern) {
  for (std::string& text : PatternList(pattern)) {
    TGlob glob;
    // Must be settled before the leading '/' is erased: "/a.wav" becomes "a.wav", which without
    // the flag would also take sound/a.wav.
    glob.WholeName = text.find('/') != std::string::npos;
    if (glob.WholeName && text.front() == '/') text.erase(0, 1);
    glob.Text = std::move(text);
    globs_.push_back(std::move(glob));
  }
}

bool TMemberPattern::Matches(std::string_view name) const {
  for (const TGlob& glob : globs_)
    if (MatchesPathGlob(glob.WholeName ? name : BaseName(name), glob.Text)) return true;
  return false;
}

bool MatchesMemberPattern(std::string_view name, std::string_view pattern) {
  // Splits the pattern anew on every call; for many names, one TMemberPattern kept by the caller
  // does that once.
  return TMemberPattern(pattern).Matches(name);
}
