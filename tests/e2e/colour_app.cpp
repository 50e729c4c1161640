// Cells with direct colours on the real terminal, for the end-to-end test of
// the driver's colour depths: a window showing a strip of half blocks, each
// with its own foreground and background. Any key but Alt-X is ignored.
#include <cstdio>

#include "framework/desktop.h"
#include "framework/program.h"
#include "framework/window.h"
#include "terminal/terminalscreen.h"

namespace {

// Two half blocks: red over blue, then a green over yellow.
class TSwatch : public TView {
 public:
  explicit TSwatch(const TRect& bounds) : TView(bounds) {}
  void Draw() override {
    TDrawBuffer b;
    b.MoveChar(0, U'▀', 0x07, Size.X);
    b.MoveDirectColor(0, {255, 0, 0}, {0, 0, 255}, 1);
    b.MoveDirectColor(1, {10, 200, 30}, {250, 250, 0}, 1);
    b.MoveStr(3, "swatch", 0x07);
    WriteLine(0, 0, Size.X, Size.Y, b);
  }
};

class TColourApp : public TApplication {
 public:
  TColourApp() {
    InitProgram();
    auto* window = new TWindow(TRect(5, 2, 25, 6), "Colours", 1);
    window->Insert(new TSwatch(TRect(1, 1, 10, 2)));
    InsertWindow(window);
    Redraw();
  }
};

}  // namespace

int main() {
  auto screen = MakeTerminalScreen();
  if (!screen) {
    std::fputs("colour_app: no terminal to run on\n", stderr);
    return 1;
  }
  TScreen::Install(std::move(screen));
  {
    TColourApp app;
    app.Run();
  }
  TScreen::Uninstall();
  return 0;
}
