// The program: its layout, the event loop and its ends (quit, input run dry,
// termination), idle work, windows and dialogs given to it, and the coalesced
// output to the screen driver.
#include "framework/program.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "framework/desktop.h"
#include "framework/dialog.h"
#include "framework/menu.h"
#include "framework/screen.h"
#include "framework/scrollbar.h"
#include "framework/statusline.h"
#include "framework/window.h"
#include "support/headless_fixture.h"

namespace {

using ProgramTest = HeadlessAppTest;

// The right and bottom edges of a TRect are exclusive: on 80x25 the desktop's 1 to 24 means rows 1
// to 23. RowText takes the row first, while Char and Attr take the column first.
TEST_F(ProgramTest, MenuBarDesktopAndStatusLineShareTheScreen) {
  EXPECT_EQ(TProgram::MenuBar->GetBounds(), TRect(0, 0, 80, 1));
  EXPECT_EQ(TProgram::DeskTop->GetBounds(), TRect(0, 1, 80, 24));
  EXPECT_EQ(TProgram::StatusLine->GetBounds(), TRect(0, 24, 80, 25));
  EXPECT_EQ(RowText(24, 0, 12), " Alt-X Exit ") << Dump();
  EXPECT_EQ(Char(0, 1), U'░') << "the desktop's pattern";
  EXPECT_EQ(Attr(0, 1), static_cast<std::uint8_t>(CAppColor[0]));
  // In " Alt-X Exit " column 0 is a blank, column 1 the A of the hot key and column 7 the E of the
  // normal text.
  EXPECT_EQ(Attr(1, 24), static_cast<std::uint8_t>(CAppColor[3]))
      << "the status key's hot key colour";
  EXPECT_EQ(Attr(7, 24), static_cast<std::uint8_t>(CAppColor[1])) << "its normal text";
}

TEST_F(ProgramTest, RunEndsWithQuitOrWhenTheInputRunsDry) {
  Screen().PushEvent(TEvent::Command(cmQuit));
  Screen().PushKey(kbF2);
  RunQueued();
  EXPECT_FALSE(Screen().QueueEmpty()) << "cmQuit ended the loop before the next key";
  EXPECT_EQ(Screen().RanDryCount(), 0);
  // The kbF2 left over from the first run is read here, and only then is the queue empty.
  RunQueued();
  EXPECT_TRUE(Screen().QueueEmpty());
  EXPECT_EQ(Screen().RanDryCount(), 1) << "the second run ended because the queue was empty";
}

TEST_F(ProgramTest, TheProgramFollowsTheTerminalsSize) {
  Screen().Resize(200, 50);
  RunQueued();
  EXPECT_EQ(TProgram::DeskTop->GetBounds(), TRect(0, 1, 200, 49));
  EXPECT_EQ(TProgram::StatusLine->GetBounds(), TRect(0, 49, 200, 50));
  // With 50 rows the menu bar has row 0 and the status line row 49, so row 48 is the desktop's
  // last.
  EXPECT_EQ(Char(199, 48), U'░') << "the background reaches the far corner";
  EXPECT_EQ(RowText(49, 0, 12), " Alt-X Exit ") << Dump();

  Screen().Resize(30, 6);  // smaller than the classic screen: everything is clipped
  // Reaches past column 29 and row 5, the last ones of this screen, so drawing it has to be
  // clipped on both sides.
  app_->InsertWindow(new TWindow(TRect(20, 2, 60, 12), "Partly off", 1));
  RunQueued();
  EXPECT_EQ(TProgram::StatusLine->GetBounds(), TRect(0, 5, 30, 6));
  EXPECT_EQ(RowText(5, 0, 12), " Alt-X Exit ") << Dump();
}

TEST_F(ProgramTest, ADialogKeepsItsLayoutWhileTheTerminalShrinksAndGrowsBack) {
  auto* dialog = new TDialog(TRect(10, 2, 70, 21), "Tall");
  auto* bar = new TScrollBar(TRect(44, 6, 45, 15));  // scroll bars follow their owner's size
  dialog->Insert(bar);
  TProgram::DeskTop->Insert(dialog);
  RunQueued();

  // At 60x20 the desktop has 18 rows, while the dialog needs 70 columns and 21 rows. If its bounds
  // were fitted to that, growing back could not recover them, and the bar inside would have moved
  // as well.
  Screen().Resize(60, 20);  // the dialog no longer fits: it is clipped, not squeezed
  RunQueued();
  EXPECT_EQ(dialog->GetBounds(), TRect(10, 2, 70, 21));
  Screen().Resize(80, 25);
  RunQueued();
  EXPECT_EQ(dialog->GetBounds(), TRect(10, 2, 70, 21));
  EXPECT_EQ(bar->GetBounds(), TRect(44, 6, 45, 15));
  // The dialog's last row is 20 within the desktop, which itself starts on screen row 1, hence row
  // 21.
  EXPECT_EQ(RowText(21, 10, 3), "╚══") << "the bottom frame is whole again\n" << Dump();
}

// Counts the cmCommandSetChanged broadcasts.
class TCommandWatcher : public TView {
 public:
  // Takes no room on the screen and adds broadcasts to the events it wants to receive.
  TCommandWatcher() : TView(TRect(0, 0, 0, 0)) { EventMask |= evBroadcast; }
  void HandleEvent(TEvent& e) override {
    if (e.What == evBroadcast && e.Message.Command == cmCommandSetChanged) ++Seen;
  }
  int Seen = 0;
};

// An idle pass without a change sends nothing. After the change the first pass broadcasts and the
// second stays silent, so the count ends at 1 and not 2.
TEST_F(ProgramTest, IdleBroadcastsAChangedCommandSetOnce) {
  auto* watcher = new TCommandWatcher;
  app_->Insert(watcher);
  app_->Idle();
  EXPECT_EQ(watcher->Seen, 0);
  TView::DisableCommand(108);
  app_->Idle();
  app_->Idle();
  EXPECT_EQ(watcher->Seen, 1);
}

// A window that refuses to be created (as one whose file could not be opened).
class TRefusingWindow : public TWindow {
 public:
  // The flag belongs to the test, since the window no longer exists when the flag is read.
  TRefusingWindow(bool* destroyed)
      : TWindow(TRect(0, 0, 20, 6), "No", wnNoNumber), destroyed_(destroyed) {}
  ~TRefusingWindow() override { *destroyed_ = true; }
  // Refuses only cmValid, the question InsertWindow's answer depends on; other commands get the
  // usual window's reply.
  bool Valid(std::uint16_t command) override {
    return command != cmValid && TWindow::Valid(command);
  }

