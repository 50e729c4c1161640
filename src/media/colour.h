// Colour reduction for a picture drawn in the 16 colours of the text screen,
// numbered as the screen's attributes number them (1 blue, 4 red). The
// terminal's own reductions, to xterm's 256 colours and the PC colours of a
// cell, are the terminal driver's (terminal/colordepth.h); this one weighs the
// channels as the eye tells them apart, which suits pictures.
#pragma once

#include <cstdint>

#include "media/picture.h"

// The nearest of the 16 screen colours (0 black, 1 blue, 2 green, 3 cyan,
// 4 red, 5 magenta, 6 brown, 7 light grey, 8 to 15 their bright forms).
std::uint8_t NearestBasic16(TRgb colour);
