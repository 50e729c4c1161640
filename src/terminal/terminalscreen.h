// The terminal screen driver on ncursesw: shows the screen buffer (code page 437
// as Unicode, or ASCII and line graphics when the locale is not UTF-8, PC
// colours as colour pairs), reads keys, Alt-letters, function keys and the
// xterm mouse, follows resizes, and puts the terminal back on every way out.
#pragma once

#include <memory>

#include "framework/screen.h"

// The driver on the process's controlling terminal (/dev/tty), so that the
// standard output stays free for the program's own text; empty when there is
// no terminal to run on. SIGHUP, SIGTERM and SIGINT then ask the program to
// end (TScreen::RequestTermination).
std::unique_ptr<TScreenDriver> MakeTerminalScreen();