 private:
  bool* destroyed_;
};

TEST_F(ProgramTest, InsertWindowTakesValidWindowsAndDestroysOthers) {
  auto* ok = new TWindow(TRect(2, 2, 30, 10), "Yes", 1);
  EXPECT_EQ(app_->InsertWindow(ok), ok);
  EXPECT_TRUE(TProgram::DeskTop->Contains(ok));
  EXPECT_EQ(TProgram::DeskTop->Current, ok) << "the new window is the active one";
  bool destroyed = false;
  EXPECT_EQ(app_->InsertWindow(new TRefusingWindow(&destroyed)), nullptr);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(app_->InsertWindow(nullptr), nullptr);
}

TEST_F(ProgramTest, DestroyingTheSelectedWindowLeavesOnlyTheNextWindowsCommands) {
  auto* plain = new TWindow(TRect(0, 10, 80, 21), "console", wnNoNumber);
  // Cleared before the window is inserted, so that its selection already finds no close or zoom
  // flag.
  plain->Flags = 0;
  app_->InsertWindow(plain);
  EXPECT_FALSE(TView::CommandEnabled(cmClose));
  auto* closable = new TWindow(TRect(2, 2, 30, 10), "archive", wnNoNumber);
  app_->InsertWindow(closable);
  EXPECT_TRUE(TView::CommandEnabled(cmClose));
  // Deleting the selected window makes the desktop select the plain one, and the enabled commands
  // must follow: cmClose, just enabled for the archive window, has to go off again.
  delete closable;
  EXPECT_EQ(TProgram::DeskTop->Current, plain);
  EXPECT_FALSE(TView::CommandEnabled(cmClose)) << "the window left has no close flag";
  EXPECT_FALSE(TView::CommandEnabled(cmZoom));
}

// A dialog whose data record is two bytes that the keys F2 / F3 change.
class TRecordDialog : public TDialog {
 public:
  TRecordDialog() : TDialog(TRect(0, 0, 30, 8), "Record") {}
  std::uint32_t DataSize() override { return 2; }
  void GetData(void* rec) override { std::memcpy(rec, value_, 2); }
  void SetData(const void* rec) override { std::memcpy(value_, rec, 2); }
  void HandleEvent(TEvent& e) override {
    // F2 changes only the first byte and notes whether the dialog is visible at that moment. The
    // event is cleared, so the base class called below does not act on the key again.
    if (e.What == evKeyDown && e.KeyDown.KeyCode == kbF2) {
      value_[0] = 'Z';
      ShownWhenAsked = Exposed();
      ClearEvent(e);
    }
    TDialog::HandleEvent(e);
  }

