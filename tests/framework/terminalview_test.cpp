#include "framework/terminalview.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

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

// A terminal that counts its draws.
class TCountingTerminal : public TTerminal {
 public:
  using TTerminal::TTerminal;
  void Draw() override {
    ++Draws;
    TTerminal::Draw();
  }
  int Draws = 0;
};

// The console during an extraction: a line for each member, far more lines
// than the screen is shown. They are drawn once, when the screen is shown
// next (at the latest as the program waits); during a long burst the screen
// still moves, a frame at a time.
class TerminalBurstTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    auto* window = new TWindow(TRect(0, 0, 40, 8), "console", wnNoNumber);
    TRect inner = window->GetExtent();
    inner.Grow(-1, -1);
    terminal_ = new TCountingTerminal(inner, nullptr, nullptr, 65024);
    window->Insert(terminal_);
    TProgram::DeskTop->Insert(window);
    TScreen::Flush(true);
    terminal_->Draws = 0;
  }
  // Row y of the terminal as the driver was last given it (no flush).
  std::string ShownRow(int y) { return Screen().RowText(2 + y, 1, 38); }

  TCountingTerminal* terminal_ = nullptr;
};

TEST_F(TerminalBurstTest, ABurstOfLinesIsDrawnOnceAndShowsWholeWhenTheProgramWaits) {
  for (int i = 0; i < 500; ++i) terminal_->Write("member " + std::to_string(i) + "\r\n");
  EXPECT_LE(terminal_->Draws, 1);
  TScreen::Flush(true);  // what the program does before it waits for input
  EXPECT_EQ(terminal_->Draws, 1);
  for (int y = 0; y < 5; ++y)
    EXPECT_EQ(ShownRow(y).substr(0, 10), "member " + std::to_string(495 + y));
  EXPECT_EQ(terminal_->Cursor, (TPoint{0, 5})) << "where the next line goes";
}

TEST_F(TerminalBurstTest, DuringALongBurstTheScreenIsShownAFrameAtATime) {
  terminal_->Write("first\r\n");
  EXPECT_EQ(ShownRow(0).find("first"), std::string::npos) << "not shown within its frame";
  // Longer than a frame (about a sixtieth of a second) later, the next line
  // shows the screen without waiting for the end of the burst.
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  terminal_->Write("second\r\n");
  EXPECT_EQ(ShownRow(0).substr(0, 5), "first");
  EXPECT_EQ(ShownRow(1).substr(0, 6), "second");
  EXPECT_EQ(terminal_->Draws, 1);
}

}  // namespace
