#include "headless_fixture.h"

#include <sstream>

#include "framework/screen.h"

namespace {

// Code page 437's upper half in UTF-8, so that frames and shades read as such.
const char* const kUpperHalf[128] = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " ",
};

}  // namespace

std::string ScreenDump(const THeadlessScreen& screen) {
  std::ostringstream out;
  out << "screen:\n";
  for (int y = 0; y < screen.Size().Y; ++y) {
    out << (y < 10 ? " " : "") << y << "|";
    for (char c : screen.Row(y)) {
      const auto u = static_cast<unsigned char>(c);
      if (u >= 128)
        out << kUpperHalf[u - 128];
      else
        out << (u < 32 || u == 127 ? '?' : c);
    }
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
