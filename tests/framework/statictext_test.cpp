/*
 * Shows static texts in a dialog and compares the screen with the expected rows, blanks included.
 * Show puts the text into a new dialog on the desktop, and Rows or Text reads the cells back. No
 * event loop is run: inserting a view, SetData and SetParams have to draw by themselves. The cases
 * cover wrapping, centring and formatted parameters.
 */
#include "framework/statictext.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "control_fixture.h"
#include "framework/dialog.h"

namespace {

// Texts stand at (2,2) in a gray dialog at (0,0) of the desktop: screen (2,3).
constexpr int textLeft = 2;
constexpr int textTop = 2 + desktopTop;

class StaticTextTest : public ControlTest {
 protected:
  // A template, so that the caller gets back the type it passed in and can use the members of
  // TParamText. The dialog is reached through the text's Owner.
  template <class TText>
  TText* Show(TText* text) {
    auto* dialog = new TDialog(TRect(0, 0, 70, 12), "Texts");
    dialog->Insert(text);
    TProgram::DeskTop->Insert(dialog);
    return text;
  }
  // Reads from the fixed corner and not from the view's origin, so the view must have been placed
  // at (2,2).
  std::vector<std::string> Rows(const TView* view) {
    std::vector<std::string> rows;
    for (int y = 0; y < view->Size.Y; ++y)
      rows.push_back(Text(textLeft, textTop + y, view->Size.X));
    return rows;
  }
};

TEST_F(StaticTextTest, WrapsCentresAndBreaksLines) {
  // Breaks at the blank after "into": the first piece has 37 characters and 9 blanks on each side
  // of it in 55 columns, the second has 27 and 14. The blank at index 37 belongs to neither.
  const std::string longLine = "Extracting file maps/level01.bsp into /home/user/games/quake/id1/";
  const struct {
    const char* what;
    int width;
    int height;
    std::string text;
    std::vector<std::string> rows;
  } cases[] = {
      {"at the last blank that fits", 10, 2, "The quick brown fox", {"The quick ", "brown fox "}},
      {"a word longer than the line is cut", 5, 3, "abcdefghijkl", {"abcde", "fghij", "kl   "}},
      {"a text exactly as wide as the line", 5, 2, "abcde", {"abcde", "     "}},
      {"character 3 centres",
       6,
       1,
       "\x03"
       "ab",
       {"  ab  "}},
      {"character 13 starts a new line",
       10,
       3,
       "one\rtwo\r\nthree",
       {"one       ", "two       ", "three     "}},
      {"centring ends with the line", 10, 2, "\x03mid\rleft", {"   mid    ", "left      "}},
      {"leading blanks are kept", 6, 1, "  ab", {"  ab  "}},
      {"rows beyond the text are blank", 4, 2, "", {"    ", "    "}},
      {"a long centred line shows its first piece",
       55,
       2,
       "\x03" + longLine,
       {std::string(9, ' ') + longLine.substr(0, 37) + std::string(9, ' '),
        std::string(14, ' ') + longLine.substr(38) + std::string(14, ' ')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TStaticText* text = Show(new TStaticText(TRect(2, 2, 2 + c.width, 2 + c.height), c.text));
    // Rows are padded to the full width. An odd blank goes to the right: "mid" in 10 columns has 3
    // before it and 4 after.
    EXPECT_EQ(Rows(text), c.rows);
    // Takes the dialog away with its text, so the next case does not draw over this one.
    delete text->Owner;
  }
}

TEST_F(StaticTextTest, DrawsInTheDialogsStaticTextColour) {
  Show(new TStaticText(TRect(2, 2, 12, 3), "colour"));
  EXPECT_EQ(Attr(textLeft, textTop), AppColor(32 + 5));
  // The word fills 6 of the 10 columns, so column 9 is padding.
  EXPECT_EQ(Attr(textLeft + 9, textTop), AppColor(32 + 5)) << "the blanks after the text too";
}

TEST_F(StaticTextTest, ParamTextFormatsItsParametersAndRedrawsAtOnce) {
  auto* text = Show(new TParamText(TRect(2, 2, 32, 3), "%s has %d members", 2));
  EXPECT_EQ(text->DataSize(), 2 * sizeof(TFormatArg));

  const TFormatArg record[] = {std::string("game.pak"), std::int32_t{3}};
  // SetData gets a bare pointer, so the array must hold as many arguments as the view was created
  // for, here 2.
  text->SetData(record);
  EXPECT_EQ(Text(textLeft, textTop, 30), "game.pak has 3 members        ");

  text->SetParams({std::string("other.pak"), std::int32_t{12}});
  // The blanks at the end matter: they show that nothing of an earlier text is left in the row.
  EXPECT_EQ(Text(textLeft, textTop, 30), "other.pak has 12 members      ");
}

TEST_F(StaticTextTest, ParamTextKeepsItsOwnCopyOfTheParameters) {
  auto* text = Show(new TParamText(TRect(2, 2, 22, 3), "\x03%s", 1));
  {
    std::vector<TFormatArg> record{std::string("Scaning PAK")};
    text->SetData(record.data());
  }
  // The vector is gone by now, so a view that had kept only the pointer would read freed memory
  // here.
  text->DrawView();
  // The centring mark in the format applies to the finished text: 11 characters in 20 columns
  // leave 4 blanks before and 5 after.
  EXPECT_EQ(Text(textLeft, textTop, 20), "    Scaning PAK     ");
}

}  // namespace
