// Member selection and name clean-up for extraction: the wildcard rule (a '*'
// runs to the next '.', a '?' takes one character (however many bytes of UTF-8
// it is) and also a '.' or the end of the name, case
// matters), the base name of a member, control characters out of a text, and
// the destination folder a typed text names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Whether a member's base name matches the extraction wildcard, case for case.
// (The file dialog lists files by its own rule, MatchesDosFileWildcard; the
// list, marks, UNPACK and DELETE by member patterns, pak/memberpattern.h.)
bool MatchesTwoCursorWildcard(std::string_view name, std::string_view pattern);
// EXTRACT's selection: the wildcard, or each wildcard of a list in braces
// ("{*.wav,*.lmp}", a ',' or '}' of one written \, or \}), by the rule above.
class TExtractWildcard {
 public:
  explicit TExtractWildcard(std::string_view wildcard);
  bool Matches(std::string_view baseName) const;

 private:
  std::vector<std::string> wildcards_;
};
// The part of a member name after its last '/' ('\' is no separator here).
std::string StripPath(std::string_view memberName);
// Removes every character below 32, in place.
void StripControlChars(std::string& text);
// The folder a typed destination names, ending in '/', its control
// characters removed; a text of nothing else (a stray tab) is the current
// folder, never the root that a lone '/' would name.
std::string DestinationFolder(std::string typed);
