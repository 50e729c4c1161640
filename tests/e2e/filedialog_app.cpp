// The file dialog alone on the real terminal, for its end-to-end test: it opens
// at once on the working directory with "*.PAK", and when it closes the program
// prints how it ended and the name it returned.
#include <cstdio>

#include "framework/commands.h"
#include "framework/filedialog.h"
#include "framework/program.h"
#include "terminal/terminalscreen.h"

namespace {

class TFileDialogApp : public TApplication {
 public:
  TFileDialogApp() {
    InitProgram();
    Redraw();
  }
};

}  // namespace

int main() {
  auto screen = MakeTerminalScreen();
  if (!screen) {
    std::fputs("filedialog_app: no terminal to run on\n", stderr);
    return 1;
  }
  TScreen::Install(std::move(screen));
  std::uint16_t result = cmCancel;
  TFileNameRec name;
  {
    TFileDialogApp app;
    result = app.ExecuteDialog(
        new TFileDialog("*.PAK", "Select a pak file to open", "PAK File", fdOKButton, 0), &name);
  }
  TScreen::Uninstall();
  std::printf("RESULT %s [%s]\n", result == cmOK ? "OK" : "CANCEL", name.Get().c_str());
  return 0;
}
