/*
 * Drives windows in the desktop with simulated clicks, drags and keys, then checks their bounds,
 * the commands they enable and the cells drawn on their frames. Mouse input is queued first and
 * handed on by RunQueued, while a keyboard resize is started with a cmResize message after its
 * keys are queued. Most positions derive from one starting rectangle. Since closing destroys a
 * window, the one used most reports its end through a flag that lives in the fixture.
 */
#include "framework/window.h"

#include <gtest/gtest.h>

#include "control_fixture.h"
#include "framework/scrollbar.h"
#include "runtime/displaytext.h"
#include "support/headless_fixture.h"

namespace {

// A 30x10 window at (10,4) in the desktop: screen columns 10 to 39, rows 5 to 14.
const TRect windowBounds(10, 4, 40, 14);
constexpr int screenLeft = 10;
constexpr int screenTop = 4 + desktopTop;
// A TRect excludes its right and bottom edges, so the last column is 40 - 1 = 39. The last row is
// 14 - 1 = 13 in the desktop, which is 14 on the screen because the desktop starts at row 1.
constexpr int screenRight = 39;
constexpr int screenBottom = 14;
const TPoint closeIcon{screenLeft + 3, screenTop};
const TPoint zoomIcon{screenRight - 3, screenTop};
const TPoint titleBar{screenLeft + 10, screenTop};
const TPoint resizeCorner{screenRight, screenBottom};

// A window that tells when it is gone and can refuse to close.
class TTrackedWindow : public TWindow {
 public:
  // Holds a reference to the caller's flag, which therefore has to outlive the window.
  TTrackedWindow(bool& destroyed)
      : TWindow(windowBounds, "Tracked", wnNoNumber), destroyed_(destroyed) {}
  ~TTrackedWindow() override { destroyed_ = true; }
  bool Valid(std::uint16_t command) override {
    // Refuses nothing but cmClose, and even when closing is allowed TWindow still has its say.
    return (command != cmClose || MayClose) && TWindow::Valid(command);
  }
  bool MayClose = true;

