// Member patterns: the one language in which the list's filter and marks,
// UNPACK and DELETE name members (EXTRACT keeps its own wildcard rule,
// ops/wildcard.h):
// - a pattern without '/' matches the member's base name, in any folder, as
//   .gitignore does: "*.wav" takes a.wav and sound/a.wav;
// - a pattern with a '/' matches the whole name; a leading '/' anchors it at
//   the root and is no part of it: "/a.wav" takes a.wav only;
// - '*' stands for any run of characters within one component, '?' for one
//   character other than '/' (the bytes of one UTF-8 character, or one byte
//   that is no part of one), "**" for any run across components ("**/" also
//   for none, so "**/*.wav" takes "a.wav" too), and '\' makes the character
//   after it stand for itself; every other character stands for itself, case
//   for case;
// - a pattern in braces, "{maps/e1m1.bsp,/a.wav}", is a list: a member
//   matches when it matches one of the patterns, which are separated by ','
//   (a ',' or '}' of a pattern is written \, or \}).
// Only '/' separates components here: a caller that reads a stored '\' as a
// separator turns it into '/' first (StoredNamePath).
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TMemberPattern {
 public:
  explicit TMemberPattern(std::string_view pattern);
  bool Matches(std::string_view name) const;

 private:
  struct TGlob {
    std::string Text;
    bool WholeName = false;
  };
  std::vector<TGlob> globs_;
};

bool MatchesMemberPattern(std::string_view name, std::string_view pattern);
// The whole-name rule alone: '*', '?', "**" and '\' as above, on the whole name.
bool MatchesPathGlob(std::string_view name, std::string_view glob);

// The patterns of a list as written, escapes kept; a pattern that is no list
// is a list of itself.
std::vector<std::string> PatternList(std::string_view pattern);
// The pattern with each '\' that makes a character stand for itself removed.
std::string Unescaped(std::string_view pattern);
// The pattern that matches this name and no other: anchored when it has no
// '/', its wildcard, list and escape characters escaped.
std::string ExactNamePattern(std::string_view name);
// The pattern of every member under folder, a name ending in '/' ("maps/"
// gives "maps/**").
std::string FolderPattern(std::string_view folder);
// The list of these patterns; one pattern stands for itself.
std::string ListPattern(const std::vector<std::string>& patterns);
