// Helpers for the window and control tests: a headless application (from the
// dialog fixture) with the screen read back cell by cell, the application
// colours by palette index, and a view that records the broadcasts it sees.
#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "framework/desktop.h"
#include "framework/palette.h"
#include "framework/view.h"

// The desktop starts on the screen's second row.
constexpr int desktopTop = 1;

class ControlTest : public DialogTest {
 protected:
  // The attribute the application palette gives index (1-based).
  static std::uint8_t AppColor(int index) {
    return static_cast<std::uint8_t>(CAppColor.at(static_cast<std::size_t>(index - 1)));
  }
  std::uint8_t Attr(int x, int y) {
    TScreen::Flush(true);
    return screen_->AttrAt(x, y);
  }
  char32_t Char(int x, int y) {
    TScreen::Flush(true);
    return screen_->CellAt(x, y).Char;
  }
  std::string Text(int x, int y, int width) {
    TScreen::Flush(true);
    return screen_->RowText(y, x, width);
  }
  // Runs the event loop until the queued input is used up.
  void RunQueued() { app_->Run(); }
  // Mouse events in screen coordinates.
  void PushMouse(std::uint16_t what, TPoint where, bool isDouble = false) {
    TEvent e = TEvent::MouseAt(what, where, what == evMouseUp ? 0 : mbLeftButton);
    e.Mouse.Double = isDouble;
    Screen().PushEvent(e);
  }
  void PushDrag(TPoint from, TPoint to) {
    PushMouse(evMouseDown, from);
    PushMouse(evMouseMove, to);
    PushMouse(evMouseUp, to);
  }
};

// Records the broadcast commands (with their source) that reach it.
class TBroadcastLog : public TView {
 public:
  TBroadcastLog() : TView(TRect(0, 0, 0, 0)) { EventMask |= evBroadcast; }
  void HandleEvent(TEvent& event) override {
    if (event.What == evBroadcast) Seen.push_back({event.Message.Command, event.Message.InfoPtr});
  }
  int Count(std::uint16_t command) const {
    int n = 0;
    for (const auto& s : Seen) n += s.Command == command;
    return n;
  }
  struct TSeen {
    std::uint16_t Command;
    void* Source;
  };
  std::vector<TSeen> Seen;
};
