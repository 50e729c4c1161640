// TTerminal: a scrolling text view over a ring buffer. CR is dropped, LF ends a
// line; when the buffer is full the oldest lines go; after each write it scrolls
// to the end and redraws if visible.
// AssignDevice binds a standard text stream (std::cout) to a terminal view, so
// that everything written to it lands in the view's buffer; ReleaseDevice points
// it back at the real output.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "framework/view.h"

class TScrollBar;

constexpr std::uint32_t maxTerminalBuffer = 65520;

class TTerminal : public TView {
 public:
  TTerminal(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
            std::uint32_t bufSize);
  ~TTerminal() override;
  void Draw() override;
  const TPalette* GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  void ChangeBounds(const TRect& bounds) override;
  void Write(std::string_view text);

  int LineCount() const;
  std::string Line(int index) const;  // 0 is the oldest line kept

  TScrollBar* HScrollBar;
  TScrollBar* VScrollBar;
  TPoint Delta;  // the scroll position: first column and first line shown

 private:
  void ScrollToEnd();
  void UpdateScrollBars();
  // The cursor where the next write goes.
  void PlaceCursor();

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

void AssignDevice(std::ostream& stream, TTerminal* terminal);
void ReleaseDevice(std::ostream& stream);
