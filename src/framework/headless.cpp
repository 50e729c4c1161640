/*
 * Stands in for a terminal with an event queue and a grid of cells. The Push methods fill the
 * queue, GetEvent drains it, and Show stores the picture that RowText and CellAt read back. When a
 * loop waits on an empty queue, GetEvent makes that loop end, so a run does not hang.
 */
#include "framework/headless.h"

#include <algorithm>

#include "framework/group.h"
#include "framework/program.h"
#include "runtime/displaytext.h"

THeadlessScreen::THeadlessScreen(int width, int height)
    : width_(width), height_(height), cells_(static_cast<std::size_t>(width) * height) {}

TPoint THeadlessScreen::Size() const { return {width_, height_}; }

void THeadlessScreen::Show(const std::vector<TScreenCell>& cells, TPoint cursor,
                           bool cursorVisible) {
  // A picture of another size, such as one made before a Resize, is dropped, while the cursor is
  // still taken over.
  if (cells.size() == cells_.size()) cells_ = cells;
  cursor_ = cursor;
  cursorVisible_ = cursorVisible;
}

bool THeadlessScreen::GetEvent(TEvent& event, int timeoutMs) {
  if (!queue_.empty()) {
    event = queue_.front();
    queue_.pop_front();
    // Real input arrived, so the next empty wait in this loop gets Esc again instead of ending it
    // at once.
    escGivenTo_ = noLoop;
    return true;
  }
  // A mere poll reports nothing and does not count as running dry.
  if (timeoutMs == 0) return false;
  NoteRanDry();
  event = TEvent{};
  // In loop number 1 the first empty wait stores 1 and sends Esc; a second finds 1 again and ends
  // the loop. With no modal view the innermost loop is ended straight away.
  if (TGroup::ModalView() != nullptr && escGivenTo_ != TGroup::ModalChanges()) {
    escGivenTo_ = TGroup::ModalChanges();
    event = TEvent::Key(kbEsc);  // ends the modal loop as the user's Esc would
  } else {
    TProgram::EndInnermostLoop(cmCancel);
  }
  return true;
}

void THeadlessScreen::PushEvent(const TEvent& event) { queue_.push_back(event); }

void THeadlessScreen::PushKey(std::uint16_t keyCode, std::uint16_t shiftState) {
  queue_.push_back(TEvent::Key(keyCode, shiftState));
}

void THeadlessScreen::PushText(std::string_view text) {
  // ASCII bytes become key codes, anything else one text event per glyph: "aé" is three bytes but
  // two events.
  for (std::size_t pos = 0; pos < text.size();) {
    const auto b = static_cast<unsigned char>(text[pos]);
    if (b < 0x80) {
      PushKey(GetCharCode(text[pos++]));
      continue;
    }
    const TGlyph g = NextGlyph(text, pos);
    queue_.push_back(TEvent::Text(g.Char));
    pos += g.Length;
  }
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
  const TScreenCell* row = cells_.data() + static_cast<std::size_t>(y) * width_;
  // A negative x loses its off-screen columns without moving the end: x = -2 with width 5 reads
  // columns 0 to 2.
  for (int i = std::max(x, 0); i < x + width && i < width_; ++i) {
    const TScreenCell cell = ShownCell(row, width_, i);
    if (cell.Char == kWideCharTail) {
      if (i == x) text += ' ';  // the row starts in the middle of a wide character
      continue;
    }
    // A wide character cut off by the end of the range shows as a blank.
    if (CharWidth(cell.Char) == 2 && i + 1 >= x + width) {
      text += ' ';
      continue;
    }
    text += EncodeUtf8(cell.Char);
    for (char32_t mark : cell.Marks)
      if (mark != 0) text += EncodeUtf8(mark);
  }
  return text;
}

std::uint8_t THeadlessScreen::AttrAt(int x, int y) const { return CellAt(x, y).Attr; }

TScreenCell THeadlessScreen::CellAt(int x, int y) const {
  // Outside the screen a default cell is returned, which AttrAt relies on too.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return cells_[y * width_ + x];
}

void THeadlessScreen::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  // The old picture is discarded, leaving blank cells until the next Show of the new size.
  cells_.assign(static_cast<std::size_t>(width) * height, TScreenCell{});
  resized_ = true;
}

// Reading clears the flag, so several Resize calls in between are reported once.
bool THeadlessScreen::TakeResize() {
  const bool resized = resized_;
  resized_ = false;
  return resized;
}
