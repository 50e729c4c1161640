// pakdesk: answers --help and --version at once; otherwise runs the program on
// the terminal with the first parameter (an archive, or /F=script).
#include <iostream>
#include <string_view>

#include "app/run.h"
#include "runtime/timezone.h"
#include "terminal/terminalscreen.h"

int main(int argc, char** argv) {
  NameLocalTimeZone();
  const std::string_view firstParameter = argc > 1 ? argv[1] : "";
  if (const auto answered = AnswerInfoOption(firstParameter, std::cout)) return *answered;
  std::unique_ptr<TScreenDriver> screen = MakeTerminalScreen();
  if (!screen) {
    std::cerr << "pakdesk: needs a terminal to run on\n";
    return 1;
  }
  return RunPakDesk(std::move(screen), firstParameter);
}
