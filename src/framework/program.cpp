#include "framework/program.h"

#include <algorithm>
#include <deque>

#include "framework/desktop.h"
#include "framework/dialog.h"
#include "framework/menu.h"
#include "framework/screen.h"
#include "framework/statusline.h"
#include "framework/window.h"

TProgram* TProgram::Application = nullptr;
TDeskTop* TProgram::DeskTop = nullptr;
TMenuBar* TProgram::MenuBar = nullptr;
TStatusLine* TProgram::StatusLine = nullptr;
TEvent TProgram::Pending;

namespace {

// How long the terminal is waited on before the program idles again (the
// status gadgets follow what changes meanwhile).
constexpr int kIdleIntervalMs = 100;

// The program's bounds on the terminal. They keep at least one desktop cell:
// windows that follow the desktop proportionally cannot scale back from an
// owner of no size, so a terminal squeezed below that only clips.
TRect LayoutBounds() {
  constexpr int minWidth = 1;
  constexpr int minHeight = 3;  // menu bar, one desktop row, status line
  return TRect(0, 0, std::max(TScreen::Width(), minWidth), std::max(TScreen::Height(), minHeight));
}

}  // namespace

void TProgram::EndInnermostLoop(std::uint16_t modalCommand) {
  if (TView* modal = TGroup::ModalView()) {
    if (auto* group = dynamic_cast<TGroup*>(modal)) group->ForceEnd(modalCommand);
    // A modal view that is no group (a menu) ends by itself on evNothing.
  } else if (Application) {
    Application->ForceEnd(cmQuit);
  }
}

TProgram::TProgram() : TGroup(LayoutBounds()) {
  Application = this;
  State = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
  Options = 0;
  SetCommands(InitialCommands());
  CommandSetChanged = false;
  Pending = TEvent{};
}

TProgram::~TProgram() {
  // The windows go first, front to back, while the desktop, menu bar and status
  // line are whole: a window's destructor may still report, even in a dialog.
  while (DeskTop) {
    TView* window = DeskTop->FirstThat([](TView* v) { return v != DeskTop->Background; });
    if (!window) break;
    delete window;
  }
  Lock();  // the screen is not redrawn while the rest comes apart
  delete DeskTop;
  DeskTop = nullptr;
  delete StatusLine;
  StatusLine = nullptr;
  delete MenuBar;
  MenuBar = nullptr;
  if (Application == this) Application = nullptr;
  Pending = TEvent{};
}

void TProgram::InitProgram() {
  if (initialised_) return;
  initialised_ = true;
  InitDeskTop();
  InitStatusLine();
  InitMenuBar();
  // Insertion order is routing order for pre-processing: the status line sees
  // keys before the menu bar.
  if (DeskTop) Insert(DeskTop);
  if (StatusLine) Insert(StatusLine);
  if (MenuBar) Insert(MenuBar);
}

void TProgram::InitDeskTop() {
  TRect r = GetExtent();
  r.A.Y += 1;
  r.B.Y -= 1;
  DeskTop = new TDeskTop(r);
}

void TProgram::InitMenuBar() {
  TRect r = GetExtent();
  r.B.Y = r.A.Y + 1;
  MenuBar = new TMenuBar(r, NewMenu(nullptr));
}

void TProgram::InitStatusLine() {
  TRect r = GetExtent();
  r.A.Y = r.B.Y - 1;
  StatusLine = new TStatusLine(
      r, NewStatusDef(0, 0xFFFF, NewStatusKey("~Alt-X~ Exit", kbAltX, cmQuit, StdStatusKeys())));
}

void TProgram::Run() { Execute(); }

namespace {

// What PollInput read and did not take, for the loops to come.
std::deque<TEvent> heldEvents;

}  // namespace

void TProgram::PollInput(const std::function<bool(const TEvent&)>& take) {
  TScreenDriver* driver = TScreen::Driver();
  if (driver == nullptr) return;
  for (TEvent event; driver->GetEvent(event, 0); event = TEvent{})
    if (!take(event)) heldEvents.push_back(event);
}

