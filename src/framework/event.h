// Events: keyboard, mouse, commands and broadcasts, with key codes in the DOS form
// (scan code in the high byte, character in the low byte).
#pragma once

#include <cstdint>
#include <ostream>

#include "framework/geometry.h"

// Event classes (TEvent::What).
constexpr std::uint16_t evNothing = 0x0000;
constexpr std::uint16_t evMouseDown = 0x0001;
constexpr std::uint16_t evMouseUp = 0x0002;
constexpr std::uint16_t evMouseMove = 0x0004;
constexpr std::uint16_t evMouseAuto = 0x0008;
constexpr std::uint16_t evMouseWheel = 0x0020;
constexpr std::uint16_t evKeyDown = 0x0010;
constexpr std::uint16_t evCommand = 0x0100;
constexpr std::uint16_t evBroadcast = 0x0200;
constexpr std::uint16_t evMouse =
    evMouseDown | evMouseUp | evMouseMove | evMouseAuto | evMouseWheel;
constexpr std::uint16_t evKeyboard = evKeyDown;
constexpr std::uint16_t evMessage = 0xFF00;

// Mouse buttons and wheel directions.
constexpr std::uint8_t mbLeftButton = 0x01;
constexpr std::uint8_t mbRightButton = 0x02;
constexpr std::uint8_t mbMiddleButton = 0x04;
constexpr int mwUp = -1;
constexpr int mwDown = 1;

// Shift states (TKeyDownEvent::ShiftState).
constexpr std::uint16_t kbRightShift = 0x0001;
constexpr std::uint16_t kbLeftShift = 0x0002;
constexpr std::uint16_t kbShift = kbLeftShift | kbRightShift;
constexpr std::uint16_t kbCtrlShift = 0x0004;
constexpr std::uint16_t kbAltShift = 0x0008;

// Key codes.
constexpr std::uint16_t kbNoKey = 0x0000;
constexpr std::uint16_t kbEsc = 0x011B;
constexpr std::uint16_t kbBack = 0x0E08, kbAltBack = 0x0E00;
constexpr std::uint16_t kbTab = 0x0F09;
constexpr std::uint16_t kbShiftTab = 0x0F00;
constexpr std::uint16_t kbEnter = 0x1C0D;
constexpr std::uint16_t kbCtrlEnter = 0x1C0A;
constexpr std::uint16_t kbSpace = 0x3920;
constexpr std::uint16_t kbF1 = 0x3B00, kbF2 = 0x3C00, kbF3 = 0x3D00, kbF4 = 0x3E00, kbF5 = 0x3F00;
constexpr std::uint16_t kbF6 = 0x4000, kbF7 = 0x4100, kbF8 = 0x4200, kbF9 = 0x4300, kbF10 = 0x4400;
constexpr std::uint16_t kbF11 = 0x8500, kbF12 = 0x8600;
constexpr std::uint16_t kbShiftF1 = 0x5400, kbShiftF6 = 0x5900;
constexpr std::uint16_t kbCtrlF1 = 0x5E00, kbCtrlF5 = 0x6200;
constexpr std::uint16_t kbAltF1 = 0x6800, kbAltF3 = 0x6A00;
constexpr std::uint16_t kbHome = 0x4700, kbUp = 0x4800, kbPgUp = 0x4900, kbLeft = 0x4B00;
constexpr std::uint16_t kbRight = 0x4D00, kbEnd = 0x4F00, kbDown = 0x5000, kbPgDn = 0x5100;
constexpr std::uint16_t kbIns = 0x5200, kbDel = 0x5300;
constexpr std::uint16_t kbCtrlLeft = 0x7300, kbCtrlRight = 0x7400, kbCtrlEnd = 0x7500;
constexpr std::uint16_t kbCtrlPgDn = 0x7600, kbCtrlHome = 0x7700, kbCtrlPgUp = 0x8400;
constexpr std::uint16_t kbShiftIns = 0x0500, kbShiftDel = 0x0700, kbCtrlIns = 0x0400,
                        kbCtrlDel = 0x0600;
constexpr std::uint16_t kbAltSpace = 0x0200, kbAltMinus = 0x8200, kbAltEqual = 0x8300;
constexpr std::uint16_t kbAltA = 0x1E00, kbAltB = 0x3000, kbAltC = 0x2E00, kbAltD = 0x2000;
constexpr std::uint16_t kbAltE = 0x1200, kbAltF = 0x2100, kbAltG = 0x2200, kbAltH = 0x2300;
constexpr std::uint16_t kbAltI = 0x1700, kbAltJ = 0x2400, kbAltK = 0x2500, kbAltL = 0x2600;
constexpr std::uint16_t kbAltM = 0x3200, kbAltN = 0x3100, kbAltO = 0x1800, kbAltP = 0x1900;
constexpr std::uint16_t kbAltQ = 0x1000, kbAltR = 0x1300, kbAltS = 0x1F00, kbAltT = 0x1400;
constexpr std::uint16_t kbAltU = 0x1600, kbAltV = 0x2F00, kbAltW = 0x1100, kbAltX = 0x2D00;
constexpr std::uint16_t kbAltY = 0x1500, kbAltZ = 0x2C00;
// Ctrl+letter: the control character in the low byte (kbCtrlA 0x0001 ... kbCtrlZ 0x001A).
constexpr std::uint16_t kbCtrlA = 0x0001, kbCtrlC = 0x0003, kbCtrlY = 0x0019;

// The Alt key code of a letter or digit ('x' -> kbAltX), 0 for other characters.
std::uint16_t GetAltCode(char c);
// The letter or digit of an Alt key code (kbAltX -> 'X'), 0 when it is none.
char GetAltChar(std::uint16_t keyCode);
// The key code an ordinary character produces (the character in the low byte).
std::uint16_t GetCharCode(char c);

struct TMouseEvent {
  TPoint Where;  // screen (global) coordinates
  std::uint8_t Buttons = 0;
  bool Double = false;
  int Wheel = 0;  // mwUp or mwDown for evMouseWheel
};

struct TKeyDownEvent {
  std::uint16_t KeyCode = kbNoKey;
  std::uint16_t ShiftState = 0;
  // A character typed beyond ASCII; its KeyCode is kbNoKey (no DOS key code has it).
  char32_t Char = 0;
  char CharCode() const { return static_cast<char>(KeyCode & 0xFF); }
  std::uint8_t ScanCode() const { return static_cast<std::uint8_t>(KeyCode >> 8); }
};

struct TMessageEvent {
  std::uint16_t Command = 0;
  void* InfoPtr = nullptr;
  std::int32_t InfoLong = 0;
};

struct TEvent {
  std::uint16_t What = evNothing;
  TMouseEvent Mouse;
  TKeyDownEvent KeyDown;
  TMessageEvent Message;

  static TEvent Key(std::uint16_t keyCode, std::uint16_t shiftState = 0);
  // The key event of a character typed beyond ASCII.
  static TEvent Text(char32_t c);
  static TEvent Command(std::uint16_t command, void* infoPtr = nullptr);
  static TEvent Broadcast(std::uint16_t command, std::int32_t infoLong);
  static TEvent MouseAt(std::uint16_t what, TPoint where, std::uint8_t buttons = mbLeftButton);

  friend std::ostream& operator<<(std::ostream& os, const TEvent& e);
};
