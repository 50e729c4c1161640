#include "framework/label.h"

#include <algorithm>
#include <cctype>

#include "framework/group.h"
#include "framework/hotkey.h"

namespace {

// Indexes into the dialog palette: normal text, text while the control has the
// focus, normal hot key, hot key while the control has the focus.
const TPalette kLabelPalette = "\x07\x08\x09\x09";

constexpr std::uint16_t kNormalColors = 0x0301;
constexpr std::uint16_t kLightColors = 0x0402;

}  // namespace

TLabel::TLabel(const TRect& bounds, std::string_view text, TView* link)
    : TStaticText(bounds, text), Link(link) {
  Options |= ofPreProcess | ofPostProcess;
  EventMask |= evBroadcast;
}

const TPalette* TLabel::GetPalette() const { return &kLabelPalette; }

void TLabel::Draw() {
  // Follows the control even when it had the focus before the label was inserted.
  Light = Link && (Link->State & sfFocused);
  const std::uint16_t colors = GetColor(Light ? kLightColors : kNormalColors);
  const int width = std::min(Size.X, maxViewWidth);
  TDrawBuffer b;
  b.MoveChar(0, ' ', static_cast<std::uint8_t>(colors & 0xFF), width);
  b.MoveCStr(1, Text, colors);
  WriteLine(0, 0, width, 1, b);
}

void TLabel::FocusLink() {
  if (Link && !(Link->State & sfDisabled) && (Link->Options & ofSelectable)) Link->Focus();
}

void TLabel::HandleEvent(TEvent& event) {
  TStaticText::HandleEvent(event);
  if (event.What == evMouseDown) {
    FocusLink();
    ClearEvent(event);
  } else if (event.What == evKeyDown) {
    const char hot = HotKey(Text);
    if (hot == 0) return;
    const char typed =
        static_cast<char>(std::toupper(static_cast<unsigned char>(event.KeyDown.CharCode())));
    if (event.KeyDown.KeyCode == GetAltCode(hot) ||
        (Owner && Owner->Phase == TPhase::PostProcess && typed == hot)) {
      FocusLink();
      ClearEvent(event);
    }
  } else if (event.What == evBroadcast && Link &&
             (event.Message.Command == cmReceivedFocus ||
              event.Message.Command == cmReleasedFocus)) {
    const bool light = (Link->State & sfFocused) != 0;
    if (light != Light) {
      Light = light;
      DrawView();
    }
  }
}
