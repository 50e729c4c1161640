// TConsoleWindow: the window every report goes to. It holds a terminal view and
// binds the standard text output (std::cout) to it for as long as it exists,
// whether it is shown or hidden.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/terminalview.h"
#include "framework/window.h"

class TConsoleWindow : public TWindow {
 public:
  TConsoleWindow(const TRect& bounds, std::string_view title, std::uint32_t bufSize);
  // Points the standard text output back at the process's standard output.
  ~TConsoleWindow() override;

  TTerminal* Terminal = nullptr;
};
