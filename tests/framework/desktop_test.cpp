// The desktop: its background, and F6 / Shift-F6 between the windows on it.
#include "framework/desktop.h"

#include <gtest/gtest.h>

#include "framework/window.h"
#include "support/headless_fixture.h"

namespace {

using DeskTopTest = HeadlessAppTest;

TEST_F(DeskTopTest, NextAndPreviousCycleThroughTheWindows) {
  auto* a = new TWindow(TRect(0, 0, 30, 10), "A", 1);
  auto* b = new TWindow(TRect(5, 3, 35, 13), "B", 2);
  auto* c = new TWindow(TRect(10, 6, 40, 16), "C", 3);
  for (TWindow* w : {a, b, c}) app_->InsertWindow(w);
  TDeskTop* desk = TProgram::DeskTop;
  ASSERT_EQ(desk->Current, c);

  Screen().PushKey(kbF6);  // the window at the back comes to the front
  RunQueued();
  EXPECT_EQ(desk->Current, a);
  EXPECT_EQ(desk->First(), a);
  Screen().PushKey(kbF6);
  RunQueued();
  EXPECT_EQ(desk->Current, b);

  Screen().PushKey(kbShiftF6);  // the current window goes to the back
  RunQueued();
  EXPECT_EQ(desk->Current, a);
  EXPECT_EQ(desk->ZOrder().back(), desk->Background);
  EXPECT_EQ(desk->ZOrder()[desk->ZOrder().size() - 2], b);

  Screen().PushKey(kbAltF3);  // the selected window closes; the next in front is selected
  RunQueued();
  EXPECT_FALSE(desk->Contains(a));
  EXPECT_EQ(desk->Current, c);
}

TEST_F(DeskTopTest, WithoutWindowsTheWindowKeysDoNothing) {
  Screen().PushKey(kbF6);
  Screen().PushKey(kbShiftF6);
  Screen().PushKey(kbF5);
  RunQueued();
  EXPECT_EQ(TProgram::DeskTop->Current, nullptr);
  EXPECT_EQ(Row(1), Repeated("░", 80)) << Dump();
}

}  // namespace
