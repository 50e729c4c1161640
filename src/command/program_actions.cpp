#include "command/actions.h"
#include "ops/unscramble.h"

void ShowAbout(TSession& session, const TCommandArgs& /*args*/) {
  session.Prompter().Inform({AboutLine1(), AboutLine2(), ContactText()});
}

namespace {

// The interpreter journalled QUIT before it ran; a QUIT that did not end the
// program takes its line back out, or a playback would end where the session
// went on.
void ForgetQuit(TSession& session) {
  if (session.Journal && session.Journal->Count() > 0)
    session.Journal->AtDelete(session.Journal->Count() - 1);
}

}  // namespace

void Quit(TSession& session, const TCommandArgs& args) {
  // Every archive is written back first: one that cannot be (a full disk)
  // keeps the program running with all that was added, so that the user can
  // make room and quit again.
  if (!session.WriteBackAll()) {
    ForgetQuit(session);
    return;
  }
  if (session.Recording()) ToggleRecording(session, args);
  // A recording whose script could not be written keeps the program running,
  // so that it can still be saved.
  if (session.Recording()) {
    ForgetQuit(session);
    return;
  }
  // The undo history is the session's: QUIT ends it, as CLOSE does.
  for (TArchive* archive : session.Archives().Items()) archive->File().ClearHistory();
  session.QuitRequested = true;
}
