/*
 * Checks how bytes of text become cells on the screen, from decoding one glyph, through measuring
 * and cutting strings, to the draw buffer and the row finally shown. Three units are in play and
 * easily mixed up: bytes, characters and cells, and many checks give a limit in one and expect an
 * answer in another. Only the shown-cell test installs a screen, which is shared, so it must also
 * uninstall it. Case folding for comparing file names comes last and touches no screen.
 */
#include "runtime/displaytext.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "framework/drawbuffer.h"
#include "framework/headless.h"
#include "framework/screen.h"

namespace {

TEST(DisplayTextTest, EachKindOfByteHasOneGlyph) {
  // Only the first glyph of each text is decoded. A sequence that is refused uses up one byte, so
  // the rest is left for the next call: of C0 AF only C0 is taken, as └. The literal "\xC3" "a" is
  // split because a hex escape would otherwise swallow the a as another digit.
  const struct {
    const char* what;
    // A std::string, not a char pointer, so that the NUL case keeps its one byte.
    std::string text;
    char32_t glyph;
    // In cells, while length is in bytes: 中 takes 2 cells but 3 bytes.
    int width;
    std::size_t length;
  } cases[] = {
      {"ASCII", "a", U'a', 1, 1},
      {"Latin in UTF-8", "é", U'é', 1, 2},
      {"a CJK character is wide", "中", U'中', 2, 3},
      {"a combining mark has no width", "\u0301", U'\u0301', 0, 2},
      {"outside the basic plane", "😀", U'😀', 2, 4},
      {"a byte that is no UTF-8: its code page 437 glyph", "\x82", U'é', 1, 1},
      {"a lead byte without its continuation",
       "\xC3"
       "a",
       U'├', 1, 1},
      {"an overlong form is no UTF-8", "\xC0\xAF", U'└', 1, 1},
      {"a control character: its visible glyph", "\x07", U'•', 1, 1},
      {"line feed", "\n", U'◙', 1, 1},
      {"delete", "\x7F", U'⌂', 1, 1},
      {"NUL shows blank", std::string(1, '\0'), U' ', 1, 1},
      {"a C1 control in UTF-8 is drawn byte by byte", "\xC2\x9B", U'┬', 1, 1},
      {"a bidirectional override too", "\u202E", U'Γ', 1, 1},
  };
  for (const auto& c : cases) {
    const TGlyph g = NextGlyph(c.text, 0);
    EXPECT_EQ(g.Char, c.glyph) << c.what;
    EXPECT_EQ(g.Width, c.width) << c.what;
    EXPECT_EQ(g.Length, c.length) << c.what;
  }
}

TEST(DisplayTextTest, WidthsAndCharacterBoundaries) {
  // The characters start at bytes 0, 1, 3, 6, 9 and 10 of 11; the mark fills bytes 7 and 8.
  const std::string text = "aé中e\u0301\x82z";  // a, é, 中, e+mark, a lone byte, z
  EXPECT_EQ(TextWidth(text), 1 + 1 + 2 + 1 + 1 + 1);
  // Steps as an editor takes them: the mark stays with its e.
  std::vector<std::size_t> starts{0};
  // The condition itself moves pos on, and the end of the text, 11, stops the loop without being
  // recorded.
  for (std::size_t pos = 0; (pos = NextCharStart(text, pos)) < text.size();) starts.push_back(pos);
  EXPECT_EQ(starts, (std::vector<std::size_t>{0, 1, 3, 6, 9, 10}));
  for (std::size_t i = 1; i < starts.size(); ++i)
    EXPECT_EQ(PrevCharStart(text, starts[i]), starts[i - 1]);
  // The end of the text is a valid place to step back from, and at 0 the step stays at 0.
  EXPECT_EQ(PrevCharStart(text, text.size()), 10u);
  EXPECT_EQ(PrevCharStart(text, 0), 0u);

  // Takes cells and returns bytes: a and é fill 2 cells with 3 bytes, and 中 would need cells 3 and
  // 4.
  EXPECT_EQ(FittingPrefix(text, 3), 3u) << "中 does not fit in the third cell";
  EXPECT_EQ(FittingPrefix(text, 4), 6u);
  // Returns the offset where the suffix starts, not its length.
  EXPECT_EQ(FittingSuffix(text, 2), 9u) << "the lone byte and z";
  EXPECT_EQ(ColumnOffset(text, 3), 6u) << "column 3 is inside 中: the next character";
  EXPECT_EQ(WholeCharsWithin(text, 5), 3u) << "a byte cap that would cut 中 stops before it";
  EXPECT_EQ(WholeCharsWithin(text, 100), text.size());
  // The result is filled up with blanks as well as cut: 中x has 3 cells, so a width of 5 adds two.
  EXPECT_EQ(FitToWidth("中x", 2), "中");
  EXPECT_EQ(FitToWidth("中x", 5), "中x  ");
}

// Collects the base characters only; marks are kept apart in the cell, and the second cell of a
// wide character gives kWideCharTail.
std::u32string Chars(const TDrawBuffer& b, int count) {
  std::u32string chars;
  for (int i = 0; i < count; ++i) chars += b.Data[i].Char;
  return chars;
}

TEST(DrawBufferTest, TextTakesCellsAsItShows) {
  TDrawBuffer b;
  // A background of ten dots shows which cells the text below leaves alone.
  b.MoveChar(0, U'·', 0x17, 10);
  // Returns cells, not the 7 bytes: 中 takes cells 1 and 2, e with its mark cell 3, and ☺ cell 4.
  EXPECT_EQ(b.MoveStr(1, "中e\u0301\x01", 0x1E), 4);
  EXPECT_EQ(Chars(b, 6), std::u32string(U"·中") + kWideCharTail + U"e☺·");
  EXPECT_EQ(b.Data[3].Marks[0], U'\u0301') << "the mark goes over its base";
  EXPECT_EQ(b.Data[1].Attr, 0x1E);
  EXPECT_EQ(b.Data[5].Attr, 0x17);

  // A mark with nothing before it gets a blank of its own.
  TDrawBuffer lone;
  EXPECT_EQ(lone.MoveStr(0, "\u0301x", 0x07), 2);
  EXPECT_EQ(lone.Data[0].Char, U' ');
  EXPECT_EQ(lone.Data[0].Marks[0], U'\u0301');

  // Clipped to a width, a wide character that does not fit whole is left out.
  TDrawBuffer clipped;
  // a and b use two of the three cells and 中 needs two more, so the count stays at 2.
  EXPECT_EQ(clipped.MoveStr(0, "ab中", 0x07, 3), 2);
  EXPECT_EQ(clipped.Data[2].Char, U' ');

  // The hot-key form counts cells, not bytes.
  EXPECT_EQ(CStrLen("~É~cran"), 5);
}

TEST(DrawBufferTest, DirectColoursLastUntilAnAttributeIsSet) {
  TDrawBuffer b;
  b.MoveChar(0, U'▀', 0x07, 4);
  // Starts at cell 1 and covers two cells, so cell 0 gets no direct colour.
  b.MoveDirectColor(1, {255, 0, 0}, {0, 0, 255}, 2);
  EXPECT_FALSE(b.Data[0].Fg.has_value());
  EXPECT_EQ(b.Data[1].Fg, (TRgb{255, 0, 0}));
  EXPECT_EQ(b.Data[2].Bg, (TRgb{0, 0, 255}));
  EXPECT_EQ(b.Data[2].Char, U'▀') << "the character stays";
  b.MoveStr(2, "x", 0x1F);
  EXPECT_FALSE(b.Data[2].Fg.has_value())
      << "a view that draws over the picture takes its own colours";
  EXPECT_EQ(b.Data[1].Fg, (TRgb{255, 0, 0}));
  b.MoveStr(1, "y", 0);
  EXPECT_EQ(b.Data[1].Fg, (TRgb{255, 0, 0})) << "no attribute given: the colours stay";
}

TEST(ShownCellTest, AWideCharacterWithAHalfDrawnOverShowsAsABlank) {
  auto owned = std::make_unique<THeadlessScreen>(8, 1);
  // Kept because the move below hands ownership to TScreen; the pointer must not be used after
  // Uninstall.
  THeadlessScreen* screen = owned.get();
  TScreen::Install(std::move(owned));
  // Writes a single cell directly, with no care for its neighbour, so that half of a wide
  // character can be overwritten.
  const auto put = [](int x, char32_t c) { TScreen::At(x, 0).Char = c; };
  // Flushes first, since the headless screen's row shows what was last sent to it.
  const auto row = [&] {
    TScreen::Flush(true);
    return screen->Row(0);
  };
  put(1, U'中');
  put(2, kWideCharTail);
  put(4, U'文');
  put(5, kWideCharTail);
  EXPECT_EQ(row(), " 中 文  ");
  put(2, U'│');  // over the right half of 中
  put(4, U'a');  // over the left half of 文
  EXPECT_EQ(row(), "  │ a   ") << "neither half alone is drawn";
  put(6, U'中');  // at the last column but one: its right half is the last cell
  put(7, kWideCharTail);
  EXPECT_EQ(row(), "  │ a 中");
  EXPECT_EQ(screen->RowText(0, 6, 1), " ") << "a range that holds only its left half";
  EXPECT_EQ(screen->RowText(0, 7, 1), " ") << "a range that starts in its right half";
  TScreen::Uninstall();
}

TEST(FoldCaseTest, FoldsAsAFileSystemThatIgnoresCaseComparesNames) {
  // Folding can change the number of characters, as ß becomes ss, so names are compared folded
  // against folded. The byte 0xFF cannot occur in UTF-8, which leaves that whole name to plain
  // ASCII folding.
  const std::pair<std::string, std::string> cases[] = {
      {"MAPS/E1M1.BSP", "maps/e1m1.bsp"},  // plain ASCII
      {"a\tb~[Z]@`{", "a\tb~[z]@`{"},      // only A to Z change
      {"Ä.TXT", "ä.txt"},                  // precomposed
      {"A\u0308.txt", "ä.txt"},            // A and a combining diaeresis compose
      {"STRAßE", "strasse"},
      {std::string(1, '\xff') + "AB", std::string(1, '\xff') + "ab"},  // not UTF-8: ASCII only
  };
  for (const auto& [name, folded] : cases) EXPECT_EQ(FoldCase(name), folded) << name;
}

}  // namespace
