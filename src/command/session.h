// The program state that the command language works on: the current archive
// window and the recording journal. The application creates the session and
// ends it; the actions reach it through Session().
#pragma once

#include <memory>
#include <string>

#include "runtime/collection.h"

class TPakWindow;

// The commands recorded since recording started, in the order they ran.
using TJournal = TCollection<std::string>;

struct TPakSession {
  // The current archive window, or null. The desktop owns the window; the
  // reference is dropped when the window is destroyed.
  TPakWindow* PakWindow = nullptr;
  // Null while no script is being recorded.
  std::unique_ptr<TJournal> Journal;
  // A run without a screen (pakrun): a command that would have to ask for an
  // argument in a dialog writes an error line naming it instead, and the About
  // text goes to the console.
  bool Batch = false;
  // Set by QUIT when it posts the quit command. A modal view that a later line
  // of the same script shows may take that event and drop it, so the program
  // posts it again once the command it started has ended.
  bool QuitRequested = false;
};

TPakSession& Session();

// True from the start of a recording until it is stopped; the recording
// indicator follows it.
extern bool ScriptRecording;
