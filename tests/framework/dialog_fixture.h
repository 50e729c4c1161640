// A headless application for driving modal dialogs: events are queued before the
// dialog runs, and checkpoints queued among them run test code (reading the screen,
// inspecting views) when the modal loop reaches them.
#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/desktop.h"
#include "framework/headless.h"
#include "framework/program.h"
#include "framework/screen.h"

class TCheckpointScreen : public THeadlessScreen {
 public:
  // Queues fn to run when the event loop asks for the event after those queued so far.
  void PushCheckpoint(std::function<void()> fn) {
    checkpoints_.push_back(std::move(fn));
    TEvent marker = TEvent::Command(markerCommand);
    marker.Message.InfoLong = static_cast<std::int32_t>(checkpoints_.size() - 1);
    PushEvent(marker);
  }

  bool GetEvent(TEvent& event, int timeoutMs) override {
    while (THeadlessScreen::GetEvent(event, timeoutMs)) {
      if (event.What != evCommand || event.Message.Command != markerCommand) return true;
      TScreen::Flush(true);
      checkpoints_.at(static_cast<std::size_t>(event.Message.InfoLong))();
    }
    return false;
  }

  int CheckpointsQueued() const { return static_cast<int>(checkpoints_.size()); }

 private:
  static constexpr std::uint16_t markerCommand = 0xFFEE;
  std::vector<std::function<void()>> checkpoints_;
};

// The framework's own application, built completely (desktop, status line, menu bar).
class TFixtureApp : public TApplication {
 public:
  TFixtureApp() {
    InitProgram();
    Redraw();
  }
};

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto screen = std::make_unique<TCheckpointScreen>();
    screen_ = screen.get();
    TScreen::Install(std::move(screen));
    app_ = new TFixtureApp();
  }

  void TearDown() override {
    delete app_;
    TScreen::Uninstall();
  }

  TCheckpointScreen& Screen() { return *screen_; }

  // Counts checkpoints as they run, so a test can tell that every one was reached.
  void Checkpoint(std::function<void()> fn) {
    ++expected_;
    Screen().PushCheckpoint([this, fn = std::move(fn)] {
      ++reached_;
      fn();
    });
  }
  bool AllCheckpointsReached() const { return reached_ == expected_; }

  std::string Row(int y) {
    TScreen::Flush(true);
    return screen_->Row(y);
  }
  std::string RowText(int y, int x, int width) {
    TScreen::Flush(true);
    return screen_->RowText(y, x, width);
  }
  // The column where text first shows in row y, or -1.
  int ColumnOf(int y, std::string_view text) {
    for (int x = 0; x < screen_->Size().X; ++x)
      if (RowText(y, x, screen_->Size().X - x).starts_with(text)) return x;
    return -1;
  }

  TCheckpointScreen* screen_ = nullptr;
  TApplication* app_ = nullptr;
  int expected_ = 0;
  int reached_ = 0;
};
