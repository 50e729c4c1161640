// TButton: a pushable button with a '~' hot key; pressing it sends its command
// (or broadcasts it with bfBroadcast). Disabled while its command is disabled.
#pragma once

#include <string>
#include <string_view>

#include "framework/view.h"

constexpr std::uint8_t bfNormal = 0x00;
constexpr std::uint8_t bfDefault = 0x01;
constexpr std::uint8_t bfLeftJust = 0x02;
constexpr std::uint8_t bfBroadcast = 0x04;
constexpr std::uint8_t bfGrabFocus = 0x08;

class TButton : public TView {
 public:
  TButton(const TRect& bounds, std::string_view title, std::uint16_t command, std::uint8_t flags);
  void Draw() override;
  const TPalette* GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t state, bool enable) override;
  virtual void Press();
  void MakeDefault(bool enable);

  std::string Title;
  std::uint16_t Command;
  std::uint8_t Flags;
  bool AmDefault;

 private:
  // Draws the button raised, or pressed in (shifted right, without its shadow).
  void DrawState(bool down);
};
