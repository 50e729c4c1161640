// A palette maps a view's colour indexes (1-based) to its owner's indexes; the
// application's palette maps them to colour attributes. Entry i is at position i - 1.
#pragma once

#include <cstdint>
#include <string>

using TPalette = std::string;

// The application palette. Its layout: 1-7 desktop and menu bar / status line
// (2 normal text, 3 disabled text, ...), 8-15 blue window, 16-23 cyan window,
// 24-31 gray window, 32-63 gray dialog, 64-95 blue dialog, 96-127 cyan dialog.
extern const TPalette CAppColor;
// Colours for monochrome / few-colour terminals, same layout.
extern const TPalette CAppMonochrome;

// The entries of the menu bar's, a menu box's and the status line's palettes.
constexpr std::uint8_t menuNormal = 1;
constexpr std::uint8_t menuDisabled = 2;
constexpr std::uint8_t menuShortcut = 3;
constexpr std::uint8_t menuSelected = 4;
constexpr std::uint8_t menuSelectedDisabled = 5;
constexpr std::uint8_t menuSelectedShortcut = 6;

// The entries of a window frame's palette (its window's first five).
constexpr std::uint8_t framePassive = 1;
constexpr std::uint8_t framePassiveTitle = 2;
constexpr std::uint8_t frameActive = 3;
constexpr std::uint8_t frameActiveTitle = 4;
constexpr std::uint8_t frameIcons = 5;
