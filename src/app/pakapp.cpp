#include "app/pakapp.h"

#include "app/gadgets.h"
#include "command/interpreter.h"
#include "command/verbs.h"
#include "framework/desktop.h"
#include "framework/msgbox.h"
#include "ops/messages.h"
#include "ops/unscramble.h"
#include "pak/memberpattern.h"
#include "ui/consolewindow.h"
#include "ui/keyhelp.h"
#include "ui/listtexts.h"

namespace {

constexpr int consoleHeight = 11;
constexpr std::uint32_t consoleBufferSize = 0xFE00;
constexpr int freeMemWidth = 9;
constexpr int promptLimit = 250;

}  // namespace

TPakApp::TPakApp(std::string_view firstParameter) {
  InitProgram();
  TRect consoleBounds = DeskTop->GetExtent();
  consoleBounds.A.Y = consoleBounds.B.Y - consoleHeight;
  auto* console = new TConsoleWindow(consoleBounds, TextEntry(txConsoleTitle), consoleBufferSize);
  console->SetState(sfShadow, false);
  console->Flags = 0;
  // Along the bottom of the desktop at its own height, whatever the terminal's size.
  console->GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
  Console = static_cast<TConsoleWindow*>(InsertWindow(console));
  WriteStartupLines();
  if (Console != nullptr) Console->Hide();
  DisableCommands(ArchiveCommands);
  DisableCommand(cmHexDump);  // while a viewer is selected
  session_ = std::make_unique<TSession>(reporter_, prompter_);
  windows_ = std::make_unique<TArchiveWindows>(*session_);
  prompter_.FocusedRow = [this] {
    const TPakWindow* window = TArchiveWindows::WindowOf(session_->Current());
    if (window == nullptr || window->ListBox == nullptr) return TDialogPrompter::TFocusedRow{};
    const TPakListBox& list = *window->ListBox;
    return TDialogPrompter::TFocusedRow{list.FocusedMemberName(), list.FocusedFolderName(),
                                        list.FocusedFolderMembers()};
  };
  PlaceGadgets();

  const std::string command = CommandLineCommand(firstParameter);
  if (!command.empty()) Execute(command);
}

TPakApp::~TPakApp() {
  session_->CloseAll();
  reporter_.EndCommand();
  windows_.reset();
  session_.reset();
}

void TPakApp::WriteStartupLines() {
  const auto line = [&](const std::string& text) { reporter_.Report(TReportKind::Progress, text); };
  line(BannerText());
  line("eMail  : " + ContactText());
  line("M_init : sucessfull");
  line("P_init : Real Mode");
  line("D_Init : done");
  line("L_Init : " + std::string(TextEntry(txLanguage)));
}

void TPakApp::PlaceGadgets() {
  TRect memBounds = GetExtent();
  memBounds.B.X -= 1;
  memBounds.A.X = memBounds.B.X - freeMemWidth;
  memBounds.A.Y = memBounds.B.Y - 1;
  FreeMemView = new TFreeMemView(memBounds);
  FreeMemView->GrowMode = gfGrowAll;  // stays at the bottom right when the screen grows
  Insert(FreeMemView);

  // Columns 57 to 78 of the menu bar row, ending where the free memory amount
  // ends on an 80-column screen, whatever the screen's width: a wider or a
  // resized terminal leaves it where recordings and users expect it.
  const std::string_view indicator = TextEntry(txRecordingIndicator);
  constexpr int indicatorEnd = 79;
  RecordingView = new TRecordingView(
      TRect(indicatorEnd - static_cast<int>(indicator.size()), 0, indicatorEnd, 1), indicator,
      *session_);
  Insert(RecordingView);
}

namespace {

// The parameter is one name, blanks and all (the shell has split the words
// already): it goes behind the verb in quotes when it holds a blank.
std::string CommandWithName(std::string_view verb, std::string_view name) {
  std::string command(verb);
  command += ' ';
  if (!name.empty()) command += QuoteArgument(name);
  return command;
}

}  // namespace

std::string TPakApp::CommandLineCommand(std::string_view parameter) {
  // Used whole: a long path cut short would name another file (OPEN creates it).
  if (parameter.empty()) return {};
  if (parameter.size() >= 3 && parameter[0] == '/' &&
      (parameter[1] == 'F' || parameter[1] == 'f') && parameter[2] == '=') {
    return CommandWithName("RUNSCRIPT", parameter.substr(3));
  }
  return CommandWithName("OPEN", parameter);
}

void TPakApp::Execute(std::string_view command) {
  ExecuteCommand(*session_, command);
  // Before a key already typed opens the Pak menu.
  if (windows_) windows_->ShowUndoState();
  const TVerb* verb = MatchVerb(command);
  if (verb != nullptr && verb->ShowsConsole && Console != nullptr &&
      !Console->GetState(sfVisible)) {
    Console->Show();
    Console->Focus();
  }
  // The quit command is posted once the command that asked for it has ended:
  // a modal view shown by a later line of the same script would take the event
  // and drop it.
  if (session_->QuitRequested) PutEvent(TEvent::Command(cmQuit));
}

