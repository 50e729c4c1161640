// The text table reached by name, message formatting, and the form of a
// console line.
#include "ops/messages.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "pak/pakerror.h"

namespace {

TEST(TextTableTest, EntriesKeepTheirPlacesAndSpelling) {
  // Places are written as plain numbers, so an entry inserted in the middle of the table fails
  // here even if every name still finds its text. The texts are compared exactly, down to the
  // double blank in entry 32.
  const std::vector<std::pair<int, std::string>> cases{
      {0, "English"},
      {3, "console"},
      {12, "E~x~tract"},
      {18, "Opening was canceled"},
      {32, "Error  : can't open file %s"},
      {35, "Error : can't create file %s"},
      {39, "Scaning PAK"},
      {40, "Error :"},
      {41, "%-56s %8d %8d"},
      {49, "IOError : %d"},
      {55, "Process command"},
      {59, "CMD-File"},
      {60, "Script recording is on"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(TextEntry(n), text) << n;
  std::size_t longest = 0;
  // Goes through the whole table, not just the cases above: a new text longer than 51 bytes fails.
  for (int n = 0; n < textTableSize; ++n) longest = std::max(longest, TextEntry(n).size());
  EXPECT_LE(longest, 51u);
  // One past the end and below zero both give an empty text.
  EXPECT_EQ(TextEntry(textTableSize), "");
  EXPECT_EQ(TextEntry(-1), "");
}

TEST(TextTableTest, NewErrorTextsCarryTheMarker) {
  // The marker may stand anywhere in the text, not only at its beginning.
  for (const int entry : {txScriptTooDeep, txErrorInFile, txNoPakOpen, txNeedsArgument,
                          txRecordingNotSaved, txNoMemberMatches})
    EXPECT_NE(TextEntry(entry).find(TextEntry(txErrorMarker)), std::string::npos) << entry;
}

TEST(TextTableTest, FormatsByNameAndTheTextOfEveryEngineErrorCode) {
  EXPECT_EQ(TextEntry(txWasClosed), "%s was closed");
  EXPECT_EQ(TextEntry(txCantOpenFile), "Error  : can't open file %s");
  EXPECT_EQ(TextEntry(txWasSkipped), "%s was skipped");
  EXPECT_EQ(TextEntry(txProgressTitle), "Extracting");
  // The engine's codes have their texts in the table, from the engine's own.
  EXPECT_EQ(TextEntry(txNoError), "no error");
  EXPECT_EQ(TextEntry(txNotFound), "resource not found");
  EXPECT_EQ(TextEntry(txOverlapping), "overlapping members");
}

// Arguments fill the placeholders from left to right, and may be strings or integers.
TEST(FormatMsgTest, PlaceholdersInOrder) {
  EXPECT_EQ(FormatText(txExtractingFile, {std::string("A.TXT"), std::string("OUT/")}),
            "Extracting file A.TXT into OUT/");
  EXPECT_EQ(FormatText(txIOError, {2}), "IOError : 2");
  EXPECT_EQ(FormatMsg("%s", {std::string("as typed")}), "as typed");
}

// A line keeps at most 253 bytes. One of 253 stays whole, while 254, 255 and 400 are all cut to
// 253, so the cases stand on both sides of the limit.
TEST(ConsoleLineTest, LineEndAlwaysFits) {
  struct Case {
    std::size_t length;
    std::size_t kept;
  };
  for (const Case& c :
       {Case{0, 0}, Case{253, 253}, Case{254, 253}, Case{255, 253}, Case{400, 253}}) {
    EXPECT_EQ(ConsoleLine(std::string(c.length, 'x')), std::string(c.kept, 'x')) << c.length;
  }
}

TEST(EscapeControlsTest, EscapesC0DelAndUtf8C1AndNothingElse) {
  // A C1 control in UTF-8 is 0xc2 followed by 0x80 to 0x9f, and both bytes are escaped. 0xc2 0xa0
  // lies just past that range and stays, as does 0xc2 with nothing after it. Lone high bytes such
  // as 0x84 stay too, so code page 437 text survives. The string with a zero byte needs its length
  // given, or it would end at "a".
  const std::vector<std::pair<std::string, std::string>> cases{
      {"plain name.txt", "plain name.txt"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"tab\tcr\rlf\n", "tab\\x09cr\\x0dlf\\x0a"},
      {"del\x7f", "del\\x7f"},
      {"csi\xc2\x9b", "csi\\xc2\\x9b"},
      {"nbsp\xc2\xa0 \xc3\xa4", "nbsp\xc2\xa0 \xc3\xa4"},  // printable UTF-8 stays
      {"lead at end\xc2", "lead at end\xc2"},
      {"code page 437 \x84\x94\x81", "code page 437 \x84\x94\x81"},
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(EscapeControls(text), escaped) << escaped;
}

// Stricter than EscapeControls: the same code page 437 bytes that stay there are escaped here,
// because a lone byte from 0x80 to 0x9f can act as a control.
TEST(EscapeForTerminalTest, AlsoEscapesLoneC1BytesAndBidiControls) {
  // Whether a byte is escaped depends on the sequence around it. 0x81 stays inside the valid pair
  // 0xc4 0x81, but 0x80 is escaped in the cut 0xe2 0x80. In the overlong case only 0x80 is
  // escaped, as 0xe0 and 0xae lie outside the C1 range.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"plain name.txt", "plain name.txt"},
      {"tab\tdel\x7f", "tab\\x09del\\x7f"},
      {"csi\xc2\x9b", "csi\\xc2\\x9b"},
      {"lone \x9b\x9c\x9d", "lone \\x9b\\x9c\\x9d"},
      {"code page 437 \x84\x94\x81", "code page 437 \\x84\\x94\\x81"},
      {"\xe2\x80\xae"
       "evil\xe2\x80\xac",
       "\\xe2\\x80\\xae"
       "evil\\xe2\\x80\\xac"},                                               // U+202E, U+202C
      {"\xe2\x81\xa6iso\xe2\x81\xa9", "\\xe2\\x81\\xa6iso\\xe2\\x81\\xa9"},  // U+2066, U+2069
      {"\xe2\x80\xa9\xe2\x81\xaa",
       "\xe2\x80\xa9\xe2\x81\xaa"},  // U+2029 and U+206A are no overrides
      // Valid sequences whose later bytes lie in 0x80-0x9F stay whole.
      {"\xc4\x81 \xe2\x82\xac \xf0\x9f\x98\x80", "\xc4\x81 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"nbsp\xc2\xa0 \xc3\xa4 \xff", "nbsp\xc2\xa0 \xc3\xa4 \xff"},
      // Cut or overlong sequences are no UTF-8: their C1 bytes are escaped.
      {"cut \xe2\x80", "cut \xe2\\x80"},
      {"overlong \xe0\x80\xae", "overlong \xe0\\x80\xae"},
      {"lead at end\xc2", "lead at end\xc2"},
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(EscapeForTerminal(text), escaped) << escaped;
}

// The four characters \x1b and the one ESC once showed alike in listings,
// VERIFY and console lines: every writer of escapes writes a backslash as
// "\\", so that no two texts show alike, and pakrun's console lines escape
// it once.
TEST(EscapeTest, ABackslashIsEscapedSoThatNoTwoTextsShowAlike) {
  const std::string literal = "\\x1b[2J";
  const std::string control = "\x1b[2J";
  for (const auto& escape : {EscapeControls, EscapeForTerminal, TerminalConsoleLine}) {
    EXPECT_EQ(escape(literal), "\\\\x1b[2J");
    EXPECT_EQ(escape(control), "\\x1b[2J");
    EXPECT_EQ(escape("a\\b\\"), "a\\\\b\\\\");
  }
}

// File names reach the console through messages, so a carriage return or newline in one could
// otherwise split a report into two lines. Each such byte becomes four visible characters, in both
// arguments.
TEST(ConsoleLineTest, ControlBytesInALineAreWrittenEscapedSoTheLineStaysOne) {
  const std::string line =
      FormatText(txExtractingFile, {std::string("A\r\nB"), std::string("./A\r\nB")});
  EXPECT_EQ(ConsoleLine(line), "Extracting file A\\x0d\\x0aB into ./A\\x0d\\x0aB");
}

}  // namespace
