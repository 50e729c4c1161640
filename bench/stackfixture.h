// The game folder of bench/run's stack group, for pakbench stack-game.
#pragma once

#include <string>

// Writes it below dir; 0, or 1 after a line on standard error.
int WriteStackGame(const std::string& dir);
