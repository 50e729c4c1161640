// TDeskTop: the group between the menu bar and the status line that holds the
// windows, over a patterned background. Handles cmNext / cmPrev between windows.
#pragma once

#include "framework/group.h"

class TBackground : public TView {
 public:
  TBackground(const TRect& bounds, char32_t pattern);
  void Draw() override;
  const TPalette* GetPalette() const override;
  char32_t Pattern;
};

class TDeskTop : public TGroup {
 public:
  explicit TDeskTop(const TRect& bounds);
  void HandleEvent(TEvent& event) override;
  TBackground* Background;
};
