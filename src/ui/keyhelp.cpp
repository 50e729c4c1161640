/*
 * Turns a window pointer into a list of keys and runs a dialog sized to that list. KeysHelpFor
 * picks the text by dynamic_cast, so a null pointer or another type of view falls through to the
 * desktop's keys. ShowKeysHelp measures the text line by line before it builds the box, and does
 * nothing while there is no desktop.
 */
#include "ui/keyhelp.h"

#include <algorithm>

#include "framework/button.h"
#include "framework/desktop.h"
#include "framework/dialog.h"
#include "framework/msgbox.h"
#include "framework/program.h"
#include "framework/statictext.h"
#include "runtime/displaytext.h"
#include "ui/listtexts.h"
#include "ui/memberviewer.h"
#include "ui/pakwindow.h"
#include "ui/stackwindow.h"

std::string KeysHelpFor(const TView* window) {
  if (dynamic_cast<const TPakWindow*>(window) != nullptr) return std::string(ListText(ltListKeys));
  if (dynamic_cast<const TMemberViewerWindow*>(window) != nullptr)
    return std::string(ListText(ltViewerKeys));
  if (dynamic_cast<const TStackWindow*>(window) != nullptr)
    return std::string(ListText(ltStackKeys));
  return std::string(ListText(ltDesktopKeys));
}

void ShowKeysHelp(const TView* window) {
  if (TProgram::DeskTop == nullptr) return;
  const std::string text = KeysHelpFor(window);
  int lines = 1, widest = 0, width = 0;
  // On the last line end is npos; substr then cuts the oversized count at the end of the text.
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line = std::string_view(text).substr(start, end - start);
    width = TextWidth(line);
    widest = std::max(widest, width);
    if (end == std::string::npos) break;
    ++lines;
    start = end + 1;
  }
  // The box fits the lines, with the OK button below them.
  const int boxWidth = std::min(widest + 6, TProgram::DeskTop->Size.X);
  // Three lines give a height of 9: text on rows 2 to 4, the button on rows 6 and 7, the frame on
  // row 8.
  const int boxHeight = std::min(lines + 6, TProgram::DeskTop->Size.Y);
  auto* dialog = new TDialog(CentredInDesktop(boxWidth, boxHeight), ListText(ltKeysTitle));
  dialog->Insert(new TStaticText(TRect(3, 2, boxWidth - 2, 2 + lines), text));
  const int x = (boxWidth - 10) / 2;
  dialog->Insert(
      new TButton(TRect(x, boxHeight - 3, x + 10, boxHeight - 1), "O~K~", cmOK, bfDefault));
  dialog->SelectNext(false);
  TProgram::DeskTop->ExecView(dialog);
  delete dialog;
}
