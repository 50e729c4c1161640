// TProgram / TApplication: the root group over the whole screen with the desktop,
// the menu bar and the status line; runs the event loop until cmQuit.
//
// Construction is two-step so that the Init* operations of a derived class are
// called: a derived constructor calls InitProgram() first, which calls
// InitDeskTop, InitStatusLine and InitMenuBar and inserts what they made.
#pragma once

#include <functional>

#include "framework/group.h"

class TDeskTop;
class TDialog;
class TMenuBar;
class TStatusLine;
class TWindow;

class TProgram : public TGroup {
 public:
  TProgram();  // needs an installed screen (TScreen::Install)
  ~TProgram() override;

  void InitProgram();
  virtual void InitDeskTop();     // sets DeskTop
  virtual void InitMenuBar();     // sets MenuBar
  virtual void InitStatusLine();  // sets StatusLine

  // Runs the event loop until cmQuit (or, on a headless screen, until its input runs dry).
  virtual void Run();
  void GetEvent(TEvent& event) override;  // pending event, then the driver; Idle while none
  void PutEvent(const TEvent& event) override;
  void HandleEvent(TEvent& event) override;
  virtual void Idle();  // status line update; broadcasts cmCommandSetChanged when it changed
  const TPalette* GetPalette() const override;

  // Inserts window into the desktop if it is valid; otherwise destroys it and returns null.
  TWindow* InsertWindow(TWindow* window);
  // Runs dialog modally in the desktop with record in and out (read back unless
  // cancelled), destroys it, returns the ending command (cmCancel when refused).
  std::uint16_t ExecuteDialog(TDialog* dialog, void* record);
  TView* ValidView(TView* view);  // null (and the view destroyed) when it is not valid

  void Redraw();  // redraws the whole screen (after a resize)

  // Reads the next input event from the screen driver, flushing the screen first;
  // idler (when given) gets Idle while none is waiting. After
  // TScreen::RequestTermination every loop ends: modal ones with cmCancel, the
  // top-level one with cmQuit. event is evNothing when a loop was ended.
  static void ReadInput(TEvent& event, TProgram* idler);
  // While work runs outside any loop: hands each input event waiting now to
  // take, without waiting; the events it does not take are held, in order,
  // for ReadInput to give out first.
  static void PollInput(const std::function<bool(const TEvent&)>& take);
  // Ends the innermost running loop: a modal view's with modalCommand, or else
  // the program's with cmQuit.
  static void EndInnermostLoop(std::uint16_t modalCommand);

  static TProgram* Application;
  static TDeskTop* DeskTop;
  static TMenuBar* MenuBar;
  static TStatusLine* StatusLine;
  static TEvent Pending;

 private:
  bool initialised_ = false;
};

class TApplication : public TProgram {
 public:
  TApplication();
};
