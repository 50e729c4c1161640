// The main program's steps, apart from choosing the screen: answering --help and
// --version, and running the application to its end.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "framework/screen.h"

// The exit code when the first parameter is --help or --version, whose answer
// has then been written to out; nothing for any other parameter.
std::optional<int> AnswerInfoOption(std::string_view firstParameter, std::ostream& out);

// Installs the screen, runs the program until it quits, destroys it (every
// archive written back), puts the screen away and writes the banner and CR LF
// to the standard output. Returns the exit code.
int RunPakDesk(std::unique_ptr<TScreenDriver> screen, std::string_view firstParameter);
