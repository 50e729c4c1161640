#include "ui/progressdialog.h"

#include <algorithm>
#include <limits>

#include "framework/desktop.h"
#include "framework/frame.h"
#include "framework/program.h"
#include "ops/messages.h"
#include "runtime/termination.h"

namespace {

constexpr char32_t lightShade = U'░';
constexpr char32_t darkShade = U'▓';

// Bounds inside the 59 x 7 window.
const TRect progressBounds{10, 8, 69, 15};
const TRect textLineBounds{2, 2, 57, 3};
const TRect barBounds{2, 3, 57, 4};
const TRect cancelBounds{24, 4, 36, 6};

// The text line centres its one parameter.
constexpr std::string_view textLineFormat = "\x03%s";

std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

TProgressDialog* ProgressDialog = nullptr;

TProgressBar::TProgressBar(const TRect& bounds, std::int32_t total) : TView(bounds), Total(total) {
  EventMask |= evBroadcast;
}

int TProgressBar::Percentage() const {
  if (Total == 0) return 0;
  // In floating point: Value x 100 no longer fits 32 bits once Value passes
  // 21,474,836. A value far beyond a small total is held to what an int counts.
  const double percentage = static_cast<double>(Value) * 100.0 / static_cast<double>(Total);
  return static_cast<int>(std::clamp(percentage, double{std::numeric_limits<int>::min()},
                                     double{std::numeric_limits<int>::max()}));
}

int TProgressBar::FilledWidth() const {
  const int width = std::min(Size.X, maxViewWidth);
  return static_cast<int>(
      std::clamp<std::int64_t>(std::int64_t{Percentage()} * width / 100, 0, width));
}

void TProgressBar::Draw() {
  const int width = std::min(Size.X, maxViewWidth);
  // Index 1 of the owner's palette: the bar maps no colours of its own.
  const auto color = static_cast<std::uint8_t>(GetColor(1) & 0xFF);
  TDrawBuffer line(width);
  line.MoveChar(0, lightShade, color, width);
  line.MoveChar(0, darkShade, color, FilledWidth());
  WriteLine(0, 0, width, Size.Y, line);
  shownFilled_ = FilledWidth();
}

void TProgressBar::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.What != evBroadcast) return;
  // The event stays uncleared so that every other subview sees it too.
  switch (event.Message.Command) {
    case cmProgressValue: SetValue(event.Message.InfoLong); break;
    case cmProgressTotal: SetTotal(event.Message.InfoLong); break;
    case cmProgressAdvance: AddValue(event.Message.InfoLong); break;
    default: break;
  }
}

void TProgressBar::SetValue(std::int32_t value) {
  Value = value;
  // Redrawing the cells on show would change nothing; an extraction sets the
  // value several times per member, mostly without moving the bar.
  if (FilledWidth() != shownFilled_) DrawView();
}

void TProgressBar::SetTotal(std::int32_t total) {
  Total = total;
  SetValue(0);
}

void TProgressBar::AddValue(std::int32_t delta) {
  SetValue(ClampToInt32(std::int64_t{Value} + delta));
}

TProgressDialog::TProgressDialog(std::string_view title) : TDialog(progressBounds, title) {
  Options |= ofCentered;
  // It can be neither moved nor closed.
  Flags = 0;
  text_ = new TParamText(textLineBounds, textLineFormat, 1);
  Insert(text_);
  bar_ = new TProgressBar(barBounds, 1);
  Insert(bar_);
  // No loop runs while the work does: PollProgressCancel sees what it is given.
  cancel_ = new TButton(cancelBounds, TextEntry(txCancelButton), cmCancel, bfNormal);
  Insert(cancel_);
}

TProgressDialog::~TProgressDialog() {
  if (ProgressDialog == this) ProgressDialog = nullptr;
}

void OpenProgress(std::string_view title) {
  if (ProgressDialog != nullptr || TProgram::Application == nullptr) return;
  auto* dialog = new TProgressDialog(title);
  const TFormatArg first{std::string(TextEntry(txScanningPak))};
  dialog->SetData(&first);
  ProgressDialog = static_cast<TProgressDialog*>(TProgram::Application->InsertWindow(dialog));
}

void CloseProgress() {
  // The destructor takes the window off the desktop and clears ProgressDialog.
  delete ProgressDialog;
}

void PollProgressCancel() {
  if (ProgressDialog == nullptr || StopRequested()) return;
  TProgram::PollInput([](const TEvent& event) {
    const bool cancel =
        (event.What == evKeyDown &&
         (event.KeyDown.KeyCode == kbEsc || event.KeyDown.KeyCode == kbCtrlC ||
          event.KeyDown.KeyCode == kbAltC)) ||
        (event.What == evMouseDown && ProgressDialog->CancelButton()->ContainsMouse(event));
    if (cancel && !StopRequested()) {
      RequestStop();
      SetProgressText(std::string(TextEntry(txStopping)));
    }
    return cancel;
  });
}

void SetProgressText(const std::string& text) {
  if (ProgressDialog == nullptr) return;
  const TFormatArg record{text};
  ProgressDialog->SetData(&record);
}

// The bar draws itself when its cells change, and the text line as the screen
// is next shown: an extraction sets both several times for each member, mostly
// without changing what is on the screen, and redrawing the window each time
// cost more than a small member's own file work. The bar is told straight,
// not through a broadcast to every view of the window.
void SetProgressTotal(std::int64_t bytes) {
  if (ProgressDialog != nullptr) ProgressDialog->Bar()->SetTotal(ClampToInt32(bytes));
}

void SetProgressValue(std::int64_t bytes) {
  if (ProgressDialog != nullptr) ProgressDialog->Bar()->SetValue(ClampToInt32(bytes));
}
