// The viewer's document as a plain object, on a member's bytes alone: what it
// shows a member as, and the lines it gives, with no screen or window.
#include "ui/memberdocument.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a document from bytes in memory. The palette callback finds none, which is enough for
// these tests, as they look at text and hex only.
TMemberDocument Document(const std::string& name, const std::string& bytes) {
  return TMemberDocument(std::make_unique<TMemberBlocks>(bytes), name,
                         [] { return std::optional<TFoundPalette>{}; });
}

std::vector<std::string> Lines(TMemberDocument& document) {
  std::vector<std::string> lines;
  for (int i = 0; i < document.LineCount(); ++i) lines.push_back(document.Line(i));
  return lines;
}

TEST(MemberDocumentTest, TextIsShownAsLinesAsTheScreenDrawsThem) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // The tab fills up to column 8, so one letter is followed by seven blanks. CR LF ends a line as
  // LF does, and the final line end starts no empty third line.
  const std::vector<Case> cases{
      {"a\tb\r\nsecond\n", {"a       b", "second"}},
      {"gr\xC3\xBC\xC3\x9F", {"grüß"}},        // UTF-8 stays UTF-8
      {"box \xB0\xB1\xB2\xDB", {"box ░▒▓█"}},  // not UTF-8: code page 437
  };
  for (const Case& c : cases) {
    TMemberDocument document = Document("readme.txt", c.bytes);
    EXPECT_EQ(document.Mode(), TViewMode::text) << c.bytes;
    EXPECT_EQ(Lines(document), c.lines) << c.bytes;
  }
}

TEST(MemberDocumentTest, AMemberWithControlBytesOpensAsAHexDump) {
  // The name says text, but the single byte 07 decides for hex.
  TMemberDocument document = Document("readme.txt", "bell\x07here");
  EXPECT_EQ(document.Mode(), TViewMode::hex);
  // The ninth byte stands apart after the group of eight, and the rest of the row is padded to
  // keep the text column in place. Byte 07 shows there as a dot.
  EXPECT_EQ(Lines(document),
            std::vector<std::string>{"00000000  62 65 6c 6c 07 68 65 72  65                       "
                                     "bell.here"});
}

TEST(MemberDocumentTest, HexShowsTheBytesAndTogglesBack) {
  TMemberDocument document = Document("readme.txt", "hello");
  document.ToggleHex();
  EXPECT_EQ(document.Mode(), TViewMode::hex);
  ASSERT_EQ(document.LineCount(), 1);
  EXPECT_NE(document.Line(0).find("68 65 6c 6c 6f"), std::string::npos) << document.Line(0);
  EXPECT_NE(document.Line(0).find("hello"), std::string::npos) << document.Line(0);
  // Going back must give the same line as before, so the toggle leaves the text itself untouched.
  document.ToggleHex();
  EXPECT_EQ(document.Mode(), TViewMode::text);
  EXPECT_EQ(Lines(document), std::vector<std::string>{"hello"});
}

TEST(MemberDocumentTest, ALineLongerThanTheLimitGoesOnOverSeveralLines) {
  // Two full pieces and a rest of ten bytes make three lines. Joined they must equal the input, so
  // nothing is lost or added at the breaks.
  const std::string line(TMemberDocument::MaxLineBytes * 2 + 10, 'x');
  TMemberDocument document = Document("long.txt", line);
  std::string joined;
  for (const std::string& piece : Lines(document)) joined += piece;
  EXPECT_EQ(document.LineCount(), 3);
  EXPECT_EQ(joined, line);
}

}  // namespace
