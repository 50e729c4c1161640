/*
 * Fills the window with a terminal view and its two scroll bars, then routes std::cout to that
 * view.
 */
#include "ui/consolewindow.h"

#include <iostream>

#include "framework/scrollbar.h"

TConsoleWindow::TConsoleWindow(const TRect& bounds, std::string_view title, std::uint32_t bufSize)
    : TWindow(bounds, title, wnNoNumber) {
  TScrollBar* vScrollBar = StandardScrollBar(sbVertical | sbHandleKeyboard);
  TScrollBar* hScrollBar = StandardScrollBar(sbHorizontal | sbHandleKeyboard);
  TRect interior = GetExtent();
  // One cell less on each side spares the frame: 80 by 25 leaves 78 by 23.
  interior.Grow(-1, -1);
  Terminal = new TTerminal(interior, hScrollBar, vScrollBar, bufSize);
  Insert(Terminal);
  AssignDevice(std::cout, Terminal);
}

TConsoleWindow::~TConsoleWindow() { ReleaseDevice(std::cout); }
