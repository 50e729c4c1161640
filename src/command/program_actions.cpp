#include "ops/unscramble.h"
#include "command/actions.h"
#include "command/interpreter.h"
#include "command/session.h"
#include "framework/msgbox.h"
#include "framework/program.h"
#include "ops/messages.h"

namespace {

// In a message box, character 3 centres a line and character 13 starts the next.
constexpr char centreLine = '\x03';
constexpr char newLine = '\x0D';

constexpr int promptLimit = 250;

}  // namespace

void ShowAbout() {
  JournalCommand(VerbTable[vbAbout], {}, {});
  if (Session().Batch) {
    WriteMsgLn(AboutLine1());
    WriteMsgLn(AboutLine2());
    WriteMsgLn(ContactText());
    return;
  }
  std::string text;
  ((text += centreLine) += AboutLine1()) += newLine;
  ((text += centreLine) += AboutLine2()) += newLine;
  (text += centreLine) += ContactText();
  MessageBox(text, mfInformation | mfOKButton);
}

void DoQuit() {
  JournalCommand(VerbTable[vbQuit], {}, {});
  if (Session().Journal) ToggleRecording({});
  // A recording whose script could not be written keeps the program running,
  // so that it can still be saved.
  if (Session().Journal) return;
  Session().QuitRequested = true;
  TProgram::Application->PutEvent(TEvent::Command(cmQuit));
}

void PromptCommand() {
  std::string command;
  if (InputBox(TextEntry(txCommandTitle), TextEntry(txCommandLabel), command, promptLimit) == cmOK) {
    ExecuteCommand(command);
  }
}
