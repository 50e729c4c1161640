/*
 * Paints two one-row views and keeps them current by polling, as TPakApp::Idle calls their Update
 * methods. The memory view's Draw records the amount it paints in OldMem for the next comparison,
 * whereas the recording view's Update sets ShownFlag and its Draw only reads it.
 */
#include "app/gadgets.h"

#include <malloc.h>

namespace {

// Colours of the application palette: disabled and normal text of the menu
// bar and status line.
constexpr std::uint16_t freeMemColor = 3;
constexpr std::uint16_t indicatorColor = 2;

}  // namespace

std::int64_t FreeHeapMemory() { return static_cast<std::int64_t>(mallinfo2().fordblks); }

TFreeMemView::TFreeMemView(const TRect& bounds) : TView(bounds) {}

void TFreeMemView::Draw() {
  OldMem = FreeHeapMemory();
  std::string digits = std::to_string(OldMem);
  const auto width = static_cast<std::size_t>(Size.X);
  // In nine columns 123456 gets three blanks in front; a number wider than the view gets none.
  if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
  const auto color = static_cast<std::uint8_t>(GetColor(freeMemColor));
  TDrawBuffer buffer;
  buffer.MoveChar(0, ' ', color, Size.X);
  buffer.MoveStr(0, digits, color);
  WriteLine(0, 0, Size.X, 1, buffer);
}

void TFreeMemView::Update() {
  if (FreeHeapMemory() != OldMem) DrawView();
}

TRecordingView::TRecordingView(const TRect& bounds, std::string_view indicatorText,
                               const TSession& session)
    : TView(bounds), IndicatorText(indicatorText), session_(session) {}

void TRecordingView::Draw() {
  const auto color = static_cast<std::uint8_t>(GetColor(indicatorColor));
  TDrawBuffer buffer;
  buffer.MoveChar(0, ' ', color, Size.X);
  if (ShownFlag) buffer.MoveStr(0, IndicatorText, color);
  WriteLine(0, 0, Size.X, 1, buffer);
}

void TRecordingView::Update() {
  if (ShownFlag == session_.Recording()) return;
  // Set before drawing because Draw reads it. It starts true, so the first Update without a
  // recording repaints the row blank.
  ShownFlag = session_.Recording();
  DrawView();
}
