// TPakApp: the application. Its construction builds the console, writes the
// start-up lines, places the status gadgets, opens the session (with the
// console reporter and the dialog prompter, its archives shown in windows) and
// runs the command line; its event handler runs the verb of a menu command.
#pragma once

#include <memory>
#include <string_view>

#include "command/session.h"
#include "framework/program.h"
#include "ui/archivewindows.h"
#include "ui/consolereporter.h"
#include "ui/dialogprompter.h"

class TConsoleWindow;
class TFreeMemView;
class TRecordingView;

class TPakApp : public TApplication {
 public:
  // firstParameter: the program's first command-line parameter (may be empty).
  explicit TPakApp(std::string_view firstParameter);
  // Closes every archive while the console still takes their last lines.
  ~TPakApp() override;

  void HandleEvent(TEvent& event) override;
  void Idle() override;
  void InitMenuBar() override;
  void InitStatusLine() override;

  // The command text for the first parameter: RUNSCRIPT for /F=name (F in
  // either case), OPEN for anything else, nothing when it is empty. The name
  // is used whole, however long.
  static std::string CommandLineCommand(std::string_view parameter);

  // Runs the command text as typed at the prompt.
  void Execute(std::string_view command);
  TSession& Session() { return *session_; }

  // Null when the desktop refused it.
  TConsoleWindow* Console = nullptr;
  TFreeMemView* FreeMemView = nullptr;
  TRecordingView* RecordingView = nullptr;

 private:
  void WriteStartupLines();
  void PlaceGadgets();
  // Unpack and Extract while members are marked, and Extract on a folder
  // row: asks for a folder and unpacks the marked members (one command) or
  // the folder's; false when neither is there to unpack.
  bool UnpackMarked();
  bool MarkedInCurrentWindow() const;
  // Delete (Del, the Pak menu) while members are marked: asks once, then
  // deletes the marked members in one command; false when none is marked.
  bool DeleteMarked();
  void ToggleConsole();
  // The command prompt (F9): runs a typed command.
  void PromptCommand();
  // Add folder... and Unpack...: asks in the item's dialog, then runs the
  // command made of the answer (echoed and journalled as if typed).
  void RunAskedCommand(std::uint16_t command);

  TConsoleReporter reporter_;
  TDialogPrompter prompter_;
  std::unique_ptr<TSession> session_;
  std::unique_ptr<TArchiveWindows> windows_;
};
