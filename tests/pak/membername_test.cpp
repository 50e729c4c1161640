// The member-name rules and the whole-name patterns, as tables.
#include "pak/membername.h"

#include <gtest/gtest.h>
#include <string>

#include "pak/memberpattern.h"
#include "pak/pakerror.h"

namespace {

TEST(MemberName, CleaningAndTheRulesAsATable) {
  const std::string name56 = "maps/" + std::string(51, 'x');
  struct Case {
    std::string typed;
    TPakError status;
    std::string cleaned;
  };
  const Case cases[] = {
      {"maps/e1m1.bsp", pakOk, "maps/e1m1.bsp"},
      {"DOC\\SUB\\A.TXT", pakOk, "DOC/SUB/A.TXT"},
      {"./maps/x.bsp", pakOk, "maps/x.bsp"},
      {"././x", pakOk, "x"},
      {".\\x", pakOk, "x"},
      {".hidden/..x", pakOk, ".hidden/..x"},  // dots inside a component are a name
      {"a b/c d", pakOk, "a b/c d"},
      {name56, pakOk, name56},
      {"./" + name56, pakOk, name56},  // the limit counts what is stored
      {name56 + "y", pakNameTooLong, name56 + "y"},
      {"/abs.txt", pakNameAbsolute, "/abs.txt"},
      {"\\abs.txt", pakNameAbsolute, "/abs.txt"},
      {"//x", pakNameAbsolute, "//x"},
      {"../evil.txt", pakNameBadComponent, "../evil.txt"},
      {"a/../../b", pakNameBadComponent, "a/../../b"},
      {"a/./b", pakNameBadComponent, "a/./b"},
      {"a//b", pakNameBadComponent, "a//b"},
      {"maps/", pakNameBadComponent, "maps/"},
      {"..", pakNameBadComponent, ".."},
      {".", pakNameBadComponent, "."},
      {"./", pakNameBadComponent, ""},
      {"", pakNameBadComponent, ""},
      {"a\\..\\b", pakNameBadComponent, "a/../b"},
  };
  for (const Case& c : cases) {
    const TCleanName clean = CleanMemberName(c.typed);
    EXPECT_EQ(clean.Status, c.status) << c.typed;
    EXPECT_EQ(clean.Name, c.cleaned) << c.typed;
  }
}

TEST(MemberName, StoredNamePathReadsBackslashesAsSeparatorsUpToTheNul) {
  TPakName name{};
  // The explicit length of 12 carries the NUL and the "rest" behind it into the field; built from
  // the literal alone, the string would end at the NUL and the test would not show that the tail
  // is ignored.
  const std::string stored("A\\B.TXT\0rest", 12);
  std::copy(stored.begin(), stored.end(), name.begin());
  EXPECT_EQ(StoredNamePath(name), "A/B.TXT");
  // With all 56 bytes in use there is no NUL, so reading has to stop at the end of the field.
  name.fill('n');
  EXPECT_EQ(StoredNamePath(name), std::string(56, 'n'));
}

TEST(MemberPattern, WholeNamesAsATable) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"maps/*.bsp", "maps/e1m1.bsp", true},
      {"maps/*.bsp", "maps/old/e1m1.bsp", false},  // '*' stays in its component
      {"maps/*.bsp", "e1m1.bsp", false},           // the whole name must match
      {"*.bsp", "maps/e1m1.bsp", false},
      {"*", "readme", true},
      {"*", "a/b", false},
      {"*", "", true},
      {"sound/**", "sound/a.wav", true},
      {"sound/**", "sound/x/y/a.wav", true},
      {"sound/**", "sounds/a.wav", false},
      {"**", "a/b/c", true},
      {"**", "", true},
      {"**/*.wav", "a.wav", true},  // "**/" also stands for no folder
      {"**/*.wav", "sound/x/a.wav", true},
      {"**/*.wav", "sound/a.wav.txt", false},
      {"a/**/b", "a/b", true},
      {"a/**/b", "a/x/y/b", true},
      {"a/**/b", "ab", false},
      {"**.txt", "docs/a/readme.txt", true},
      {"m?p", "map", true},
      {"m?p", "m/p", false},  // '?' is one character of a component
      {"m?p", "mp", false},
      {"?", "", false},
      {"caf?.wav", "caf\xC3\xA9.wav", true},  // one character of two bytes
      {"caf??.wav", "caf\xC3\xA9.wav", false},
      {"caf??.wav", "caf\xE9x.wav", true},  // a byte that is no UTF-8 is one
      {"A.TXT", "a.txt", false},            // case matters
      {"A.TXT", "A.TXT", true},
      {"a*b*c", "axxbyyc", true},
      {"a*b*c", "axxbyy", false},
      {"*.*", "noext", false},
      {"", "", true},
      {"", "a", false},
      {"**/", "a/", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesPathGlob(c.name, c.pattern), c.matches) << c.pattern << " on " << c.name;
}

// The one language of the list, marks, UNPACK and DELETE: base names unless the
// pattern holds a '/', lists in braces, '\' for a character as itself.
TEST(MemberPattern, BaseNameUnlessASlashListsAndEscapes) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.wav", "sound/ambience/a.wav", true},
      {"*.wav", "a.wav", true},
      {"a.wav", "sound/a.wav", true},
      {"/a.wav", "sound/a.wav", false},  // a leading '/' anchors at the root
      {"/a.wav", "a.wav", true},
      {"sound/*.wav", "sound/x/a.wav", false},  // with a '/': the whole name
      {"sound/**", "sound/x/a.wav", true},
      {"s*", "sound/a.wav", false},  // the base name, not the folder
      {"**", "maps/e1m1.bsp", true},
      {"{/a.wav,maps/*.bsp}", "maps/e1m1.bsp", true},
      {"{/a.wav,maps/*.bsp}", "a.wav", true},
      {"{/a.wav,maps/*.bsp}", "b/a.wav", false},
      {"{x\\,y.txt}", "x,y.txt", true},  // an escaped ','
      {"a\\*b", "a*b", true},            // an escaped '*'
      {"a\\*b", "axb", false},
      {"{a}", "a", true},
      {"\\{a}", "{a}", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesMemberPattern(c.name, c.pattern), c.matches) << c.pattern << " on " << c.name;
  // Each name as the pattern of itself alone, whatever it holds.
  const std::vector<std::string> names{"a.wav", "sound/a.wav", "x*y?,{z}\\w", "m/{a,b}"};
  std::vector<std::string> exact;
  for (const std::string& name : names) exact.push_back(ExactNamePattern(name));
  for (std::size_t i = 0; i < names.size(); ++i)
    for (std::size_t k = 0; k < names.size(); ++k)
      EXPECT_EQ(MatchesMemberPattern(names[k], exact[i]), i == k) << exact[i] << " on " << names[k];
  const std::string list = ListPattern(exact);
  for (const std::string& name : names) EXPECT_TRUE(MatchesMemberPattern(name, list)) << name;
  EXPECT_FALSE(MatchesMemberPattern("b/a.wav", list));
}

TEST(MemberPattern, ManyStarsOnALongNameAnswerAtOnce) {
  // A backtracking matcher would try some 10^15 ways before failing here.
  const std::string name(56, 'a');
  EXPECT_FALSE(MatchesPathGlob(name, "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b"));
  EXPECT_FALSE(MatchesPathGlob(name, "**a**a**a**a**a**a**a**a**a**a**b"));
  EXPECT_TRUE(MatchesPathGlob(name, "**a**a**a**a**a**a**a**a**a**a**a"));
}

}  // namespace
