// A pakdesk application on a headless 80x25 screen, run in a fresh temporary
// folder that is the working directory for the test. Keys go in; console
// lines, screen rows, and the screens shown whenever a modal view (an error
// box, a dialog) waited for input that never came, come out.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/pakapp.h"
#include "command/session.h"
#include "framework/filedialog.h"
#include "framework/headless.h"
#include "framework/history.h"
#include "framework/screen.h"
#include "support/archive_files.h"
#include "support/headless_fixture.h"
#include "ui/archivewindows.h"
#include "ui/consolewindow.h"

// The headless screen, keeping the rows on show each time input ran dry.
class TRecordingScreen : public THeadlessScreen {
 public:
  void NoteRanDry() override {
    THeadlessScreen::NoteRanDry();
    std::vector<std::string> rows;
    std::vector<std::uint8_t> attrs;
    for (int y = 0; y < Size().Y; ++y) {
      rows.push_back(Row(y));
      for (int x = 0; x < Size().X; ++x) attrs.push_back(AttrAt(x, y));
    }
    DryScreens.push_back(std::move(rows));
    DryAttrs.push_back(std::move(attrs));
    if (OnDry) OnDry();
  }
  std::function<void()> OnDry;  // called after each snapshot
  std::vector<std::vector<std::string>> DryScreens;
  std::vector<std::vector<std::uint8_t>> DryAttrs;  // row by row, Size().X a row
};

class AppTest : public ::testing::Test, protected TArchiveFiles {
 protected:
  void SetUp() override {
    // Short, so that the file dialog hands back full paths.
    static int counter = 0;
    folder_.Enter("pd" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    ClearHistory();
    auto screen = std::make_unique<TRecordingScreen>();
    screen_ = screen.get();
    TScreen::Install(std::move(screen));
  }

  void TearDown() override {
    app_.reset();
    TScreen::Uninstall();
    folder_.Leave();
  }

  // Starts the program with this first command-line parameter.
  TPakApp& Start(const std::string& parameter = "") {
    app_ = std::make_unique<TPakApp>(parameter);
    return *app_;
  }
  // The running program's session, and a command run in it as typed at the prompt.
  TSession& Session() const { return app_->Session(); }
  void ExecuteCommand(std::string_view text) { app_->Execute(text); }
  // The window of the current archive, or null.
  TPakWindow* CurrentWindow() { return TArchiveWindows::WindowOf(Session().Current()); }
  // Runs the event loop over the queued input until it ends or runs dry.
  void Run() { app_->Run(); }
  void Quit() { app_.reset(); }

  TRecordingScreen& Screen() { return *screen_; }
  std::string Row(int y) {
    TScreen::Flush(true);
    return screen_->Row(y);
  }
  std::string RowText(int y, int x, int width) {
    TScreen::Flush(true);
    return screen_->RowText(y, x, width);
  }
  std::vector<std::string> ConsoleLines() const {
    std::vector<std::string> lines;
    TTerminal* terminal = app_->Console->Terminal;
    for (int i = 0; i < terminal->LineCount(); ++i) lines.push_back(terminal->Line(i));
    return lines;
  }
  // The console lines after the six start-up lines.
  std::vector<std::string> CommandLines() const {
    std::vector<std::string> lines = ConsoleLines();
    lines.erase(lines.begin(), lines.begin() + std::min<std::size_t>(6, lines.size()));
    return lines;
  }
  int DryCount() const { return static_cast<int>(screen_->DryScreens.size()); }
  // The first screen that waited in vain with the text on a row, or -1.
  int DryScreenWith(const std::string& text) const {
    for (std::size_t i = 0; i < screen_->DryScreens.size(); ++i)
      for (const auto& row : screen_->DryScreens[i])
        if (row.find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
  bool DryScreenShows(const std::string& text) const { return DryScreenWith(text) >= 0; }

  std::filesystem::path Folder() const { return folder_.Path(); }

  std::unique_ptr<TPakApp> app_;

 private:
  TRecordingScreen* screen_ = nullptr;
  TWorkFolder folder_;
};
