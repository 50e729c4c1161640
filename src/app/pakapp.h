// TPakApp: the application. Its construction builds the console, writes the
// start-up lines, places the status gadgets and runs the command line; its
// event handler turns menu commands and hot keys into command texts.
#pragma once

#include <string_view>

#include "framework/program.h"

class TConsoleWindow;
class TFreeMemView;
class TRecordingView;

class TPakApp : public TApplication {
 public:
  // firstParameter: the program's first command-line parameter (may be empty).
  explicit TPakApp(std::string_view firstParameter);
  // Closes every archive window while the console still takes their last lines.
  ~TPakApp() override;

  void HandleEvent(TEvent& event) override;
  void Idle() override;
  void InitMenuBar() override;
  void InitStatusLine() override;

  // The command text for the first parameter: RUNSCRIPT for /F=name (F in
  // either case), OPEN for anything else, nothing when it is empty. The name
  // is used whole, however long.
  static std::string CommandLineCommand(std::string_view parameter);

  // Null when the desktop refused it.
  TConsoleWindow* Console = nullptr;
  TFreeMemView* FreeMemView = nullptr;
  TRecordingView* RecordingView = nullptr;

 private:
  void WriteStartupLines();
  void PlaceGadgets();
  void ToggleConsole();
  // Posts the quit command again once a command has ended, if a QUIT asked for
  // it: a modal view shown by a later line of the same script may have taken
  // and dropped the event.
  void KeepQuitPosted();
};
