// The two status gadgets: free heap memory at the right end of the status line
// row, and the recording indicator at the right end of the menu bar row. Each
// redraws only when the value it shows has changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "command/session.h"
#include "framework/view.h"

// Bytes free inside the allocator's heap.
std::int64_t FreeHeapMemory();

class TFreeMemView : public TView {
 public:
  explicit TFreeMemView(const TRect& bounds);
  // The amount in decimal, right-aligned in the view's width.
  void Draw() override;
  // Redraws when the amount differs from the one shown.
  void Update();

  std::int64_t OldMem = 0;
};

class TRecordingView : public TView {
 public:
  TRecordingView(const TRect& bounds, std::string_view indicatorText, const TSession& session);
  void Draw() override;
  // Shows the text exactly while the session records a script.
  void Update();

  std::string IndicatorText;
  bool ShownFlag = true;

 private:
  const TSession& session_;
};
