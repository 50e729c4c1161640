/*
 * Checks FormatStr against exact results, first in a table of formats and arguments, then for the
 * limit of 255 characters on the whole result. Widths pad on the left, or on the right after a
 * minus sign. A placeholder without an argument becomes empty text, while an unknown one stays in
 * the output as written.
 */
#include "runtime/formatstr.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(FormatStr, Placeholders) {
  struct Case {
    const char* format;
    std::vector<TFormatArg> params;
    std::string expected;
  };
  // A width cuts strings but never numbers, and justification decides which end stays: of abcdef,
  // %-3s keeps abc and %3s keeps def, while %3d prints 123456 whole.
  const Case cases[] = {
      {"Opening PAK file %s", {std::string("a.pak")}, "Opening PAK file a.pak"},
      {"%s to %s", {std::string("x"), std::string("y")}, "x to y"},
      {"IOError : %d", {std::int32_t{-2}}, "IOError : -2"},
      {"[%8d]", {std::int32_t{42}}, "[      42]"},
      {"[%-8d]", {std::int32_t{42}}, "[42      ]"},
      {"[%-5s]", {std::string("ab")}, "[ab   ]"},
      {"[%5s]", {std::string("ab")}, "[   ab]"},
      {"[%-3s]", {std::string("abcdef")}, "[abc]"},
      {"[%3s]", {std::string("abcdef")}, "[def]"},
      {"[%3d]", {std::int32_t{123456}}, "[123456]"},
      {"[%-3d]", {std::int32_t{-1234}}, "[-1234]"},
      {"[%3s]", {std::string("abc")}, "[abc]"},
      {"100%% of %d", {std::int32_t{7}}, "100% of 7"},
      {"%d %s", {std::int32_t{-2147483647 - 1}, std::string("min")}, "-2147483648 min"},
      {"no placeholder", {}, "no placeholder"},
      {"missing [%s]", {}, "missing []"},
      {"odd %x and %-q and a lone %", {}, "odd %x and %-q and a lone %"},
      {"%-56s %8d %8d",
       {std::string("A/B.TXT"), std::int32_t{12}, std::int32_t{5}},
       "A/B.TXT" + std::string(49, ' ') + "       12        5"},
      // A member of 256 MiB keeps all nine digits of its size.
      {"%-56s %8d %8d",
       {std::string("BIG.BIN"), std::int32_t{94}, std::int32_t{268435456}},
       "BIG.BIN" + std::string(49, ' ') + "       94 268435456"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatStr(c.format, c.params), c.expected) << c.format;
}

TEST(FormatStr, ResultIsCutAt255Characters) {
  EXPECT_EQ(FormatStr(std::string(300, 'x'), {}), std::string(255, 'x'));
  // Literal text counts towards the limit, so two characters of it leave 253 for the argument.
  EXPECT_EQ(FormatStr("ab%s", {std::string(300, 'y')}), "ab" + std::string(253, 'y'));
  // The digit would stand at position 300, so only padding is left within the limit.
  EXPECT_EQ(FormatStr("%300d", {std::int32_t{5}}), std::string(255, ' '));
  // This width does not fit in 32 bits. The value comes first, 254 blanks fill the rest, and the
  // closing bar falls beyond the limit.
  EXPECT_EQ(FormatStr("%-999999999999s|", {std::string("v")}), "v" + std::string(254, ' '));
  // A right-justified value cut to a width beyond the cap keeps its last characters first.
  EXPECT_EQ(FormatStr("%260s", {std::string(300, 'a') + "END"}), std::string(255, 'a'));
}

}  // namespace
