// Standard modal boxes: a message box with its kind and buttons, and an input box.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/geometry.h"

// Kinds (one of) and buttons (any of).
constexpr std::uint16_t mfWarning = 0x0000;
constexpr std::uint16_t mfError = 0x0001;
constexpr std::uint16_t mfInformation = 0x0002;
constexpr std::uint16_t mfConfirmation = 0x0003;
constexpr std::uint16_t mfYesButton = 0x0100;
constexpr std::uint16_t mfNoButton = 0x0200;
constexpr std::uint16_t mfOKButton = 0x0400;
constexpr std::uint16_t mfCancelButton = 0x0800;
constexpr std::uint16_t mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton;
constexpr std::uint16_t mfOKCancel = mfOKButton | mfCancelButton;

// A rectangle of the given size centred in the desktop, or at its top left when it
// does not fit, so that a dialog on a small terminal loses its far edges first.
TRect CentredInDesktop(int width, int height);

// A 40x9 box centred in the desktop, titled after its kind; returns the command of
// the button pressed (Esc gives cmCancel).
std::uint16_t MessageBox(std::string_view text, std::uint16_t options);

// A labelled input line of at most limit characters with OK and Cancel; on cmOK
// text holds what was typed, otherwise it is unchanged.
std::uint16_t InputBox(std::string_view title, std::string_view label, std::string& text,
                       int limit);
