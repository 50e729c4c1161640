#include "framework/headless.h"

THeadlessScreen::THeadlessScreen(int width, int height)
    : width_(width), height_(height), cells_(static_cast<std::size_t>(width) * height) {}

TPoint THeadlessScreen::Size() const { return {width_, height_}; }

void THeadlessScreen::Show(const std::vector<TScreenCell>& cells, TPoint cursor, bool cursorVisible) {
  if (cells.size() == cells_.size()) cells_ = cells;
  cursor_ = cursor;
  cursorVisible_ = cursorVisible;
}

bool THeadlessScreen::GetEvent(TEvent& event, int) {
  if (queue_.empty()) return false;
  event = queue_.front();
  queue_.pop_front();
  return true;
}

void THeadlessScreen::PushEvent(const TEvent& event) { queue_.push_back(event); }

void THeadlessScreen::PushKey(std::uint16_t keyCode, std::uint16_t shiftState) {
  queue_.push_back(TEvent::Key(keyCode, shiftState));
}

void THeadlessScreen::PushText(std::string_view text) {
  for (char c : text) PushKey(GetCharCode(c));
}

void THeadlessScreen::PushClick(TPoint where, std::uint8_t buttons, bool isDouble) {
  TEvent down = TEvent::MouseAt(evMouseDown, where, buttons);
  down.Mouse.Double = isDouble;
  queue_.push_back(down);
  queue_.push_back(TEvent::MouseAt(evMouseUp, where, 0));
}

void THeadlessScreen::PushWheel(TPoint where, int direction) {
  TEvent e = TEvent::MouseAt(evMouseWheel, where, 0);
  e.Mouse.Wheel = direction;
  queue_.push_back(e);
}

std::string THeadlessScreen::Row(int y) const { return RowText(y, 0, width_); }

std::string THeadlessScreen::RowText(int y, int x, int width) const {
  std::string text;
  if (y < 0 || y >= height_) return text;
  for (int i = x; i < x + width && i < width_; ++i)
    if (i >= 0) text += static_cast<char>(cells_[y * width_ + i].Char);
  return text;
}

std::uint8_t THeadlessScreen::AttrAt(int x, int y) const { return CellAt(x, y).Attr; }

TScreenCell THeadlessScreen::CellAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return cells_[y * width_ + x];
}

void THeadlessScreen::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  cells_.assign(static_cast<std::size_t>(width) * height, TScreenCell{});
  resized_ = true;
}

bool THeadlessScreen::TakeResize() {
  const bool resized = resized_;
  resized_ = false;
  return resized;
}
