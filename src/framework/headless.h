// A screen driver without a terminal, for tests and the batch runner: events are
// queued in, and the screen is read back as rows of text and colours.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "framework/screen.h"

class THeadlessScreen : public TScreenDriver {
 public:
  explicit THeadlessScreen(int width = 80, int height = 25);

  TPoint Size() const override;
  void Show(const std::vector<TScreenCell>& cells, TPoint cursor, bool cursorVisible) override;
  // The next queued event. A wait (timeoutMs not 0) on an empty queue never
  // blocks: it ends the loop that waits as a user would who has nothing more
  // to type. A modal loop gets Esc (and, should it run dry again, is ended
  // with cmCancel); the top-level loop ends. Each such wait is noted with
  // NoteRanDry.
  bool GetEvent(TEvent& event, int timeoutMs) override;
  // Called whenever a loop found the queue empty (the screen is up to date then).
  virtual void NoteRanDry() { ++ranDry_; }

  // Input.
  void PushEvent(const TEvent& event);
  void PushKey(std::uint16_t keyCode, std::uint16_t shiftState = 0);
  // One key event per character of the UTF-8 text (see TEvent::Text).
  void PushText(std::string_view text);
  void PushClick(TPoint where, std::uint8_t buttons = mbLeftButton, bool isDouble = false);
  void PushWheel(TPoint where, int direction);
  bool QueueEmpty() const { return queue_.empty(); }
  // How many times a modal loop found the queue empty and ended as Esc would.
  int RanDryCount() const { return ranDry_; }

  // Output: what the last Show delivered (TScreen::Flush(true) brings it up to date).
  // A row, or width cells of it from x, in UTF-8, as the terminal would show it.
  std::string Row(int y) const;
  std::string RowText(int y, int x, int width) const;
  std::uint8_t AttrAt(int x, int y) const;
  TScreenCell CellAt(int x, int y) const;
  TPoint Cursor() const { return cursor_; }
  bool CursorVisible() const { return cursorVisible_; }
  // Changes the size as a terminal would; the program follows at its next read.
  void Resize(int width, int height);
  bool TakeResize() override;

 private:
  int width_;
  int height_;
  std::deque<TEvent> queue_;
  std::vector<TScreenCell> cells_;
  TPoint cursor_;
  bool cursorVisible_ = false;
  int ranDry_ = 0;
  // The modal loop (by TGroup::ModalChanges) last given Esc for an empty
  // queue; a second empty wait in the same loop ends it.
  static constexpr std::uint64_t noLoop = ~std::uint64_t{0};
  std::uint64_t escGivenTo_ = noLoop;
  bool resized_ = false;
};
