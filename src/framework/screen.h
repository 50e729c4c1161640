// The screen: an in-memory buffer of cells that every view draws into, and the
// driver behind it that shows the cells and delivers input events. Two drivers
// exist: the ncursesw terminal (src/terminal) and the headless one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/drawbuffer.h"
#include "framework/event.h"
#include "framework/geometry.h"

// The cell as a driver shows it at x of a row of width cells: a wide character
// whose right half was drawn over, or the right half left of one, shows as a
// blank; the right half of an intact one has Char kWideCharTail (nothing to draw).
TScreenCell ShownCell(const TScreenCell* row, int width, int x);

class TScreenDriver {
 public:
  virtual ~TScreenDriver() = default;
  virtual TPoint Size() const = 0;
  // Shows the given buffer (Size().X * Size().Y cells, row by row) and the cursor.
  virtual void Show(const std::vector<TScreenCell>& cells, TPoint cursor, bool cursorVisible) = 0;
  // Waits at most timeoutMs (negative: forever) for an event; false when none came.
  virtual bool GetEvent(TEvent& event, int timeoutMs) = 0;
  // True once after the terminal changed its size (the screen then re-reads Size()).
  virtual bool TakeResize() { return false; }
  // False on terminals without colours: the program then uses the monochrome palette.
  virtual bool HasColor() const { return true; }
};

// The one screen of the process.
class TScreen {
 public:
  // Installs the driver; the buffer takes its size. Views may be built only after this.
  static void Install(std::unique_ptr<TScreenDriver> driver);
  static void Uninstall();
  static TScreenDriver* Driver();

  static int Width();
  static int Height();
  // Re-reads the driver's size after a resize.
  static void Resize();

  static TScreenCell& At(int x, int y);
  // The Width() cells of row y, to be written (null outside the screen).
  static TScreenCell* RowToWrite(int y);
  static const std::vector<TScreenCell>& Cells();
  static void SetCursor(TPoint where, bool visible);

  // Sends the buffer to the driver: at once with force, otherwise at most about
  // 60 times a second (long work draws often; the terminal need not follow every change).
  static void Flush(bool force);
  // Has draw run once just before the buffer next goes to the driver (a
  // change not yet shown, so Flush shows it in its time): views that change
  // many times a frame draw there once. draw may write the buffer and flush.
  static void DrawBeforeShow(void (*draw)());

  // The program's request to end (runtime/termination.h), set from a signal
  // handler (SIGHUP, SIGTERM): the event loop and every modal loop end (modal
  // ones with cmCancel) so that the program closes in order.
  static void RequestTermination();
  static bool TerminationRequested();
  static void ClearTermination();
};
