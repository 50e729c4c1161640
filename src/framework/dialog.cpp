/*
 * Gives a window dialog colours, keys and an orderly end. The base window sees each event first,
 * so only keys it leaves unhandled are translated: Esc into a cmCancel command, Enter into a
 * cmDefault broadcast. The posted cmCancel later returns through the same HandleEvent and ends a
 * modal dialog.
 */
#include "framework/dialog.h"

namespace {

// A dialog palette: 32 entries from the given application entry on. Entry 30 (the
// information pane) shares the colour of entry 29, as the classic layout has it.
TPalette DialogPalette(int first) {
  TPalette palette(32, '\0');
  for (int i = 0; i < 32; ++i) palette[static_cast<std::size_t>(i)] = static_cast<char>(first + i);
  // Index 29 is entry 30, since entries count from 1. With first 32 it becomes 60, the same as
  // index 28, instead of 61.
  palette[29] = static_cast<char>(first + 28);
  return palette;
}

const TPalette kGrayDialogPalette = DialogPalette(32);
const TPalette kBlueDialogPalette = DialogPalette(64);
const TPalette kCyanDialogPalette = DialogPalette(96);

}  // namespace

TDialog::TDialog(const TRect& bounds, std::string_view title) : TWindow(bounds, title, wnNoNumber) {
  GrowMode = 0;
  Flags = wfMove | wfClose;
  Palette = dpGrayDialog;
}

const TPalette* TDialog::GetPalette() const {
  switch (Palette) {
    case dpBlueDialog: return &kBlueDialogPalette;
    case dpCyanDialog: return &kCyanDialogPalette;
    // Any unknown Palette value falls back to gray.
    default: return &kGrayDialogPalette;
  }
}

void TDialog::HandleEvent(TEvent& event) {
  TWindow::HandleEvent(event);
  if (event.What == evKeyDown) {
    if (event.KeyDown.KeyCode == kbEsc) {
      ClearEvent(event);
      PutEvent(TEvent::Command(cmCancel));
    } else if (event.KeyDown.KeyCode == kbEnter) {
      ClearEvent(event);
      PutEvent(TEvent::Broadcast(cmDefault, 0));
    }
  } else if (event.What == evCommand) {
    switch (event.Message.Command) {
      case cmOK:
      case cmCancel:
      case cmYes:
      case cmNo:
        // When not modal, the command stays uncleared for other handlers.
        if (State & sfModal) {
          EndModal(event.Message.Command);
          ClearEvent(event);
        }
        break;
      default: break;
    }
  }
}

// Cancelling skips the group's check, so invalid input in a control cannot keep the dialog open.
bool TDialog::Valid(std::uint16_t command) { return command == cmCancel || TGroup::Valid(command); }
