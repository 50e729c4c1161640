#include "framework/terminalview.h"

#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "framework/scrollbar.h"
#include "framework/window.h"

namespace {

std::vector<std::string> Lines(const TTerminal& terminal) {
  std::vector<std::string> lines;
  for (int i = 0; i < terminal.LineCount(); ++i) lines.push_back(terminal.Line(i));
  return lines;
}

using Lines_ = std::vector<std::string>;

TEST(TerminalBufferTest, DropsCarriageReturnsAndEndsLinesAtLineFeeds) {
  TTerminal terminal(TRect(0, 0, 20, 5), nullptr, nullptr, 1000);
  terminal.Write("first\r\nsec");
  terminal.Write("ond\r\n");
  terminal.Write("open");
  EXPECT_EQ(Lines(terminal), (Lines_{"first", "second", "open"}));
  terminal.Write("\n\n");
  EXPECT_EQ(Lines(terminal), (Lines_{"first", "second", "open", ""}));
}

TEST(TerminalBufferTest, DropsTheOldestLinesWhenFull) {
  // Each line takes 8 bytes with its LF: 100 bytes hold the last 12 of 30.
  TTerminal terminal(TRect(0, 0, 20, 5), nullptr, nullptr, 100);
  for (int i = 0; i < 30; ++i)
    terminal.Write("line " + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\n");
  ASSERT_EQ(terminal.LineCount(), 12);
  EXPECT_EQ(terminal.Line(0), "line 18");
  EXPECT_EQ(terminal.Line(11), "line 29");

  // A line longer than the whole buffer keeps its newest bytes.
  terminal.Write(std::string(150, 'x') + "END");
  EXPECT_EQ(terminal.LineCount(), 1);
  EXPECT_EQ(terminal.Line(0).size(), 100u);
  EXPECT_TRUE(terminal.Line(0).ends_with("END"));
}

TEST(TerminalBufferTest, TakesAtMostTheLargestBuffer) {
  TTerminal terminal(TRect(0, 0, 20, 5), nullptr, nullptr, 200000);
  const std::string line(99, 'y');
  for (int i = 0; i < 1000; ++i) terminal.Write(line + "\n");
  EXPECT_EQ(terminal.LineCount(), static_cast<int>(maxTerminalBuffer / 100));
}

// A console-like window: 40x8 at the desktop's top left, the terminal inside its frame.
class TerminalViewTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    window_ = new TWindow(TRect(0, 0, 40, 8), "console", wnNoNumber);
    TScrollBar* vertical = window_->StandardScrollBar(sbVertical | sbHandleKeyboard);
    TScrollBar* horizontal = window_->StandardScrollBar(sbHorizontal | sbHandleKeyboard);
    TRect inner = window_->GetExtent();
    inner.Grow(-1, -1);
    terminal_ = new TTerminal(inner, horizontal, vertical, 65024);
    window_->Insert(terminal_);
    TProgram::DeskTop->Insert(window_);
  }

  // Row y of the terminal's 38x6 interior on the screen.
  std::string TermRow(int y) { return RowText(2 + y, 1, 38); }
  static std::string Padded(std::string text) { return text.append(38 - text.size(), ' '); }

  TWindow* window_ = nullptr;
  TTerminal* terminal_ = nullptr;
};

TEST_F(TerminalViewTest, ShowsTheEndAfterEachWriteAndKeepsWhatWasWrittenWhileHidden) {
  terminal_->Write("one\n");
  EXPECT_EQ(TermRow(0), Padded("one")) << "drawn at once while visible";

  window_->Hide();
  for (int i = 2; i <= 9; ++i) terminal_->Write("line " + std::to_string(i) + "\n");
  EXPECT_EQ(TermRow(0).find("line"), std::string::npos) << "nothing drawn while hidden";
  window_->Show();
  // Six rows: the last five lines and the row the next write goes to.
  for (int y = 0; y < 5; ++y) EXPECT_EQ(TermRow(y), Padded("line " + std::to_string(5 + y)));
  EXPECT_EQ(TermRow(5), Padded(""));
  EXPECT_EQ(terminal_->VScrollBar->Value, terminal_->VScrollBar->Max);
  EXPECT_EQ(Lines(*terminal_).front(), "one") << "earlier lines are kept, above the view";

  // Scrolled back to the top with the vertical bar, the first lines show again in order.
  terminal_->VScrollBar->SetValue(0);
  EXPECT_EQ(TermRow(0), Padded("one"));
  EXPECT_EQ(TermRow(1), Padded("line 2"));
  terminal_->Write("more\n");
  EXPECT_EQ(TermRow(4), Padded("more")) << "a write scrolls back to the end";
}

