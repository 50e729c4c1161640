// A minimal application on the real terminal for the end-to-end test of the
// framework: a menu bar, the standard status line and one window.
#include <cstdio>

#include "framework/desktop.h"
#include "framework/menu.h"
#include "framework/program.h"
#include "framework/statusline.h"
#include "framework/window.h"
#include "terminal/terminalscreen.h"

namespace {

// Sent by the "New window" item and handled in HandleEvent below. cmGreyed has no handler: it is
// there to be disabled and show a greyed item.
constexpr std::uint16_t cmNewWindow = 100;
constexpr std::uint16_t cmGreyed = 101;

class TDemoApp : public TApplication {
 public:
  // InitProgram is called from this constructor because a virtual call made while a base class is
  // being constructed would not reach the InitMenuBar below.
  TDemoApp() {
    InitProgram();
    DisableCommand(cmGreyed);
    InsertWindow(new TWindow(TRect(5, 2, 45, 12), "Demo", 1));
    Redraw();
  }

  // The bar takes the top row alone. Items are chained through their last argument, so the nesting
  // gives the order from top to bottom.
  void InitMenuBar() override {
    TRect r = GetExtent();
    r.B.Y = r.A.Y + 1;
    MenuBar = new TMenuBar(
        r, NewMenu(NewSubMenu(
               "~F~ile", hcNoContext,
               NewMenu(NewItem(
                   "~N~ew window", "", kbNoKey, cmNewWindow, hcNoContext,
                   NewItem("~G~reyed", "", kbNoKey, cmGreyed, hcNoContext,
                           NewLine(NewItem("E~x~it", "Alt-X", kbAltX, cmQuit, hcNoContext))))),
               NewSubMenu("~W~indow", hcNoContext,
                          NewMenu(NewItem("~Z~oom", "F5", kbF5, cmZoom, hcNoContext,
                                          NewItem("~N~ext", "F6", kbF6, cmNext, hcNoContext,
                                                  NewItem("~C~lose", "Alt-F3", kbAltF3, cmClose,
                                                          hcNoContext)))),
                          nullptr))));
  }

  // The base class goes first; what is tested afterwards is the event as it left it.
  void HandleEvent(TEvent& event) override {
    TApplication::HandleEvent(event);
    if (event.What == evCommand && event.Message.Command == cmNewWindow) {
      // Counted up before use: the first new window is offset by 1, at (11, 5), and gets number 2,
      // since "Demo" is number 1.
      ++windows_;
      InsertWindow(new TWindow(TRect(10 + windows_, 4 + windows_, 50 + windows_, 14 + windows_),
                               "Another", static_cast<short>(1 + windows_)));
      ClearEvent(event);
    }
  }

 private:
  int windows_ = 0;
};

}  // namespace

int main() {
  auto screen = MakeTerminalScreen();
  if (!screen) {
    std::fputs("demo_app: no terminal to run on\n", stderr);
    return 1;
  }
  TScreen::Install(std::move(screen));
  {
    // The inner block destroys the application while the screen is still installed.
    TDemoApp app;
    app.Run();
  }
  TScreen::Uninstall();
  // Printed after Uninstall, so that the line does not go to the application's screen.
  std::puts("demo_app ended");
  return 0;
}