 private:
  char value_[2] = {};

 public:
  // Static, so that it can be read after the dialog has been destroyed.
  static inline bool ShownWhenAsked = false;
};

// The record goes in through SetData and comes back through GetData. Since value_ starts as zeros,
// the 'b' that returns proves the record was loaded first; F2 turns {a, b} into {Z, b}. After Esc
// the dialog holds the same Z, but it is not copied out.
TEST_F(ProgramTest, ExecuteDialogReadsTheRecordBackUnlessCancelled) {
  char record[2] = {'a', 'b'};
  Screen().PushKey(kbF2);
  Screen().PushEvent(TEvent::Command(cmOK));
  EXPECT_EQ(app_->ExecuteDialog(new TRecordDialog, record), cmOK);
  EXPECT_EQ(record[0], 'Z');
  EXPECT_EQ(record[1], 'b');

  record[0] = 'a';
  Screen().PushKey(kbF2);
  Screen().PushKey(kbEsc);
  EXPECT_EQ(app_->ExecuteDialog(new TRecordDialog, record), cmCancel);
  EXPECT_EQ(record[0], 'a') << "a cancelled dialog leaves the record alone";
  EXPECT_EQ(TProgram::DeskTop->Current, nullptr) << "the dialog is gone again";
}

// Asks in a dialog when it is destroyed, as an archive window reporting a
// failed write-back does.
class TAskingWindow : public TWindow {
 public:
  TAskingWindow(char* record) : TWindow(TRect(2, 2, 30, 10), "Asking", 1), record_(record) {}
  ~TAskingWindow() override {
    // Runs a whole modal loop from a destructor, so the application pointer, the desktop and the
    // screen must still work while the program takes its windows down.
    Answer = TProgram::Application->ExecuteDialog(new TRecordDialog, record_);
    Asked = true;
  }
  static inline bool Asked = false;
  static inline std::uint16_t Answer = 0;

