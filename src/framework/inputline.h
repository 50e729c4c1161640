// TInputLine: a one-line text editor holding at most MaxLen bytes of UTF-8 text,
// scrolling horizontally with arrow marks at its edges. It edits, moves and cuts
// by character; its positions are byte offsets at character starts. Its data
// record is a length byte followed by MaxLen bytes.
#pragma once

#include <string>

#include "framework/view.h"

class TInputLine : public TView {
 public:
  // maxLen is kept to 255, what the record's length byte can count.
  TInputLine(const TRect& bounds, int maxLen);
  void Draw() override;
  const TPalette* GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t state, bool enable) override;
  void SelectAll(bool enable);
  std::uint32_t DataSize() override;  // MaxLen + 1
  void GetData(void* record) override;
  void SetData(const void* record) override;

  std::string Data;
  int MaxLen;
  int CurPos = 0;
  int FirstPos = 0;
  int SelStart = 0;
  int SelEnd = 0;

 private:
  int Length() const;
  int Next(int pos) const;            // where the character at pos ends
  int Prev(int pos) const;            // where the character before pos starts
  int Cells(int from, int to) const;  // cells that Data[from, to) takes
  bool CanScroll(int delta) const;
  void ShowCursorPos();                       // FirstPos moved so that the cursor shows
  int MouseDelta(const TEvent& event) const;  // -1 / 1 over the left / right arrow column
  int MousePos(const TEvent& event) const;    // the text position under the mouse
  void AdjustSelectBlock(int anchor);
  void DeleteSelect();

  int Anchor = -1;  // where a Shift-selection started, or -1
};
