// The framework's standard command numbers and the set of enabled commands.
// Commands 0 to 255 can be disabled; higher numbers are always enabled.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>

constexpr std::uint16_t cmValid = 0;
constexpr std::uint16_t cmQuit = 1;
constexpr std::uint16_t cmError = 2;
constexpr std::uint16_t cmMenu = 3;
constexpr std::uint16_t cmClose = 4;
constexpr std::uint16_t cmZoom = 5;
constexpr std::uint16_t cmResize = 6;
constexpr std::uint16_t cmNext = 7;
constexpr std::uint16_t cmPrev = 8;
constexpr std::uint16_t cmHelp = 9;
constexpr std::uint16_t cmOK = 10;
constexpr std::uint16_t cmCancel = 11;
constexpr std::uint16_t cmYes = 12;
constexpr std::uint16_t cmNo = 13;
// TDialog broadcasts this on Enter, and the button whose AmDefault is set answers with a press.
constexpr std::uint16_t cmDefault = 14;

// Broadcasts the framework sends among views.
constexpr std::uint16_t cmReceivedFocus = 50;
// TDeskTop also passes this to Valid, to ask whether the focus may leave the current window.
constexpr std::uint16_t cmReleasedFocus = 51;
// Tells buttons to look up their command again and to change their disabled state if it differs.
constexpr std::uint16_t cmCommandSetChanged = 52;
constexpr std::uint16_t cmScrollBarChanged = 53;
constexpr std::uint16_t cmScrollBarClicked = 54;
constexpr std::uint16_t cmSelectWindowNum = 55;
constexpr std::uint16_t cmListItemSelected = 56;
// Sent by a normal button gaining the focus; cmReleaseDefault is its counterpart on losing it. The
// two must stay paired, or the bfDefault button does not get Enter back.
constexpr std::uint16_t cmGrabDefault = 61;
constexpr std::uint16_t cmReleaseDefault = 62;

class TCommandSet {
 public:
  TCommandSet() = default;
  TCommandSet(std::initializer_list<std::uint16_t> commands);

  bool Has(std::uint16_t command) const;
  void EnableCmd(std::uint16_t command);
  void DisableCmd(std::uint16_t command);
  // The overloads taking a set work on all its commands at once: enabling is a union, disabling
  // removes the given members and leaves the others.
  void EnableCmd(const TCommandSet& commands);
  void DisableCmd(const TCommandSet& commands);
  bool IsEmpty() const { return bits_.none(); }

  friend bool operator==(const TCommandSet&, const TCommandSet&) = default;

 private:
  std::bitset<256> bits_;
};
