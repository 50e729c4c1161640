/*
 * Converts between characters and DOS key codes, builds events and prints them. The conversions
 * share the scan code tables, so GetAltChar undoes GetAltCode for letters (as capitals), digits,
 * space, minus and equals. Each TEvent builder sets What and the part that belongs to it, leaving
 * the other parts at their defaults.
 */
#include "framework/event.h"

#include <cctype>
#include <cstring>
#include <iomanip>

namespace {

// DOS scan codes of the letters A to Z, as a US keyboard delivers them.
constexpr std::uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                          0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                          0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// Scan codes of the digit keys 1 to 9 and 0, and those of Alt with them.
constexpr std::uint8_t kDigitScan[10] = {0x0B, 0x02, 0x03, 0x04, 0x05,
                                         0x06, 0x07, 0x08, 0x09, 0x0A};
// Indexed by the digit's value, so the code for 0 comes first although its key follows 9.
constexpr std::uint8_t kAltDigitScan[10] = {0x81, 0x78, 0x79, 0x7A, 0x7B,
                                            0x7C, 0x7D, 0x7E, 0x7F, 0x80};

}  // namespace

std::uint16_t GetAltCode(char c) {
  const auto u = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
  // 'x' becomes 'X', index 23, scan code 0x2D, which gives 0x2D00, the value of kbAltX.
  if (u >= 'A' && u <= 'Z') return static_cast<std::uint16_t>(kLetterScan[u - 'A'] << 8);
  if (u >= '0' && u <= '9') return static_cast<std::uint16_t>(kAltDigitScan[u - '0'] << 8);
  if (u == ' ') return kbAltSpace;
  if (u == '-') return kbAltMinus;
  if (u == '=') return kbAltEqual;
  // 0 equals kbNoKey, so a caller comparing the result with a key code must rule out this case
  // first.
  return 0;
}

char GetAltChar(std::uint16_t keyCode) {
  // Alt codes have an empty low byte; anything with a character in it, such as kbSpace (0x3920),
  // is no Alt key.
  if ((keyCode & 0xFF) != 0 || keyCode == 0) return 0;
  const std::uint8_t scan = keyCode >> 8;
  for (int i = 0; i < 26; ++i)
    if (kLetterScan[i] == scan) return static_cast<char>('A' + i);
  for (int i = 0; i < 10; ++i)
    if (kAltDigitScan[i] == scan) return static_cast<char>('0' + i);
  // Compared as whole codes, since these three are not in the tables. The scan code of kbAltSpace,
  // 2, is that of the plain digit 1, but only the Alt digit table is searched.
  if (keyCode == kbAltSpace) return ' ';
  if (keyCode == kbAltMinus) return '-';
  if (keyCode == kbAltEqual) return '=';
  return 0;
}

std::uint16_t GetCharCode(char c) {
  const auto u = static_cast<unsigned char>(c);
  switch (u) {
    case '\r':
    case '\n': return kbEnter;
    case '\t': return kbTab;
    case 27: return kbEsc;
    case 8: return kbBack;
    case ' ': return kbSpace;
    default: break;
  }
  // Upper case serves only to find the scan code; the low byte keeps the case: 'a' gives 0x1E61
  // and 'A' gives 0x1E41.
  const auto upper = static_cast<unsigned char>(std::toupper(u));
  if (upper >= 'A' && upper <= 'Z')
    return static_cast<std::uint16_t>(kLetterScan[upper - 'A'] << 8 | u);
  if (u >= '0' && u <= '9') return static_cast<std::uint16_t>(kDigitScan[u - '0'] << 8 | u);
  // Other characters have scan code 0, so '-' gives 0x002D.
  return u;
}

TEvent TEvent::Key(std::uint16_t keyCode, std::uint16_t shiftState) {
  TEvent e;
  e.What = evKeyDown;
  e.KeyDown.KeyCode = keyCode;
  e.KeyDown.ShiftState = shiftState;
  return e;
}

TEvent TEvent::Text(char32_t c) {
  // With kbNoKey, CharCode() is 0, so a handler has to look at Char to notice the character.
  TEvent e = Key(kbNoKey);
  e.KeyDown.Char = c;
  return e;
}

TEvent TEvent::Command(std::uint16_t command, void* infoPtr) {
  TEvent e;
  e.What = evCommand;
  e.Message.Command = command;
  e.Message.InfoPtr = infoPtr;
  return e;
}

TEvent TEvent::Broadcast(std::uint16_t command, std::int32_t infoLong) {
  TEvent e;
  e.What = evBroadcast;
  e.Message.Command = command;
  // InfoPtr stays null here; a receiver that compares it with a view finds no match.
  e.Message.InfoLong = infoLong;
  return e;
}

TEvent TEvent::MouseAt(std::uint16_t what, TPoint where, std::uint8_t buttons) {
  TEvent e;
  e.What = what;
  e.Mouse.Where = where;
  e.Mouse.Buttons = buttons;
  return e;
}

std::ostream& operator<<(std::ostream& os, const TEvent& e) {
  // std::hex and std::uppercase stay set on a stream, so the caller's flags are saved here and
  // restored at the end.
  const auto flags = os.flags();
  switch (e.What) {
    case evNothing: os << "evNothing"; break;
    case evKeyDown:
      // The width holds for the next value only, so kbEsc prints as 0x011b; hex stays on for the
      // shift state and the character.
      os << "evKeyDown 0x" << std::hex << std::setw(4) << std::setfill('0') << e.KeyDown.KeyCode;
      if (e.KeyDown.ShiftState) os << " shift 0x" << e.KeyDown.ShiftState;
      if (e.KeyDown.Char)
        os << " char U+" << std::uppercase << std::setw(4) << std::uint32_t{e.KeyDown.Char};
      break;
    case evCommand: os << "evCommand " << e.Message.Command; break;
    case evBroadcast:
      os << "evBroadcast " << e.Message.Command << " info " << e.Message.InfoLong;
      break;
    case evMouseWheel:
      // Negative is up, matching mwUp.
      os << "evMouseWheel " << e.Mouse.Where << (e.Mouse.Wheel < 0 ? " up" : " down");
      break;
    default:
      if (e.What & evMouse) {
        os << (e.What == evMouseDown ? "evMouseDown "
               : e.What == evMouseUp ? "evMouseUp "
                                     : "evMouseMove ")
           << e.Mouse.Where << " buttons " << int(e.Mouse.Buttons)
           << (e.Mouse.Double ? " double" : "");
      } else {
        os << "event 0x" << std::hex << e.What;
      }
  }
  os.flags(flags);
  return os;
}
