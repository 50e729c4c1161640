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
  TPakSession& session = Session();
  // Laid over the whole desktop, whatever its size.
  TPakWindow* window = TPakWindow::Create(TProgram::DeskTop->GetExtent(), name);
  session.PakWindow = nullptr;
  if (window != nullptr && TProgram::Application->InsertWindow(window) != nullptr) {
    session.PakWindow = window;
    TView::EnableCommands(ArchiveCommands);
    TView::DisableCommands(OpeningCommands);
  }
}

void ClosePak() {
  if (TPakWindow* window = Session().PakWindow) window->Close();
}
