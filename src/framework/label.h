// TLabel: a static text that names a control; clicking it or its '~' hot key
// focuses the control, and it is highlighted while the control has the focus.
#pragma once

#include "framework/statictext.h"

class TLabel : public TStaticText {
 public:
  TLabel(const TRect& bounds, std::string_view text, TView* link);
  void Draw() override;
  const TPalette* GetPalette() const override;
  void HandleEvent(TEvent& event) override;

  TView* Link;  // the control it names; owned by the same group, not by the label
  bool Light = false;

 private:
  void FocusLink();
};
