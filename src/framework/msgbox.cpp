/*
 * Builds two fixed-layout modal dialogs, runs them in the desktop and hands back the command that
 * ended them. Both return cmCancel at once when there is no desktop, before anything is allocated.
 * Otherwise each sizes its box, inserts the controls, lets ExecView block until the user answers,
 * and deletes the dialog. The caller's string is written only after cmOK.
 */
#include "framework/msgbox.h"

#include <algorithm>
#include <array>
#include <vector>

#include "framework/button.h"
#include "framework/desktop.h"
#include "framework/dialog.h"
#include "framework/inputline.h"
#include "framework/label.h"
#include "framework/program.h"
#include "framework/statictext.h"

namespace {

constexpr int messageBoxWidth = 40;
constexpr int messageBoxHeight = 9;
constexpr int inputBoxWidth = 60;
constexpr int inputBoxHeight = 8;
constexpr int buttonWidth = 10;
constexpr int buttonGap = 2;
constexpr int minInputWidth = 10;

// Table order, not flag value, sets the left-to-right placement, and the first button chosen
// becomes the default.
struct TButtonChoice {
  std::uint16_t Flag;
  const char* Title;
  std::uint16_t Command;
};

// The buttons a message box may carry, left to right.
constexpr std::array<TButtonChoice, 4> buttonChoices{{
    {mfYesButton, "~Y~es", cmYes},
    {mfNoButton, "~N~o", cmNo},
    {mfOKButton, "O~K~", cmOK},
    {mfCancelButton, "Cancel", cmCancel},
}};

// Titles by kind (the low byte of the options).
constexpr std::array<const char*, 4> boxTitles{"Warning", "Error", "Information", "Confirm"};

// Runs dialog modally in the desktop; the dialog is destroyed afterwards.
std::uint16_t RunInDesktop(TDialog* dialog) {
  const std::uint16_t result = TProgram::DeskTop->ExecView(dialog);
  delete dialog;
  return result;
}

}  // namespace

TRect CentredInDesktop(int width, int height) {
  const TPoint desk =
      TProgram::DeskTop != nullptr ? TProgram::DeskTop->Size : TPoint{width, height};
  // A 40-wide box on an 80-wide desktop starts at 20; on a 30-wide one the halved difference is
  // -5, which is raised to 0.
  const int x = std::max(0, (desk.X - width) / 2);
  const int y = std::max(0, (desk.Y - height) / 2);
  return TRect(x, y, x + width, y + height);
}

std::uint16_t MessageBox(std::string_view text, std::uint16_t options) {
  // Without a desktop there is nowhere to show the box; nobody can answer it.
  if (TProgram::DeskTop == nullptr) return cmCancel;

  // The high byte holds button flags, so it is masked off; a kind past the table falls back to the
  // first title.
  const std::size_t kind = options & 0x00FF;
  auto* dialog = new TDialog(CentredInDesktop(messageBoxWidth, messageBoxHeight),
                             kind < boxTitles.size() ? boxTitles[kind] : boxTitles[0]);
  dialog->Insert(new TStaticText(TRect(3, 2, messageBoxWidth - 2, messageBoxHeight - 3), text));

  std::vector<const TButtonChoice*> chosen;
  for (const TButtonChoice& choice : buttonChoices) {
    if ((options & choice.Flag) != 0) chosen.push_back(&choice);
  }
  // The last button has no gap after it. Three buttons take 3 * 12 - 2 = 34 columns, so the row
  // starts at 3 and the buttons at 3, 15 and 27.
  const int rowWidth = static_cast<int>(chosen.size()) * (buttonWidth + buttonGap) - buttonGap;
  int x = (messageBoxWidth - rowWidth) / 2;
  const int y = messageBoxHeight - 3;
  for (const TButtonChoice* choice : chosen) {
    const std::uint8_t flags = choice == chosen.front() ? bfDefault : bfNormal;
    dialog->Insert(
        new TButton(TRect(x, y, x + buttonWidth, y + 2), choice->Title, choice->Command, flags));
    x += buttonWidth + buttonGap;
  }
  if (!chosen.empty()) dialog->SelectNext(false);
  return RunInDesktop(dialog);
}

std::uint16_t InputBox(std::string_view title, std::string_view label, std::string& text,
                       int limit) {
  if (TProgram::DeskTop == nullptr) return cmCancel;

  const int labelWidth = CStrLen(label);
  // A long label widens the box so the input keeps at least 10 columns: a label of 50 gives width
  // 67 and an input from 54 to 64.
  const int width = std::max(inputBoxWidth, labelWidth + 4 + minInputWidth + 3);
  auto* dialog = new TDialog(CentredInDesktop(width, inputBoxHeight), title);

  // A zero or negative limit still allows one character.
  auto* input = new TInputLine(TRect(4 + labelWidth, 2, width - 3, 3), std::max(limit, 1));
  dialog->Insert(input);
  dialog->Insert(new TLabel(TRect(2, 2, 3 + labelWidth, 3), label, input));
  int x = width - 2 * (buttonWidth + buttonGap) - 2;
  dialog->Insert(new TButton(TRect(x, inputBoxHeight - 4, x + buttonWidth, inputBoxHeight - 2),
                             "O~K~", cmOK, bfDefault));
  x += buttonWidth + buttonGap;
  dialog->Insert(new TButton(TRect(x, inputBoxHeight - 4, x + buttonWidth, inputBoxHeight - 2),
                             "Cancel", cmCancel, bfNormal));

  // Only the copy is cut to MaxLen, so cancelling leaves a longer original whole.
  input->Data = text.substr(0, static_cast<std::size_t>(input->MaxLen));
  input->SelectAll(true);
  input->Select();

  const std::uint16_t result = TProgram::DeskTop->ExecView(dialog);
  // The input line goes with its dialog, so its text is copied before the delete; RunInDesktop
  // would delete too early.
  if (result == cmOK) text = input->Data;
  delete dialog;
  return result;
}
