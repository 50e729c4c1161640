#include "app/pakapp.h"

#include "app/gadgets.h"
#include "ops/unscramble.h"
#include "command/actions.h"
#include "command/interpreter.h"
#include "command/session.h"
#include "framework/desktop.h"
#include "ops/messages.h"
#include "ui/consolewindow.h"
#include "ui/keyhelp.h"
#include "ui/pakcommands.h"
#include "ui/pakwindow.h"

namespace {

constexpr int consoleHeight = 11;
constexpr std::uint32_t consoleBufferSize = 0xFE00;
constexpr int freeMemWidth = 9;

}  // namespace

TPakApp::TPakApp(std::string_view firstParameter) {
  InitProgram();
  TPakWindow::Selected = TurnToPakWindow;
  TPakWindow::Destroyed = PakWindowGone;

  TRect consoleBounds = DeskTop->GetExtent();
  consoleBounds.A.Y = consoleBounds.B.Y - consoleHeight;
  auto* console = new TConsoleWindow(consoleBounds, TextEntry(txConsoleTitle), consoleBufferSize);
  console->SetState(sfShadow, false);
  console->Flags = 0;
  // Along the bottom of the desktop at its own height, whatever the terminal's size.
  console->GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
  Console = static_cast<TConsoleWindow*>(InsertWindow(console));
  WriteStartupLines();
  Session().PakWindow = nullptr;
  if (Console != nullptr) Console->Hide();
  DisableCommands(ArchiveCommands);
  PlaceGadgets();
  Session().Journal.reset();
  ScriptRecording = false;
  Session().QuitRequested = false;

  const std::string command = CommandLineCommand(firstParameter);
  if (!command.empty()) ExecuteCommand(command);
  KeepQuitPosted();
}

TPakApp::~TPakApp() {
  std::vector<TPakWindow*> archives;
  for (TView* view : DeskTop->Subviews()) {
    if (auto* window = dynamic_cast<TPakWindow*>(view)) archives.push_back(window);
  }
  for (TPakWindow* window : archives) delete window;
  Session().Journal.reset();
  ScriptRecording = false;
}

void TPakApp::WriteStartupLines() {
  WriteMsgLn(BannerText());
  WriteMsgLn("eMail  : " + ContactText());
  WriteMsgLn("M_init : sucessfull");
  WriteMsg("P_init : ");
  WriteMsgLn("Real Mode");
  WriteMsgLn("D_Init : done");
  WriteMsgLn("L_Init : " + std::string(TextEntry(txLanguage)));
}

void TPakApp::PlaceGadgets() {
  TRect memBounds = GetExtent();
  memBounds.B.X -= 1;
  memBounds.A.X = memBounds.B.X - freeMemWidth;
  memBounds.A.Y = memBounds.B.Y - 1;
  FreeMemView = new TFreeMemView(memBounds);
  FreeMemView->GrowMode = gfGrowAll;  // stays at the bottom right when the screen grows
  Insert(FreeMemView);

  const std::string_view indicator = TextEntry(txRecordingIndicator);
  const int indicatorEnd = 79;
  RecordingView = new TRecordingView(
      TRect(indicatorEnd - static_cast<int>(indicator.size()), 0, indicatorEnd, 1), indicator);
  Insert(RecordingView);
}

namespace {

// The parameter is one name, blanks and all (the shell has split the words
// already): it goes behind the verb in quotes when it holds a blank.
std::string CommandWithName(TVerb verb, std::string_view name) {
  std::string command(VerbTable[verb]);
  command += ' ';
  if (!name.empty()) command += QuoteArgument(name);
  return command;
}

}  // namespace

std::string TPakApp::CommandLineCommand(std::string_view parameter) {
  // Used whole: a long path cut short would name another file (OPEN creates it).
  if (parameter.empty()) return {};
  if (parameter.size() >= 3 && parameter[0] == '/' && (parameter[1] == 'F' || parameter[1] == 'f') &&
      parameter[2] == '=') {
    return CommandWithName(vbRunScript, parameter.substr(3));
  }
  return CommandWithName(vbOpen, parameter);
}

void TPakApp::KeepQuitPosted() {
  if (Session().QuitRequested) PutEvent(TEvent::Command(cmQuit));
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

void TPakApp::HandleEvent(TEvent& event) {
  TApplication::HandleEvent(event);
  if (event.What != evCommand) return;
  const auto verb = [&](TVerb v) {
    ClearEvent(event);
    ExecuteCommand(VerbTable[v]);
    KeepQuitPosted();
  };
  switch (event.Message.Command) {
    case cmNewPak: verb(vbCreate); break;
    case cmOpenPak: verb(vbOpen); break;
    case cmAddFile: verb(vbAdd); break;
    case cmExtractFiles: verb(vbExtract); break;
    case cmAbout: verb(vbAbout); break;
    case cmRunScript: verb(vbRunScript); break;
    case cmRecordScript: verb(vbRec); break;
    case cmExitApp: verb(vbQuit); break;
    case cmConsole:
      ClearEvent(event);
      ToggleConsole();
      break;
    case cmEnterCommand:
      ClearEvent(event);
      PromptCommand();
      KeepQuitPosted();
      break;
    case cmKeysHelp:
      ClearEvent(event);
      ShowKeysHelp(DeskTop != nullptr ? DeskTop->Current : nullptr);
      break;
    default:
      // A List command while the archive's window is not the selected one
      // (the console in front): the current archive's list takes it.
      if (Session().PakWindow != nullptr && Session().PakWindow->ListBox != nullptr &&
          Session().PakWindow->ListBox->RunListCommand(event.Message.Command))
        ClearEvent(event);
      break;
  }
}

void TPakApp::Idle() {
  TApplication::Idle();
  if (FreeMemView != nullptr) FreeMemView->Update();
  if (RecordingView != nullptr) RecordingView->Update();
}
