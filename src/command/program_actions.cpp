#include "command/actions.h"
#include "ops/unscramble.h"

void ShowAbout(TSession& session, const TCommandArgs& /*args*/) {
  session.Prompter().Inform({AboutLine1(), AboutLine2(), ContactText()});
}

void Quit(TSession& session, const TCommandArgs& args) {
  if (session.Recording()) ToggleRecording(session, args);
  // A recording whose script could not be written keeps the program running,
  // so that it can still be saved.
  if (session.Recording()) return;
  session.QuitRequested = true;
}
