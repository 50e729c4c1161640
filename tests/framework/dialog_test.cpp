/*
 * Runs a small modal dialog from a script of keys and clicks and checks the command it ends with
 * and the record it hands back. A test queues its input first and then calls Run, which comes back
 * only when the dialog has closed, so input pushed later would come too late. The record carries
 * the starting texts in and, on cmOK, the edited texts out. The palette tests at the end need no
 * input: one reads colours off the screen, the other compares the palette itself.
 */
#include "framework/dialog.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "control_fixture.h"
#include "framework/button.h"
#include "framework/inputline.h"
#include "framework/label.h"
#include "framework/statictext.h"

namespace {

// Sizes both the record's arrays and the input lines' limit, so the two stay in step.
constexpr int fieldLength = 30;

// The record of the test dialog: two input lines of 30 characters.
struct TTwoLines {
  // The text has no terminator; this byte alone says how many characters of First count.
  std::uint8_t FirstLength = 0;
  char First[fieldLength] = {};
  std::uint8_t SecondLength = 0;
  char Second[fieldLength] = {};

  std::string first() const { return std::string(First, FirstLength); }
  std::string second() const { return std::string(Second, SecondLength); }
  // Each text may have at most fieldLength bytes, as the sizes are used unchecked. Bytes left over
  // from a longer text stay in the array, hidden by the length.
  void Set(std::string_view a, std::string_view b) {
    FirstLength = static_cast<std::uint8_t>(a.size());
    std::memcpy(First, a.data(), a.size());
    SecondLength = static_cast<std::uint8_t>(b.size());
    std::memcpy(Second, b.data(), b.size());
  }
};
// The dialog gets only the record's address, so the bytes must lie without padding: 2 * (30 + 1) =
// 62.
static_assert(sizeof(TTwoLines) == 2 * (fieldLength + 1));

// Centred in the 80x23 desktop, the 40x12 dialog's top left is (20,5): screen (20,6).
constexpr int dialogLeft = 20;
// (23 - 12) / 2 rounds down to 5.
constexpr int dialogTop = 5 + desktopTop;

class DialogBehaviour : public ControlTest {
 protected:
  // The order of insertion is the Tab order and the order of the fields in the record. A label
  // takes a pointer to its line, so the line is made first.
  TDialog* Make() {
    auto* dialog = new TDialog(TRect(0, 0, 40, 12), "Two lines");
    // The bounds above give only the size; centring sets the position.
    dialog->Options |= ofCentered;
    auto* first = new TInputLine(TRect(15, 2, 37, 3), fieldLength);
    dialog->Insert(first);
    dialog->Insert(new TLabel(TRect(2, 2, 14, 3), "~F~irst", first));
    auto* second = new TInputLine(TRect(15, 4, 37, 5), fieldLength);
    dialog->Insert(second);
    dialog->Insert(new TLabel(TRect(2, 4, 14, 5), "~S~econd", second));
    dialog->Insert(new TButton(TRect(3, 8, 13, 10), "~O~K", cmOK, bfDefault));
    dialog->Insert(new TButton(TRect(26, 8, 36, 10), "~C~ancel", cmCancel, bfNormal));
    // Leaves the focus on the first input line, where the tests expect typed text to land.
    dialog->SelectNext(false);
    return dialog;
  }
  // Makes a new dialog for each call, so one test can run several in turn.
  std::uint16_t Run(TTwoLines& record) { return app_->ExecuteDialog(Make(), &record); }
};

TEST_F(DialogBehaviour, EnterFiresTheDefaultButtonAndReadsTheRecordBack) {
  TTwoLines record;
  record.Set("", "kept");
  Screen().PushText("abc");
  Screen().PushKey(kbEnter);
  EXPECT_EQ(Run(record), cmOK);
  EXPECT_EQ(record.first(), "abc");
  EXPECT_EQ(record.second(), "kept");
  EXPECT_EQ(Screen().RanDryCount(), 0);
}

TEST_F(DialogBehaviour, EscAndTheCloseIconCancelAndLeaveTheRecordAlone) {
  const std::function<void()> ways[] = {
      [&] { Screen().PushKey(kbEsc); },
      [&] {
        // Screen (23,6), the close icon in the top frame row.
        Screen().PushClick({dialogLeft + 3, dialogTop});
      },
  };
  for (const auto& end : ways) {
    TTwoLines record;
    record.Set("one", "two");
    // Without an edit, an unchanged record would prove nothing.
    Screen().PushText("changed");
    end();
    EXPECT_EQ(Run(record), cmCancel);
    EXPECT_EQ(record.first(), "one");
    EXPECT_EQ(record.second(), "two");
  }
  EXPECT_EQ(Screen().RanDryCount(), 0) << "each dialog ended by its own key or click";
}

TEST_F(DialogBehaviour, TabAndShiftTabMoveBetweenControls) {
  TTwoLines record;
  Screen().PushText("a");
  Screen().PushKey(kbTab);
  Screen().PushText("b");
  Screen().PushKey(kbShiftTab);
  // Coming back selects the whole text, so typing replaces it.
  Screen().PushText("c");
  Screen().PushKey(kbEnter);
  EXPECT_EQ(Run(record), cmOK);
  EXPECT_EQ(record.first(), "c");
  EXPECT_EQ(record.second(), "b");
}

TEST_F(DialogBehaviour, AFocusedNormalButtonTakesEnterFromTheDefault) {
  TTwoLines record;
  // The labels are no Tab stops, so three steps reach Cancel.
  for (int i = 0; i < 3; ++i) Screen().PushKey(kbTab);  // second line, OK, Cancel
  Screen().PushKey(kbEnter);
  EXPECT_EQ(Run(record), cmCancel);
}

TEST_F(DialogBehaviour, AltHotKeysFocusLabelledLinesAndPressButtons) {
  TTwoLines record;
  Screen().PushKey(kbAltS);
  Screen().PushText("x");
  // Presses OK at once, with no Enter needed.
  Screen().PushKey(kbAltO);
  EXPECT_EQ(Run(record), cmOK);
  EXPECT_EQ(record.first(), "");
  EXPECT_EQ(record.second(), "x");

  Screen().PushKey(kbAltC);
  EXPECT_EQ(Run(record), cmCancel);
}

TEST_F(DialogBehaviour, ClickingAButtonPressesIt) {
  TTwoLines record;
  // Column 5, row 8 of the dialog, inside the OK button's columns 3 to 12.
  Screen().PushClick({dialogLeft + 5, dialogTop + 8});
  EXPECT_EQ(Run(record), cmOK);
}

// The dialog palettes map the controls' colours to their third of the application palette.
TEST_F(ControlTest, DialogPalettesMapToTheirPartOfTheApplicationPalette) {
  const struct {
    short palette;
    int first;  // the application entry of dialog colour 1
  } cases[] = {{dpGrayDialog, 32}, {dpBlueDialog, 64}, {dpCyanDialog, 96}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    auto* dialog = new TDialog(TRect(10, 5, 40, 12), "Colours");
    dialog->Palette = c.palette;
    dialog->Insert(new TStaticText(TRect(2, 2, 20, 3), "static"));
    TProgram::DeskTop->Insert(dialog);
    // Dialog colour n is entry first + n - 1: the active frame, colour 2, is entry 33 for the gray
    // dialog.
    EXPECT_EQ(Attr(10, 5 + desktopTop), AppColor(c.first + 1)) << "active frame";
    EXPECT_EQ(Attr(12, 7 + desktopTop), AppColor(c.first + 5)) << "static text";
    // It never went through ExecuteDialog, so the test deletes it.
    delete dialog;
  }
}

TEST_F(ControlTest, TheBlueDialogPaletteIsTheOneDirectoryWindowsCopy) {
  TDialog dialog(TRect(0, 0, 20, 8), "Blue");
  dialog.Palette = dpBlueDialog;
  TPalette expected;
  // Gives 29 entries; the three added below make 32, with 92 repeated and 93 left out.
  for (int i = 64; i <= 92; ++i) expected += static_cast<char>(i);
  expected += "\x5C\x5E\x5F";
  EXPECT_EQ(*dialog.GetPalette(), expected);
}

}  // namespace
