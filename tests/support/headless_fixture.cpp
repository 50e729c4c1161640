/*
 * Prepares the screen and application around each test and reads back what was drawn. TScreen owns
 * the installed screen, and the fixture keeps a plain pointer to it for reading. The fixture's
 * readers flush first, whereas ScreenDump shows the screen as it stands. The application is built
 * after the screen and destroyed before it.
 */
#include "headless_fixture.h"

#include <sstream>

#include "framework/screen.h"
#include "runtime/displaytext.h"

std::string ScreenDump(const THeadlessScreen& screen) {
  std::ostringstream out;
  out << "screen:\n";
  for (int y = 0; y < screen.Size().Y; ++y)
    out << (y < 10 ? " " : "") << y << "|" << screen.Row(y) << "|\n";
  return out.str();
}

std::string Columns(std::string_view row, int x, int width) {
  // Bytes and columns differ in rows with multibyte characters, so both the start and the length
  // are converted to bytes before cutting.
  const std::string_view from = row.substr(ColumnOffset(row, x));
  return std::string(from.substr(0, FittingPrefix(from, width)));
}

int ColumnIn(std::string_view row, std::string_view text) {
  const std::size_t at = row.find(text);
  // The byte offset becomes a column by measuring the text before it: after two frame characters
  // of three bytes each, offset 6 is column 2.
  return at == std::string_view::npos ? -1 : TextWidth(row.substr(0, at));
}

std::string Repeated(std::string_view text, int count) {
  std::string result;
  for (int i = 0; i < count; ++i) result += text;
  return result;
}

void HeadlessScreenTest::SetUp() {
  auto screen = std::make_unique<THeadlessScreen>(80, 25);
  // The pointer must be taken before the move below, which leaves the local one empty.
  screen_ = screen.get();
  // Termination state lives outside the fixture, so it is cleared here and in TearDown to keep
  // tests independent.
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

char32_t HeadlessScreenTest::Char(int x, int y) {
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