TEST_F(TerminalViewTest, ALongLineIsReachableWithTheHorizontalScrollBar) {
  const std::string longLine = std::string(60, '-') + "the end";
  terminal_->Write(longLine + "\nshort\n");
  EXPECT_EQ(TermRow(0), longLine.substr(0, 38));
  ASSERT_EQ(terminal_->HScrollBar->Max, static_cast<int>(longLine.size()) - 38);
  terminal_->HScrollBar->SetValue(terminal_->HScrollBar->Max);
  EXPECT_EQ(TermRow(0), longLine.substr(longLine.size() - 38));
  EXPECT_EQ(TermRow(1), Padded(""));

  // And with the mouse: a click on the bar's left arrow moves one column back.
  const int arrowColumn = 2;
  Screen().PushClick({arrowColumn, 1 + 7});
  TEvent event;
  while (Screen().GetEvent(event, 0)) TProgram::Application->HandleEvent(event);
  EXPECT_EQ(terminal_->Delta.X, terminal_->HScrollBar->Max - 1);
  EXPECT_EQ(TermRow(0), longLine.substr(longLine.size() - 39, 38));
}

TEST_F(TerminalViewTest, ArrowKeysScrollThroughTheText) {
  for (int i = 0; i < 20; ++i)
    terminal_->Write("row " + std::to_string(i) + std::string(50, '.') + "\n");
  const int end = terminal_->Delta.Y;
  for (std::uint16_t key : {kbUp, kbUp, kbRight}) {
    TEvent event = TEvent::Key(key);
    TProgram::Application->HandleEvent(event);
  }
  EXPECT_EQ(terminal_->Delta.Y, end - 2);
  EXPECT_EQ(terminal_->Delta.X, 1);
  EXPECT_EQ(TermRow(0), ("row " + std::to_string(end - 2) + std::string(50, '.')).substr(1, 38));
}

TEST_F(TerminalViewTest, TheWheelScrollsThroughTheText) {
  for (int i = 0; i < 20; ++i) terminal_->Write("row " + std::to_string(i) + "\n");
  const int end = terminal_->Delta.Y;
  ASSERT_GT(end, 3);
  TEvent wheel = TEvent::MouseAt(evMouseWheel, {5, 4}, 0);
  wheel.Mouse.Wheel = mwUp;
  TProgram::Application->HandleEvent(wheel);
  EXPECT_EQ(terminal_->Delta.Y, end - 3);
  EXPECT_EQ(TermRow(0), Padded("row " + std::to_string(end - 3)));
}

TEST_F(TerminalViewTest, AViewShowingTheEndStillShowsItAfterAResize) {
  for (int i = 0; i < 20; ++i) terminal_->Write("row " + std::to_string(i) + "\n");
  window_->Locate(TRect(0, 2, 40, 8));  // two rows fewer
  EXPECT_EQ(terminal_->Delta.Y, terminal_->VScrollBar->Max);
  EXPECT_EQ(TermRow(4), Padded("row 19"));
  window_->Locate(TRect(0, 0, 40, 8));
  EXPECT_EQ(TermRow(4), Padded("row 19"));

  terminal_->VScrollBar->SetValue(3);  // scrolled back by the user: stays where it is
  window_->Locate(TRect(0, 2, 40, 8));
  EXPECT_EQ(terminal_->Delta.Y, 3);
}

}  // namespace
