// TScrollBar: arrows, page areas and a draggable thumb; broadcasts
// cmScrollBarChanged to its owner when its value changes.
#pragma once

#include "framework/view.h"

class TScrollBar : public TView {
 public:
  explicit TScrollBar(const TRect& bounds);  // vertical when one column wide
  void Draw() override;
  const TPalette* GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  virtual void ScrollDraw();
  void SetParams(int value, int min, int max, int pgStep, int arStep);
  void SetRange(int min, int max);
  void SetStep(int pgStep, int arStep);
  void SetValue(int value);

  int Value = 0;
  int Min = 0;
  int Max = 0;
  int PgStep = 1;
  int ArStep = 1;

 private:
  enum class TPart { None, BackArrow, ForwardArrow, PageBack, PageForward, Thumb };

  bool Vertical() const;
  int Length() const;    // cells along the bar, at least 3
  int ThumbPos() const;  // the thumb's cell, between the arrows
  void DrawPos(int pos);
  TPart PartAt(TPoint mouse) const;
  int StepOf(TPart part) const;
  void ScrollBy(long long delta);  // kept within Min and Max
  void DragThumb(TEvent& event);
};