void TProgram::ReadInput(TEvent& event, TProgram* idler) {
  TScreenDriver* driver = TScreen::Driver();
  for (;;) {
    event = TEvent{};
    if (TScreen::TerminationRequested()) {
      EndInnermostLoop(cmCancel);
      return;
    }
    if (!heldEvents.empty()) {
      event = heldEvents.front();
      heldEvents.pop_front();
      return;
    }
    if (!driver) return;
    if (driver->TakeResize()) {
      TScreen::Resize();
      if (Application) Application->ChangeBounds(LayoutBounds());
      if (Application) Application->Redraw();
    }
    if (idler) idler->ResetCursor();
    TScreen::Flush(false);
    if (driver->GetEvent(event, 0)) break;
    if (idler) {
      idler->Idle();
      idler->ResetCursor();
    }
    TScreen::Flush(true);  // always up to date before waiting
    if (driver->GetEvent(event, kIdleIntervalMs)) break;
  }
}

void TProgram::GetEvent(TEvent& event) {
  if (Pending.What != evNothing) {
    event = Pending;
    Pending = TEvent{};
  } else {
    ReadInput(event, this);
  }
  // Outside modal views the status line sees keys, and clicks on itself, first.
  // An open menu is no dialog: its keys (F5 zoom, Alt-X ...) mean what they mean
  // without it, so the status line sees them too, and the menu closes on the command.
  TView* modal = TGroup::ModalView();
  if (StatusLine && !modal) {
    if (event.What == evKeyDown || (event.What == evMouseDown && FirstThat([&](TView* v) {
                                                                   return v->ContainsMouse(event);
                                                                 }) == StatusLine))
      StatusLine->HandleEvent(event);
  } else if (StatusLine && event.What == evKeyDown && dynamic_cast<TMenuView*>(modal)) {
    StatusLine->HandleEvent(event);
  }
}

void TProgram::PutEvent(const TEvent& event) { Pending = event; }

void TProgram::HandleEvent(TEvent& event) {
  if (event.What == evKeyDown) {
    const char c = GetAltChar(event.KeyDown.KeyCode);
    if (c >= '1' && c <= '9' &&
        Message(DeskTop, evBroadcast, cmSelectWindowNum, std::int32_t{c - '0'}))
      ClearEvent(event);
  }
  TGroup::HandleEvent(event);
  if (event.What == evCommand && event.Message.Command == cmQuit) {
    EndModal(cmQuit);
    ClearEvent(event);
  }
}

void TProgram::Idle() {
  if (StatusLine) StatusLine->Update();
  if (CommandSetChanged) {
    CommandSetChanged = false;
    Message(this, evBroadcast, cmCommandSetChanged, nullptr);
  }
}

const TPalette* TProgram::GetPalette() const {
  const TScreenDriver* driver = TScreen::Driver();
  return driver && !driver->HasColor() ? &CAppMonochrome : &CAppColor;
}

TView* TProgram::ValidView(TView* view) {
  if (!view) return nullptr;
  if (!view->Valid(cmValid)) {
    delete view;
    return nullptr;
  }
  return view;
}

TWindow* TProgram::InsertWindow(TWindow* window) {
  if (!ValidView(window)) return nullptr;
  if (!DeskTop) {
    delete window;
    return nullptr;
  }
  DeskTop->Insert(window);
  return window;
}

std::uint16_t TProgram::ExecuteDialog(TDialog* dialog, void* record) {
  if (!ValidView(dialog)) return cmCancel;
  if (record) dialog->SetData(record);
  TGroup* owner = DeskTop ? static_cast<TGroup*>(DeskTop) : this;
  const std::uint16_t result = owner->ExecView(dialog);
  if (result != cmCancel && record) dialog->GetData(record);
  delete dialog;
  return result;
}

void TProgram::Redraw() {
  TGroup::Redraw();
  TScreen::Flush(true);
}

TApplication::TApplication() = default;
