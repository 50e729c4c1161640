// Fixtures for tests on the headless screen: an 80x25 THeadlessScreen installed
// for each test (and removed after it), with the screen read back as rows and
// printed whole when an assertion fails.
#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

#include "framework/headless.h"
#include "framework/program.h"

// Every row of the screen, numbered, as the last flush left it.
std::string ScreenDump(const THeadlessScreen& screen);

// text count times: a row of frame or shade characters.
std::string Repeated(std::string_view text, int count);

// width cells of a row (as Row gives it) from column x.
std::string Columns(std::string_view row, int x, int width);
// The column where text first shows in a row, or -1.
int ColumnIn(std::string_view row, std::string_view text);

class HeadlessScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  THeadlessScreen& Screen() { return *screen_; }
  // Readers flush the screen buffer first, so they see what the views drew.
  std::string Row(int y);
  std::string RowText(int y, int x, int width);
  std::uint8_t Attr(int x, int y);
  char32_t Char(int x, int y);
  // For failure messages: EXPECT_EQ(..) << Dump();
  std::string Dump();

  THeadlessScreen* screen_ = nullptr;
};

// The framework's application, fully built (desktop, status line, menu bar).
class TTestApp : public TApplication {
 public:
  TTestApp() { InitProgram(); }
};

class HeadlessAppTest : public HeadlessScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs the event loop until the queued input is used up.
  void RunQueued();

  std::unique_ptr<TApplication> app_;
};
