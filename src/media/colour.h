// Colour reduction for terminals: the xterm 256-colour palette (a 6x6x6 cube
// and 24 greys above the 16 basic colours) and the 16 colours of the text
// screen, numbered as the screen's attributes number them (1 blue, 4 red).
#pragma once

#include <cstdint>
#include <string_view>

#include "media/picture.h"

enum class ColourDepth { direct, xterm256, basic16 };

// The depth to draw pictures with: direct RGB where COLORTERM says truecolor
// (or 24bit), 256 where the terminal has that many colours, 16 otherwise.
ColourDepth ChooseColourDepth(std::string_view colorterm, int terminalColours);

// The nearest xterm colour of 16 to 255 (the basic 16 vary from terminal to
// terminal, so they are never chosen).
std::uint8_t NearestXterm256(Rgb colour);
// The RGB of an xterm colour of 16 to 255.
Rgb Xterm256Rgb(std::uint8_t index);
// The nearest of the 16 screen colours (0 black, 1 blue, 2 green, 3 cyan,
// 4 red, 5 magenta, 6 brown, 7 light grey, 8 to 15 their bright forms).
std::uint8_t NearestBasic16(Rgb colour);
// The RGB of a screen colour (the VGA values).
Rgb Basic16Rgb(std::uint8_t index);
