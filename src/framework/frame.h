// TFrame: a window's border with its title, number, close and zoom icons; it moves
// and resizes its window by mouse.
#pragma once

#include "framework/view.h"

class TFrame : public TView {
 public:
  explicit TFrame(const TRect& bounds);
  void Draw() override;
  const TPalette* GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t state, bool enable) override;

 private:
  // Moves or resizes the owning window while the mouse button is held.
  void DragWindow(TEvent& event, std::uint8_t mode);
};
