// An archive opened in the whole program on the headless screen, for driving
// the add and extract operations directly: console lines since a mark, and the
// error boxes that came up (each one waited for input that never came).
#pragma once

#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "framework/displaytext.h"
#include "command/session.h"
#include "ui/pakwindow.h"

class TransferTest : public AppTest {
 protected:
  // Starts the program on TEST.PAK holding members; the lines so far are marked.
  TPakWindow& OpenArchive(const std::vector<TMember>& members) {
    WriteFile("TEST.PAK", PakBytes(members));
    Start("TEST.PAK");
    EXPECT_NE(Session().PakWindow, nullptr);
    Mark();
    return *Session().PakWindow;
  }
  void Mark() {
    mark_ = ConsoleLines().size();
    boxes_ = static_cast<std::size_t>(DryCount());
  }
  // The console lines written since the mark.
  std::vector<std::string> NewLines() const {
    const std::vector<std::string> lines = ConsoleLines();
    return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(mark_, lines.size())),
            lines.end()};
  }
  // The error boxes shown since the mark, each by its text: the rows inside the
  // frame titled "Error", joined by a blank where the box wrapped the text.
  std::vector<std::string> NewBoxes() {
    std::vector<std::string> shown;
    for (std::size_t i = boxes_; i < Screen().DryScreens.size(); ++i) {
      const std::vector<std::string>& rows = Screen().DryScreens[i];
      std::string text;
      int left = -1;  // the column of the box's left edge
      for (const std::string& row : rows) {
        if (left < 0) {
          const auto title = row.find(" Error ");
          const auto corner = title == std::string::npos ? title : row.rfind("╔", title);
          if (corner != std::string::npos) left = TextWidth(std::string_view(row).substr(0, corner));
          continue;
        }
        const std::string_view inside = std::string_view(row).substr(ColumnOffset(row, left + 1));
        std::string piece(inside.substr(0, inside.find("║")));
        piece.erase(0, piece.find_first_not_of(' '));
        piece.erase(piece.find_last_not_of(' ') + 1);
        if (piece.empty() && !text.empty()) break;
        if (!piece.empty()) text += (text.empty() ? "" : " ") + piece;
      }
      shown.push_back(text);
    }
    return shown;
  }
  // The lines the archive window's list holds, in order, without trailing blanks.
  static std::vector<std::string> Listed(TPakWindow& window) {
    std::vector<std::string> lines;
    for (int i = 0; i < window.ListBox->Range; ++i) {
      std::string line = window.ListBox->GetText(i, 80);
      lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    }
    return lines;
  }

 private:
  std::size_t mark_ = 0;
  std::size_t boxes_ = 0;
};
