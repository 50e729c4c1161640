#include "framework/screen.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <utility>

#include "runtime/displaytext.h"
#include "runtime/termination.h"

namespace {

// About 60 updates a second at most while work goes on without waiting for input.
constexpr auto kMinFlushInterval = std::chrono::milliseconds(16);

std::unique_ptr<TScreenDriver> g_driver;
std::vector<TScreenCell> g_cells;
TPoint g_size;
TPoint g_cursor;
bool g_cursorVisible = false;
bool g_dirty = false;
void (*g_beforeShow)() = nullptr;  // drawing still to be done before the next Show
bool g_showing = false;            // within Flush's Show (and the drawing before it)
std::chrono::steady_clock::time_point g_dirtySince;  // when the first change not yet shown was made

void MarkDirty() {
  if (g_dirty) return;
  g_dirty = true;
  g_dirtySince = std::chrono::steady_clock::now();
}
TScreenCell g_scratch;  // target of writes outside the screen

}  // namespace

TScreenCell ShownCell(const TScreenCell* row, int width, int x) {
  TScreenCell cell = row[x];
  const auto blank = [&] {
    cell.Char = U' ';
    cell.Marks = {};
    return cell;
  };
  if (cell.Char == kWideCharTail) {
    const bool afterHead =
        x > 0 && row[x - 1].Char != kWideCharTail && CharWidth(row[x - 1].Char) == 2;
    return afterHead ? cell : blank();
  }
  if (CharWidth(cell.Char) == 2 && (x + 1 >= width || row[x + 1].Char != kWideCharTail))
    return blank();
  return cell;
}

void TScreen::Install(std::unique_ptr<TScreenDriver> driver) {
  g_driver = std::move(driver);
  g_size = {};
  g_cells.clear();
  Resize();
}

void TScreen::Uninstall() {
  g_driver.reset();
  g_beforeShow = nullptr;
  g_cells.clear();
  g_size = {};
}

TScreenDriver* TScreen::Driver() { return g_driver.get(); }

int TScreen::Width() { return g_size.X; }
int TScreen::Height() { return g_size.Y; }

void TScreen::Resize() {
  const TPoint size = g_driver ? g_driver->Size() : TPoint{};
  std::vector<TScreenCell> cells(static_cast<std::size_t>(size.X) * size.Y);
  for (int y = 0; y < std::min(size.Y, g_size.Y); ++y)
    for (int x = 0; x < std::min(size.X, g_size.X); ++x)
      cells[y * size.X + x] = g_cells[y * g_size.X + x];
  g_cells = std::move(cells);
  g_size = size;
  MarkDirty();
}

TScreenCell& TScreen::At(int x, int y) {
  if (x < 0 || y < 0 || x >= g_size.X || y >= g_size.Y) return g_scratch;
  MarkDirty();
  return g_cells[y * g_size.X + x];
}

TScreenCell* TScreen::RowToWrite(int y) {
  if (y < 0 || y >= g_size.Y) return nullptr;
  MarkDirty();
  return g_cells.data() + static_cast<std::size_t>(y) * g_size.X;
}

const std::vector<TScreenCell>& TScreen::Cells() { return g_cells; }

void TScreen::SetCursor(TPoint where, bool visible) {
  if (where != g_cursor || visible != g_cursorVisible) MarkDirty();
  g_cursor = where;
  g_cursorVisible = visible;
}

void TScreen::Flush(bool force) {
  if (!g_driver || !g_dirty || g_showing) return;
  // Unforced, changes wait until they are a frame old: what a handler draws in
  // one go reaches the terminal as one update, long work about 60 times a second.
  if (!force && std::chrono::steady_clock::now() - g_dirtySince < kMinFlushInterval) return;
  g_showing = true;
  if (const auto draw = std::exchange(g_beforeShow, nullptr)) draw();
  g_driver->Show(g_cells, g_cursor, g_cursorVisible);
  g_dirty = false;
  g_showing = false;
}

void TScreen::DrawBeforeShow(void (*draw)()) {
  g_beforeShow = draw;
  MarkDirty();
}

void TScreen::RequestTermination() { ::RequestTermination(); }
bool TScreen::TerminationRequested() { return ::TerminationRequested(); }
void TScreen::ClearTermination() { ::ClearTermination(); }
