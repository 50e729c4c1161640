// The program on an archive, with the viewer opened on one of its members:
// what the viewer tests share.
#pragma once

#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "framework/desktop.h"
#include "ui/memberviewer.h"

class ViewerTest : public AppTest {
 protected:
  // Opens the archive, focuses member number item and presses Enter.
  TMemberViewerWindow* OpenMember(const std::vector<TMember>& members, int item) {
    WriteFile("G.PAK", PakBytes(members));
    Start("G.PAK");
    for (int i = 0; i < item; ++i) Screen().PushKey(kbDown);
    Screen().PushKey(kbEnter);
    Run();
    return Viewer();
  }
  TMemberViewerWindow* Viewer() {
    return dynamic_cast<TMemberViewerWindow*>(TProgram::DeskTop->Current);
  }
  // The viewer's interior row y (screen row y + 2), as far as it goes.
  std::string ViewerRow(int y) {
    TScreen::Flush(true);
    return Screen().RowText(y + 2, 4, 72);
  }
  // A palette lump: index 1 red, 2 blue, the rest black.
  static std::string PaletteLump() {
    std::string palette;
    for (int i = 0; i < 256; ++i)
      palette += std::string{char(i == 1 ? 255 : 0), 0, char(i == 2 ? 255 : 0)};
    return palette;
  }
};