 private:
  bool& destroyed_;
};

class WindowTest : public ControlTest {
 protected:
  // The pointer is good only until the window closes; after that a test may look at destroyed_ but
  // not at the window. All windows opened here share that one flag.
  TTrackedWindow* Open() {
    auto* window = new TTrackedWindow(destroyed_);
    TProgram::DeskTop->Insert(window);
    return window;
  }
  bool destroyed_ = false;
};

TEST_F(WindowTest, ClickOnTheCloseIconDestroysTheWindow) {
  Open();
  Screen().PushClick(closeIcon);
  RunQueued();
  EXPECT_TRUE(destroyed_);
  // The five cells where the frame's top left corner was must show the desktop's background again,
  // so the window is gone from the screen as well as from memory.
  EXPECT_EQ(Text(screenLeft, screenTop, 5),
            Repeated(EncodeUtf8(TProgram::DeskTop->Background->Pattern), 5));
}

TEST_F(WindowTest, ReleasingTheButtonOffTheCloseIconKeepsTheWindow) {
  TWindow* window = Open();
  PushMouse(evMouseDown, closeIcon);
  // Released at column 22, row 8, inside the window but off the icon. The unchanged bounds also
  // show that the press did not begin a move.
  PushMouse(evMouseUp, {screenLeft + 12, screenTop + 3});
  RunQueued();
  ASSERT_FALSE(destroyed_);
  EXPECT_EQ(window->GetBounds(), windowBounds);
}

TEST_F(WindowTest, CloseAsksValidFirst) {
  TTrackedWindow* window = Open();
  window->MayClose = false;
  window->Close();
  ASSERT_FALSE(destroyed_);
  EXPECT_TRUE(TProgram::DeskTop->Contains(window));
  window->MayClose = true;
  window->Close();
  EXPECT_TRUE(destroyed_);
}

TEST_F(WindowTest, ZoomIconFillsTheDesktopAndRestores) {
  TWindow* window = Open();
  Screen().PushClick(zoomIcon);
  RunQueued();
  EXPECT_EQ(window->GetBounds(), TProgram::DeskTop->GetExtent());
  // Zoomed, the icon turns into the restore icon at the desktop's right edge.
  EXPECT_EQ(Char(TScreen::Width() - 4, desktopTop), U'↕');

  // The icon stays three cells in from the right edge, which is now Width() - 1, so the second
  // click has to aim at Width() - 4.
  Screen().PushClick({TScreen::Width() - 4, desktopTop});
  RunQueued();
  EXPECT_EQ(window->GetBounds(), windowBounds);
  EXPECT_EQ(Char(zoomIcon.X, zoomIcon.Y), U'↑');
}

TEST_F(WindowTest, DoubleClickOnTheTitleBarZooms) {
  TWindow* window = Open();
  Screen().PushClick(titleBar, mbLeftButton, true);
  RunQueued();
  EXPECT_EQ(window->GetBounds(), TProgram::DeskTop->GetExtent());
}

TEST_F(WindowTest, DraggingTheTitleBarMovesTheWindow) {
  TWindow* window = Open();
  PushDrag(titleBar, titleBar + TPoint{7, 3});
  RunQueued();
  EXPECT_EQ(window->GetBounds(), TRect(17, 7, 47, 17));
  EXPECT_EQ(Char(screenLeft + 7, screenTop + 3), U'╔') << "drawn at the new place";
  EXPECT_FALSE(window->GetState(sfDragging));
}

TEST_F(WindowTest, DraggingTheCornerResizesDownToTheSmallestSize) {
  TWindow* window = Open();
  PushDrag(resizeCorner, resizeCorner + TPoint{5, 2});
  RunQueued();
  EXPECT_EQ(window->GetBounds(), TRect(10, 4, 45, 16));

  // Starts where the first drag left the corner. The target would make the window 2x2, so the
  // minimum size has to stop it.
  PushDrag(resizeCorner + TPoint{5, 2}, {screenLeft + 1, screenTop + 1});
  RunQueued();
  EXPECT_EQ(window->GetBounds().Width(), minWinSize.X);
  EXPECT_EQ(window->GetBounds().Height(), minWinSize.Y);
}

TEST_F(WindowTest, ResizeCommandMovesWithArrowsAndResizesWithShiftArrows) {
  TWindow* window = Open();
  // The keys are queued before the message because cmResize reads them itself and returns only
  // once Enter ends it. Two rights and a down move the corner from (10,4) to (12,5); with Shift,
  // three rights widen 30 to 33 and one up shortens 10 to 9.
  Screen().PushKey(kbRight);
  Screen().PushKey(kbRight);
  Screen().PushKey(kbDown);
  for (int i = 0; i < 3; ++i) Screen().PushKey(kbRight, kbLeftShift);
  Screen().PushKey(kbUp, kbLeftShift);
  Screen().PushKey(kbEnter);
  Message(window, evCommand, cmResize, nullptr);
  EXPECT_EQ(window->GetBounds(), TRect(12, 5, 12 + 33, 5 + 9));
  EXPECT_FALSE(window->GetState(sfDragging));
}

TEST_F(WindowTest, EscEndsAKeyboardResizeWhereItBegan) {
  TWindow* window = Open();
  Screen().PushKey(kbLeft);
  Screen().PushKey(kbDown, kbLeftShift);
  // Both the move and the change of size before it are undone.
  Screen().PushKey(kbEsc);
  Message(window, evCommand, cmResize, nullptr);
  EXPECT_EQ(window->GetBounds(), windowBounds);
}

TEST_F(WindowTest, WithoutFlagsTheWindowCannotBeMovedClosedOrZoomed) {
  TWindow* window = Open();
  window->Flags = 0;
  // Setting the field draws nothing by itself, so the frame is repainted for the check of the
  // close icon at the end.
  window->DrawView();
  Screen().PushClick(closeIcon);
  Screen().PushClick(zoomIcon);
  PushDrag(titleBar, titleBar + TPoint{5, 5});
  PushDrag(resizeCorner, resizeCorner + TPoint{5, 5});
  RunQueued();
  Screen().PushKey(kbRight);
  // Should a resize start after all, Enter ends it, so the test fails on the bounds instead of
  // waiting for input.
  Screen().PushKey(kbEnter);
  Message(window, evCommand, cmResize, nullptr);
  Message(window, evCommand, cmZoom, nullptr);
  EXPECT_FALSE(destroyed_);
  EXPECT_EQ(window->GetBounds(), windowBounds);
  EXPECT_EQ(Char(closeIcon.X, closeIcon.Y), U'═') << "no close icon drawn";
}

TEST_F(WindowTest, TheSelectedWindowsFlagsDecideWhichWindowCommandsAreEnabled) {
  Open();
  EXPECT_TRUE(TView::CommandEnabled(cmClose));
  EXPECT_TRUE(TView::CommandEnabled(cmZoom));
  EXPECT_TRUE(TView::CommandEnabled(cmResize));

  auto* fixed = new TWindow(TRect(0, 0, 20, 8), "Fixed", wnNoNumber);
  // Cleared before the insert, because inserting selects the window and its flags then decide the
  // commands. cmNext does not depend on them and stays enabled.
  fixed->Flags = 0;
  TProgram::DeskTop->Insert(fixed);
  EXPECT_FALSE(TView::CommandEnabled(cmClose));
  EXPECT_FALSE(TView::CommandEnabled(cmZoom));
  EXPECT_FALSE(TView::CommandEnabled(cmResize));
  EXPECT_TRUE(TView::CommandEnabled(cmNext));

  fixed->Close();
  EXPECT_TRUE(TView::CommandEnabled(cmClose)) << "the tracked window is selected again";
}

TEST_F(WindowTest, AltAndItsNumberSelectsANumberedWindow) {
  auto* first = new TWindow(TRect(0, 0, 20, 8), "One", 1);
  TProgram::DeskTop->Insert(first);
  auto* second = new TWindow(TRect(30, 0, 50, 8), "Two", 2);
  TProgram::DeskTop->Insert(second);
  ASSERT_TRUE(second->GetState(sfSelected));
  Screen().PushKey(GetAltCode('1'));
  RunQueued();
  EXPECT_TRUE(first->GetState(sfSelected));
  // Selecting also brings the window to the front: First() is the frontmost view, which was the
  // second window until now.
  EXPECT_EQ(TProgram::DeskTop->First(), first);
}

TEST_F(WindowTest, TitleIsKeptTo80Characters) {
  // Lives on the stack and is never inserted, so no desktop may delete it.
  TWindow window(windowBounds, std::string(200, 't'), wnNoNumber);
  EXPECT_EQ(window.Title, std::string(maxTitleLength, 't'));
}

TEST_F(WindowTest, StandardScrollBarsLieOnTheFrame) {
  TWindow* window = Open();
  TScrollBar* vertical = window->StandardScrollBar(sbVertical | sbHandleKeyboard);
  TScrollBar* horizontal = window->StandardScrollBar(sbHorizontal);
  // Bounds are relative to the 30x10 window. The vertical bar takes the last column, 29, without
  // the two corner rows; the horizontal one takes the last row, 9, and leaves two columns free at
  // each end.
  EXPECT_EQ(vertical->GetBounds(), TRect(29, 1, 30, 9));
  EXPECT_EQ(horizontal->GetBounds(), TRect(2, 9, 28, 10));
  EXPECT_TRUE(vertical->Options & ofPostProcess) << "sbHandleKeyboard lets it see unhandled keys";
  EXPECT_FALSE(horizontal->Options & ofPostProcess);
}

}  // namespace
