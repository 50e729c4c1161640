/*
 * Paints the desktop's background and switches between the windows on it. TDeskTop creates the
 * background first, passes every event to the group, and acts only on next and previous commands
 * that come back unhandled. Both ask Valid before taking the focus from the current window.
 */
#include "framework/desktop.h"

namespace {

// The background takes the application's first entry.
const TPalette kBackgroundPalette = "\x01";

}  // namespace

TBackground::TBackground(const TRect& bounds, char32_t pattern) : TView(bounds), Pattern(pattern) {
  GrowMode = gfGrowHiX | gfGrowHiY;
}

void TBackground::Draw() {
  TDrawBuffer b(Size.X);
  b.MoveChar(0, Pattern, static_cast<std::uint8_t>(GetColor(1)), Size.X);
  // The one prepared line serves for all Size.Y rows.
  WriteLine(0, 0, Size.X, Size.Y, b);
}

const TPalette* TBackground::GetPalette() const { return &kBackgroundPalette; }

TDeskTop::TDeskTop(const TRect& bounds) : TGroup(bounds) {
  GrowMode = gfGrowHiX | gfGrowHiY;
  Background = new TBackground(GetExtent(), U'░');
  Insert(Background);
}

void TDeskTop::HandleEvent(TEvent& event) {
  TGroup::HandleEvent(event);
  if (event.What != evCommand) return;
  switch (event.Message.Command) {
    case cmNext: {
      // The backmost other window comes to the front, so F6 cycles through them all.
      if (Valid(cmReleasedFocus)) {
        const auto views = ZOrder();
        // Searches from the back: with A, B, C from front to back, C is selected, giving C, A, B.
        for (auto it = views.rbegin(); it != views.rend(); ++it) {
          TView* v = *it;
          if (v != Current && v->GetState(sfVisible) && (v->Options & ofSelectable)) {
            v->Select();
            break;
          }
        }
      }
      // Cleared even when Valid refused or no other window was found.
      ClearEvent(event);
      break;
    }
    case cmPrev:
      // Directly in front of the background means behind all other windows.
      if (Current && Valid(cmReleasedFocus)) Current->PutInFrontOf(Background);
      ClearEvent(event);
      break;
    default: break;
  }
}
