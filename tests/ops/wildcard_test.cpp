/*
 * Checks three text helpers with tables and single calls, without files or an archive. The
 * wildcard matcher moves one cursor through the name and one through the pattern, and its odd
 * results are fixed here as the rule. The path helper returns the part after the last slash, while
 * the control character helper changes its argument in place.
 */
#include "ops/wildcard.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(MatchesTwoCursorWildcard, TwoCursorRule) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  };
  // A '*' skips to the next dot in both name and pattern, so "A*B.TXT" ignores the B, and "*"
  // alone fails on README.TXT because the dot is left over. A '?' takes any character, even a dot,
  // or nothing once the name has ended.
  const Case cases[] = {
      {"README.TXT", "*.*", true},
      {"README", "*.*", true},
      {".PROFILE", "*.*", true},
      {"A.B.TXT", "*.*", false},
      {"A.B.TXT", "*.TXT", false},
      {"README.TXT", "*", false},
      {"README", "*", true},
      {"readme.txt", "*.TXT", false},
      {"AXYZ.TXT", "A*B.TXT", true},
      {"X.C", "*B.C", true},
      {"ABC.TXT", "A*", false},
      {"A", "A??", true},
      {"ABC", "A??", true},
      {"ABCD", "A??", false},
      {"A", "A?.", true},
      {"A", "A?.TXT", false},
      {"A.B", "A?B", true},
      {"FILE1.TXT", "FILE?.TXT", true},
      {"FILE.TXT", "FILE?.TXT", false},
      {"FILE12.TXT", "FILE?.TXT", false},
      {"README", "README.", true},
      {"README.TXT", "README.", false},
      {"", "*.*", true},
      {"", "", true},
      {"A", "", false},
      // Cursors that passed the end of the name stay past it.
      {"AB", "??*", true},
      {"A", "??*.*", true},
      {"AB", "A?Z", false},
      // A '?' takes one character, however many bytes of UTF-8 it is.
      {"é.TXT", "?.TXT", true},
      {"中文.TXT", "??.TXT", true},
      {"ÄB.TXT", "?B.TXT", true},
      {"中.TXT", "??.TXT", false},
      {"\x82.TXT", "?.TXT", true},
      {"é.TXT", "É.TXT", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesTwoCursorWildcard(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST(StripPath, KeepsThePartAfterTheLastSlash) {
  EXPECT_EQ(StripPath("A/B/C.TXT"), "C.TXT");
  EXPECT_EQ(StripPath("DIR/"), "");
  // A backslash is an ordinary character here and separates nothing.
  EXPECT_EQ(StripPath("A\\B.TXT"), "A\\B.TXT");
  EXPECT_EQ(StripPath("PLAIN"), "PLAIN");
  EXPECT_EQ(StripPath(""), "");
}

TEST(StripControlChars, RemovesEveryCharacterBelow32) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // The length 6 is given because the text holds a zero byte, at which a plain literal would end.
  // Character 127 is not below 32 and stays.
  const Case cases[] = {
      {"C:\\OUT\r\n", "C:\\OUT"},
      {"/tmp/\tout", "/tmp/out"},
      {std::string("a\x01\x02\x1F\0b", 6), "ab"},
      {" keeps blanks and \x7F ", " keeps blanks and \x7F "},
      {"", ""},
  };
  // Each case is copied because the call alters the text it is given.
  for (Case c : cases) {
    StripControlChars(c.text);
    EXPECT_EQ(c.text, c.expected);
  }
}

}  // namespace
