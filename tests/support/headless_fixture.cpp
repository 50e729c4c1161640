#include "headless_fixture.h"

#include <sstream>

#include "framework/screen.h"

std::string ScreenDump(const THeadlessScreen& screen) {
  std::ostringstream out;
  out << "screen:\n";
  for (int y = 0; y < screen.Size().Y; ++y) {
    out << (y < 10 ? " " : "") << y << "|";
    for (char c : screen.Row(y)) out << (static_cast<unsigned char>(c) < 32 ? '?' : c);
    out << "|\n";
  }
  return out.str();
}

void HeadlessScreenTest::SetUp() {
  auto screen = std::make_unique<THeadlessScreen>(80, 25);
  screen_ = screen.get();
  TScreen::ClearTermination();
  TScreen::Install(std::move(screen));
}

void HeadlessScreenTest::TearDown() {
  TScreen::Uninstall();
  TScreen::ClearTermination();
  screen_ = nullptr;
}

std::string HeadlessScreenTest::Row(int y) {
  TScreen::Flush(true);
  return screen_->Row(y);
}

std::string HeadlessScreenTest::RowText(int y, int x, int width) {
  TScreen::Flush(true);
  return screen_->RowText(y, x, width);
}

std::uint8_t HeadlessScreenTest::Attr(int x, int y) {
  TScreen::Flush(true);
  return screen_->AttrAt(x, y);
}

unsigned char HeadlessScreenTest::Char(int x, int y) {
  TScreen::Flush(true);
  return screen_->CellAt(x, y).Char;
}

std::string HeadlessScreenTest::Dump() {
  TScreen::Flush(true);
  return ScreenDump(*screen_);
}

void HeadlessAppTest::SetUp() {
  HeadlessScreenTest::SetUp();
  app_ = std::make_unique<TTestApp>();
  app_->Redraw();
}

void HeadlessAppTest::TearDown() {
  app_.reset();
  HeadlessScreenTest::TearDown();
}

void HeadlessAppTest::RunQueued() { app_->Run(); }
