// TDialog: a modal-capable window in dialog colours. Enter presses the default
// button; Esc and the close icon end with cmCancel; Tab and Shift-Tab move between controls.
#pragma once

#include "framework/window.h"

constexpr short dpBlueDialog = 0;
constexpr short dpCyanDialog = 1;
constexpr short dpGrayDialog = 2;

class TDialog : public TWindow {
 public:
  TDialog(const TRect& bounds, std::string_view title);  // gray, movable and closable
  const TPalette* GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  bool Valid(std::uint16_t command) override;
};
