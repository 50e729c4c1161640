// The progress window of an extraction: a text line and a bar that fills as
// the current member's bytes are written. It is driven only by broadcasts sent
// straight to it (the console reporter sends them as the operation reports its
// progress), so the copying code knows nothing of the display.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/button.h"
#include "framework/dialog.h"
#include "framework/statictext.h"
#include "framework/view.h"

// Broadcasts to the progress window; the info is a signed 32-bit byte count.
constexpr std::uint16_t cmProgressValue = 12000;    // the bar's Value becomes the count
constexpr std::uint16_t cmProgressTotal = 12001;    // the bar's Total becomes the count, Value 0
constexpr std::uint16_t cmProgressAdvance = 12002;  // the count is added to the bar's Value

// A one-row bar: light shade cells, the first Percentage() % of them dark.
class TProgressBar : public TView {
 public:
  TProgressBar(const TRect& bounds, std::int32_t total);
  void Draw() override;
  void HandleEvent(TEvent& event) override;
  // Sets Value; redraws when the dark cells change.
  virtual void SetValue(std::int32_t value);
  // A new total: the bar starts again from empty.
  void SetTotal(std::int32_t total);
  void AddValue(std::int32_t delta);

  // Value x 100 / Total truncated toward zero, 0 when Total is 0.
  int Percentage() const;
  // The number of dark cells: Percentage() % of the width, within 0 and the width.
  int FilledWidth() const;

  std::int32_t Total;
  std::int32_t Value = 0;

 private:
  int shownFilled_ = -1;  // the dark cells of the last Draw; -1 before the first
};

class TProgressDialog : public TDialog {
 public:
  explicit TProgressDialog(std::string_view title);
  // Drops ProgressDialog when it refers to this window.
  ~TProgressDialog() override;

  // The subviews: the centred status text, the bar and the Cancel button.
  TParamText* TextLine() const { return text_; }
  TProgressBar* Bar() const { return bar_; }
  TButton* CancelButton() const { return cancel_; }

 private:
  TParamText* text_;
  TProgressBar* bar_;
  TButton* cancel_;
};

// The one progress window while it is open, null otherwise.
extern TProgressDialog* ProgressDialog;

// Opens the progress window with this title on the desktop, showing "Scaning
// PAK" and an empty bar; does nothing while one is open or when there is no desktop.
void OpenProgress(std::string_view title);
// Closes the progress window, if one is open.
void CloseProgress();
// Makes text the progress window's status text and shows it at once (nothing
// without a window).
void SetProgressText(const std::string& text);
// Looks at the input that waits, without waiting, while the progress window
// is open: Esc, Ctrl-C, or the Cancel button (a click, Alt-C) asks the
// operation to stop at its next step (RequestStop) and says so in the window;
// every other event is held for the event loop.
void PollProgressCancel();
// Starts the bar again from empty for a step that moves bytes, and redraws the
// window (nothing without one).
void SetProgressTotal(std::int64_t bytes);
// The bytes the step has moved so far; redraws the window (nothing without one).
void SetProgressValue(std::int64_t bytes);
