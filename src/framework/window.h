// TWindow: a framed group on the desktop that can be moved, resized, zoomed and closed.
#pragma once

#include <string>
#include <string_view>

#include "framework/group.h"

class TFrame;
class TScrollBar;

// Window flags.
constexpr std::uint8_t wfMove = 0x01;
constexpr std::uint8_t wfGrow = 0x02;
constexpr std::uint8_t wfClose = 0x04;
constexpr std::uint8_t wfZoom = 0x08;

constexpr short wnNoNumber = 0;

// Window palettes.
constexpr short wpBlueWindow = 0;
constexpr short wpCyanWindow = 1;
constexpr short wpGrayWindow = 2;

// Scroll bar options for StandardScrollBar.
constexpr std::uint16_t sbHorizontal = 0x0000;
constexpr std::uint16_t sbVertical = 0x0001;
constexpr std::uint16_t sbHandleKeyboard = 0x0002;

// Window titles are kept to this many characters.
constexpr int maxTitleLength = 80;

// The smallest size a window can be resized to.
constexpr TPoint minWinSize{16, 6};

class TWindow : public TGroup {
 public:
  TWindow(const TRect& bounds, std::string_view title, short number);

  // Asks Valid(cmClose) and then destroys the window (the object is gone afterwards).
  virtual void Close();
  virtual std::string GetTitle(int maxSize) const;
  // A short status the frame shows in its bottom row, left of the resize
  // corner, cut to maxSize columns; none by default.
  virtual std::string GetStatus(int maxSize) const;
  const TPalette* GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t state, bool enable) override;
  void SizeLimits(TPoint& min, TPoint& max) override;
  // Makes a scroll bar on the right frame column (sbVertical) or the bottom frame row.
  TScrollBar* StandardScrollBar(std::uint16_t options);
  virtual void Zoom();

  std::uint8_t Flags = wfMove | wfGrow | wfClose | wfZoom;
  TRect ZoomRect;
  short Number;
  short Palette = wpBlueWindow;
  TFrame* Frame = nullptr;
  std::string Title;

 private:
  // The commands that only make sense while this window is selected.
  TCommandSet WindowCommands() const;
};