void TPakApp::RunAskedCommand(std::uint16_t command) {
  TCommandArgs args;
  if (command == cmAddFolder) {
    // An empty prefix written out as "" puts the files at the root.
    if (prompter_.AskFolderToAdd(args) == TAnswer::Given)
      Execute("ADD " + QuoteArgument(args.Arg1) + " " + QuoteArgument(args.Arg2));
    return;
  }
  // Both texts written out, an empty one as "", so that the command reads them back.
  if (prompter_.AskUnpack(args) == TAnswer::Given)
    Execute("UNPACK " + QuoteArgument(args.Arg1) + " " + QuoteArgument(args.Arg2));
}

bool TPakApp::UnpackMarked() {
  TPakWindow* window = TArchiveWindows::WindowOf(Session().Current());
  if (window == nullptr || window->ListBox == nullptr) return false;
  // Members taken by their whole names keep their folders, as UNPACK writes
  // them: an EXTRACT by base name could take other members of the same base name.
  const std::string focusedFolder = window->ListBox->FocusedFolderName();
  if (window->MarkedCount() == 0 && focusedFolder.empty()) return false;
  const std::string title =
      window->MarkedCount() > 0
          ? FormatMsg(ListText(ltMarkedFolderTitle), {window->MarkedCount()})
          : FormatMsg(ListText(ltFolderFolderTitle),
                      {window->ListBox->FocusedFolderMembers(), focusedFolder});
  std::string folder;
  if (InputBox(title, ListText(ltMarkedFolderLabel), folder, promptLimit) != cmOK) return true;
  if (window->MarkedCount() > 0) {
    window->RunOnMarked("UNPACK", folder);
  } else {
    Execute(CommandText("UNPACK", FolderPattern(focusedFolder), folder));
  }
  return true;
}

bool TPakApp::DeleteMarked() {
  TPakWindow* window = TArchiveWindows::WindowOf(Session().Current());
  if (window == nullptr || window->MarkedCount() == 0) return false;
  if (MessageBox(FormatMsg(ListText(ltConfirmDeleteMarked), {window->MarkedCount()}),
                 mfConfirmation | mfYesButton | mfNoButton) == cmYes)
    window->RunOnMarked("DELETE", {});
  return true;
}

bool TPakApp::MarkedInCurrentWindow() const {
  const TPakWindow* window = TArchiveWindows::WindowOf(session_->Current());
  return window != nullptr && window->MarkedCount() > 0;
}

void TPakApp::ToggleConsole() {
  if (Console == nullptr) return;
  if (Console->GetState(sfVisible)) {
    Console->Hide();
  } else {
    Console->Show();
    Console->Focus();
  }
}

void TPakApp::PromptCommand() {
  std::string command;
  if (InputBox(TextEntry(txCommandTitle), TextEntry(txCommandLabel), command, promptLimit) == cmOK)
    Execute(command);
}

void TPakApp::HandleEvent(TEvent& event) {
  TApplication::HandleEvent(event);
  if (event.What != evCommand) return;
  // Unpack on a folder row asks in the Unpack dialog, which offers the folder.
  if ((event.Message.Command == cmExtractFiles ||
       (event.Message.Command == cmUnpack && MarkedInCurrentWindow())) &&
      UnpackMarked()) {
    ClearEvent(event);
    return;
  }
  if (event.Message.Command == cmDeleteMember && DeleteMarked()) {
    ClearEvent(event);
    return;
  }
  if (event.Message.Command == cmAddFolder || event.Message.Command == cmUnpack) {
    ClearEvent(event);
    RunAskedCommand(event.Message.Command);
    return;
  }
  if (const TVerb* verb = VerbForMenuCommand(event.Message.Command)) {
    ClearEvent(event);
    Execute(verb->Name);
    return;
  }
  switch (event.Message.Command) {
    case cmConsole:
      ClearEvent(event);
      ToggleConsole();
      break;
    case cmEnterCommand:
      ClearEvent(event);
      PromptCommand();
      break;
    case cmKeysHelp:
      ClearEvent(event);
      ShowKeysHelp(DeskTop != nullptr ? DeskTop->Current : nullptr);
      break;
    default: {
      // A List command while the archive's window is not the selected one
      // (the console in front): the current archive's list takes it.
      TPakWindow* window = TArchiveWindows::WindowOf(session_->Current());
      if (window != nullptr && window->ListBox != nullptr &&
          window->ListBox->RunListCommand(event.Message.Command))
        ClearEvent(event);
      break;
    }
  }
}

void TPakApp::Idle() {
  TApplication::Idle();
  // Lines reported outside a command (a window closed by a click).
  reporter_.EndCommand();
  if (FreeMemView != nullptr) FreeMemView->Update();
  if (RecordingView != nullptr) RecordingView->Update();
  if (windows_) windows_->ShowUndoState();
}
