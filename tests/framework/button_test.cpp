/*
 * Checks how push buttons look and when they fire, using a small dialog with an OK button, a No
 * button and an input line. Drawing tests insert the dialog into the desktop and read screen cells
 * back. Firing tests queue keys or mouse events first and then run the dialog modally, since the
 * command it returns tells which button was pressed. Where a button must stay inert, a broadcast
 * log or a closing Esc shows that nothing fired.
 */
#include "framework/button.h"

#include <functional>
#include <gtest/gtest.h>

#include "control_fixture.h"
#include "framework/dialog.h"
#include "framework/inputline.h"
#include "support/headless_fixture.h"

namespace {

// A gray 30x8 dialog at (10,5) in the desktop, screen (10,6); its OK button at
// (2,2)-(12,4) is screen columns 12 to 21, rows 8 and 9.
constexpr int okLeft = 12;
constexpr int okRow = 8;
constexpr std::uint16_t cmTestDisabled = 200;

// Gray dialog colour n in the application palette.
std::uint8_t Gray(int n) {
  // The array counts from 0 and the palette from 1, so Gray(1) reads element 31, which is palette
  // entry 32.
  return static_cast<std::uint8_t>(CAppColor.at(static_cast<std::size_t>(30 + n)));
}

class ButtonTest : public ControlTest {
 protected:
  // Builds a new dialog and points ok, no and line at its controls, so they refer to the dialog
  // made last. Passing another okCommand lets a test disable the default button's command.
  TDialog* Make(std::uint16_t okCommand = cmOK) {
    auto* dialog = new TDialog(TRect(10, 5, 40, 13), "Buttons");
    ok = new TButton(TRect(2, 2, 12, 4), "~O~K", okCommand, bfDefault);
    dialog->Insert(ok);
    no = new TButton(TRect(14, 2, 24, 4), "~N~o", cmNo, bfNormal);
    dialog->Insert(no);
    line = new TInputLine(TRect(2, 5, 20, 6), 10);
    dialog->Insert(line);
    return dialog;
  }
  TButton* ok = nullptr;
  TButton* no = nullptr;
  TInputLine* line = nullptr;
};

TEST_F(ButtonTest, DrawsItsTitleCentredWithAShadow) {
  TProgram::DeskTop->Insert(Make());
  EXPECT_EQ(Text(okLeft, okRow, 10), "    OK   ▄");
  EXPECT_EQ(Text(okLeft, okRow + 1, 10), "  " + Repeated("▀", 8));

  EXPECT_EQ(Attr(okLeft, okRow), Gray(15)) << "left margin in the shadow colour";
  EXPECT_EQ(Attr(okLeft + 1, okRow), Gray(11)) << "default button text";
  EXPECT_EQ(Attr(okLeft + 4, okRow), Gray(14)) << "hot key";
  EXPECT_EQ(Attr(okLeft + 9, okRow), Gray(15)) << "shadow";
  // Column 27 lies in the No button (24 to 33), just left of its title.
  EXPECT_EQ(Attr(okLeft + 15, okRow), Gray(10)) << "normal button text";
}

// The default role follows the focus: No takes it while focused, and OK regains it once the focus
// is on a control that is not a button.
TEST_F(ButtonTest, AFocusedButtonIsDrawnSelectedAndTakesOverTheDefault) {
  TProgram::DeskTop->Insert(Make());
  no->Focus();
  EXPECT_EQ(Attr(okLeft + 15, okRow), Gray(12)) << "selected";
  EXPECT_EQ(Attr(okLeft + 1, okRow), Gray(10)) << "the default button looks normal meanwhile";
  EXPECT_TRUE(no->AmDefault);
  EXPECT_FALSE(ok->AmDefault);

  line->Focus();
  EXPECT_EQ(Attr(okLeft + 1, okRow), Gray(11));
  EXPECT_TRUE(ok->AmDefault);
}

TEST_F(ButtonTest, IsGreyedAndInertWhileItsCommandIsDisabled) {
  TView::DisableCommand(cmTestDisabled);
  // The command set is already settled when the dialog is made, so the button has to start out
  // disabled.
  app_->Idle();
  TDialog* dialog = Make(cmTestDisabled);
  TProgram::DeskTop->Insert(dialog);
  EXPECT_TRUE(ok->GetState(sfDisabled));
  EXPECT_EQ(Attr(okLeft + 1, okRow), Gray(13));

  TBroadcastLog* log = new TBroadcastLog;
  dialog->Insert(log);
  // A broadcast leaves a countable trace in the log without a modal loop. Mouse, hot key and Enter
  // are all tried, and none may add an entry.
  ok->Flags |= bfBroadcast;  // presses show up as broadcasts in the log
  Screen().PushClick({okLeft + 3, okRow});
  Screen().PushKey(kbAltO);
  Screen().PushKey(kbEnter);
  RunQueued();
  EXPECT_EQ(log->Count(cmTestDisabled), 0);

  TView::EnableCommand(cmTestDisabled);
  app_->Idle();  // tells every view that the command set changed
  EXPECT_FALSE(ok->GetState(sfDisabled));
  EXPECT_EQ(Attr(okLeft + 1, okRow), Gray(11));
  Screen().PushClick({okLeft + 3, okRow});
  RunQueued();
  EXPECT_EQ(log->Count(cmTestDisabled), 1);
}

// The first press is released four rows below the button and the second hits the shadow in column
// 21. If either fired, the dialog would return cmOK before reaching the Esc.
TEST_F(ButtonTest, MouseFiresOnlyWhenReleasedOverTheButton) {
  Screen().PushEvent(TEvent::MouseAt(evMouseDown, {okLeft + 3, okRow}));
  Screen().PushEvent(TEvent::MouseAt(evMouseMove, {okLeft + 3, okRow + 4}));
  Screen().PushEvent(TEvent::MouseAt(evMouseUp, {okLeft + 3, okRow + 4}, 0));
  Screen().PushClick({okLeft + 9, okRow});  // the shadow is not part of the button
  Screen().PushKey(kbEsc);
  EXPECT_EQ(app_->ExecuteDialog(Make(), nullptr), cmCancel);
}

TEST_F(ButtonTest, IsDrawnPressedWhileTheMouseHoldsIt) {
  Screen().PushEvent(TEvent::MouseAt(evMouseDown, {okLeft + 3, okRow}));
  // Queued between press and release, this runs while the button is still waiting for the mouse to
  // come up.
  Checkpoint([&] {
    // Shifted right by one, without its shadow.
    EXPECT_EQ(Text(okLeft, okRow, 10), "     OK   ");
    EXPECT_EQ(Text(okLeft, okRow + 1, 10), std::string(10, ' '));
  });
  Screen().PushEvent(TEvent::MouseAt(evMouseUp, {okLeft + 3, okRow}, 0));
  EXPECT_EQ(app_->ExecuteDialog(Make(), nullptr), cmOK);
  // Without this check the test would pass even if the checkpoint, and the expectations in it, had
  // not run.
  EXPECT_TRUE(AllCheckpointsReached());
}

TEST_F(ButtonTest, SpaceAndHotKeysPressButtons) {
  const struct {
    const char* what;
    std::function<void(THeadlessScreen&)> keys;
    std::uint16_t result;
  } cases[] = {
      {"Alt+letter from an input line", [](THeadlessScreen& s) { s.PushKey(kbAltN); }, cmNo},
      {"plain letter while a button has the focus",
       [](THeadlessScreen& s) {
         s.PushKey(kbTab);
         s.PushText("n");
       },
       cmNo},
      {"space on the focused button",
       [](THeadlessScreen& s) {
         s.PushKey(kbTab);
         s.PushText(" ");
       },
       cmOK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TDialog* dialog = Make();
    // Starting from the input line, one Tab reaches the OK button. The plain n then still presses
    // No, while the space presses OK, the focused one.
    line->Focus();
    c.keys(Screen());
    EXPECT_EQ(app_->ExecuteDialog(dialog, nullptr), c.result);
  }
}

TEST_F(ButtonTest, AHotKeyLetterTypedIntoAnInputLineIsText) {
  TDialog* dialog = Make();
  // One length byte followed by up to ten characters, matching the input line's limit of 10.
  unsigned char record[11] = {};
  Screen().PushText("no");
  Screen().PushKey(kbEnter);
  // The n did not press No, or the result would be cmNo. Enter then fires the default button, and
  // the text arrives in the record.
  EXPECT_EQ(app_->ExecuteDialog(dialog, record), cmOK);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record + 1), record[0]), "no");
}

}  // namespace
