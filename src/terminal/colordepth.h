// Which colours a terminal offers, and how a direct (24-bit) colour of a cell is
// shown with them: as it is, as the nearest of xterm's 256, or as the nearest of
// the 16 PC colours (runtime/rgb.h). Pure functions: the terminal driver asks curses, these decide.
#pragma once

#include <string>

#include "framework/screencell.h"

enum class TColorDepth {
  Monochrome,  // no colours: attributes only
  Eight,       // eight colours, bold for bright foregrounds
  Sixteen,     // the sixteen PC colours
  Palette256,  // xterm's 256 colours
  Direct,      // 24-bit colour (COLORTERM=truecolor or 24bit, or a terminal description with RGB)
};

// colours and pairs as curses counts them, COLORTERM as the environment has it
// (null when unset), rgb when the terminal description says it takes RGB values.
TColorDepth ChooseColorDepth(int colours, int pairs, const char* colorterm, bool rgb);

// The colour of xterm's 256 nearest to c, from its 6x6x6 cube and grey ramp (16-255;
// the first 16 are left out since terminals set them as they like).
int NearestXtermColor(TRgb c);
// The escape sequence that selects fg and bg as 24-bit colours.
std::string DirectColorSequence(TRgb fg, TRgb bg);