 private:
  char* record_;
};

TEST_F(ProgramTest, WindowsDestroyedWithTheProgramCanStillRunDialogs) {
  char record[2] = {'a', 'b'};
  app_->InsertWindow(new TAskingWindow(record));
  Screen().PushKey(kbF2);
  Screen().PushEvent(TEvent::Command(cmOK));
  // No Run is called: the two queued events are read by the dialog that the window's destructor
  // opens during this reset. The record is a local of the test and so outlives the window that
  // points to it.
  app_.reset();
  EXPECT_TRUE(TAskingWindow::Asked);
  EXPECT_EQ(TAskingWindow::Answer, cmOK) << "the dialog got its input";
  EXPECT_TRUE(TRecordDialog::ShownWhenAsked) << "and was on the screen";
  EXPECT_EQ(record[0], 'Z');
}

// On F4 does what the SIGTERM handler does, then starts another dialog.
class TClosingDialog : public TDialog {
 public:
  TClosingDialog(std::vector<std::uint16_t>* results)
      : TDialog(TRect(0, 0, 30, 8), "Closing"), results_(results) {}
  void HandleEvent(TEvent& e) override {
    // The inner dialog runs inside this handler, so its result is stored before the outer
    // ExecuteDialog returns. That makes the inner result the first in the vector and the outer one
    // the second.
    if (e.What == evKeyDown && e.KeyDown.KeyCode == kbF4) {
      ClearEvent(e);
      TScreen::RequestTermination();
      results_->push_back(
          TProgram::Application->ExecuteDialog(new TDialog(TRect(0, 0, 20, 6), "Late"), nullptr));
      return;
    }
    TDialog::HandleEvent(e);
  }

 private:
  std::vector<std::uint16_t>* results_;
};

TEST_F(ProgramTest, TerminationEndsEveryModalLoopWithCancelAndThenTheProgram) {
  std::vector<std::uint16_t> results;
  Screen().PushKey(kbF4);
  Screen().PushKey(kbF2);  // never read: the program is closing
  results.push_back(app_->ExecuteDialog(new TClosingDialog(&results), nullptr));
  // The request still stands, so this run ends as well and leaves kbF2 in the queue.
  app_->Run();
  EXPECT_EQ(results, (std::vector<std::uint16_t>{cmCancel, cmCancel}))
      << "a dialog started while closing ends at once, then the one around it";
  EXPECT_FALSE(Screen().QueueEmpty()) << "no more input was read";
  // The request is kept in TScreen and not in the application, so it would also end the loops of
  // later tests.
  TScreen::ClearTermination();
}

// Counts what reaches the terminal.
class TCountingScreen : public THeadlessScreen {
 public:
  // Passes the cells on after counting, so that CellAt still finds them.
  void Show(const std::vector<TScreenCell>& cells, TPoint cursor, bool visible) override {
    ++Shown;
    THeadlessScreen::Show(cells, cursor, visible);
  }
  int Shown = 0;
};

TEST(ScreenTest, TheBufferChangesAtOnceAndReachesTheDriverOnFlushOrBeforeWaiting) {
  auto driver = std::make_unique<TCountingScreen>();
  // Install takes ownership of the driver, so this plain pointer is good only until Uninstall.
  TCountingScreen* screen = driver.get();
  TScreen::Install(std::move(driver));
  TScreen::At(3, 2).Char = 'Q';
  // The cells are stored row by row: column 3 of row 2 is index 2 * 80 + 3 = 163.
  EXPECT_EQ(TScreen::Cells()[2 * 80 + 3].Char, 'Q');
  TScreen::Flush(true);
  EXPECT_EQ(screen->Shown, 1);
  EXPECT_EQ(screen->CellAt(3, 2).Char, 'Q');
  TScreen::Flush(true);
  EXPECT_EQ(screen->Shown, 1) << "nothing changed, nothing sent";
  TScreen::At(100, 100).Char = 'X';  // outside: ignored, no crash
  {
    // The inner scope ends the application before the driver it draws on is uninstalled.
    TTestApp app;
    screen->Shown = 0;
    TScreen::At(0, 5).Char = 'W';
    app.Run();  // the input is dry: the loop flushes before it would wait
    // At least one, not exactly one, because the application's own drawing may be sent as well.
    EXPECT_GE(screen->Shown, 1);
    EXPECT_EQ(screen->CellAt(0, 5).Char, 'W');
  }
  TScreen::Uninstall();
}

}  // namespace
