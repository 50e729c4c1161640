#include <memory>

#include "command/actions.h"
#include "command/interpreter.h"
#include "command/session.h"
#include "framework/desktop.h"
#include "framework/filedialog.h"
#include "framework/program.h"
#include "ops/messages.h"
#include "ui/pakcommands.h"
#include "ui/pakwindow.h"

namespace {

// Archives and scripts share one history list in their file dialogs.
constexpr std::uint8_t fileHistoryId = 0;

void MakeCurrent(TPakWindow* window) {
  Session().PakWindow = window;
  TView::EnableCommands(ArchiveCommands);
  TView::DisableCommands(OpeningCommands);
}

// While OPEN inserts its new window, the window's selection is OPEN's own doing.
bool inserting = false;

}  // namespace

void SelectPakFile(bool create) {
  auto* dialog = new TFileDialog(TextEntry(txPakWildcard),
                                 TextEntry(create ? txCreatePakTitle : txOpenPakTitle),
                                 TextEntry(txPakFileLabel), fdOKButton, fileHistoryId);
  TFileNameRec name;
  if (TProgram::Application->ExecuteDialog(dialog, &name) == cmCancel) {
    WriteMsgLn(TextEntry(create ? txCreatingCanceled : txOpeningCanceled));
    return;
  }
  OpenPak(name.Get());
}

void OpenPak(const std::string& name) {
  JournalCommand(VerbTable[vbOpen], name, {});
  WriteMsgLn(FormatMsg(TextEntry(txOpeningPak), {name}));
  if (TPakWindow* open = WindowHolding(name)) {
    MakeCurrent(open);
    open->Focus();
    return;
  }
  // Laid over the whole desktop, whatever its size. When it cannot be made,
  // the window that was current stays so.
  TPakWindow* window = TPakWindow::Create(TProgram::DeskTop->GetExtent(), name);
  if (window == nullptr) return;
  inserting = true;
  const bool inserted = TProgram::Application->InsertWindow(window) != nullptr;
  inserting = false;
  if (inserted) MakeCurrent(window);
}

void TurnToPakWindow(TPakWindow* window) {
  if (inserting || Session().PakWindow == window) return;
  JournalCommand(VerbTable[vbOpen], window->FileName, {});
  MakeCurrent(window);
}

void PakWindowGone(TPakWindow* window) {
  if (Session().PakWindow == window) {
    Session().PakWindow = nullptr;
  } else if (Session().PakWindow != nullptr) {
    // An older archive's window went; Add and Extract still work on the current one.
    TView::EnableCommands(ArchiveCommands);
  }
}

void ClosePak() {
  if (TPakWindow* window = Session().PakWindow) window->Close();
}
