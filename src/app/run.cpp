/*
 * Answers the two information options without touching the screen, and otherwise runs the
 * application from installing the screen to the closing banner. The screen must outlive the
 * application object, and texts for the standard streams wait until the screen has been put away.
 */
#include "app/run.h"

#include <iostream>

#include "app/pakapp.h"
#include "command/actions.h"
#include "ops/unscramble.h"

namespace {

constexpr std::string_view versionText = "pakdesk 1.0.0\n";
constexpr std::string_view usageText =
    "Usage: pakdesk [ARCHIVE | /F=SCRIPT]\n"
    "       pakdesk --help | --version\n"
    "\n"
    "A text-mode manager for PAK archives.\n"
    "  ARCHIVE      open the archive (created when it does not exist)\n"
    "  /F=SCRIPT    run the command script first (the F may be small)\n"
    "  --help       print this text and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "Keys: F2 new, F3 open, F4 add, F5 extract, Alt-O console, F8 run a script,\n"
    "F9 type a command, F10 menu, Alt-X quit.\n"
    "\n"
    "A modder's three jobs, as commands (F9, a script, or pakrun -c):\n"
    "  OPEN mymod.pak, then ADD mymod .        pack a mod folder at the root\n"
    "  OPEN pak0.pak, then UNPACK ** pak0/     unpack a pak keeping folders\n"
    "  ADD e1m1.bsp maps/e1m1.bsp              replace a file\n"
    "Pak > Add folder... (a game folder goes at the root) and Pak > Unpack... do\n"
    "the first two. See pakdesk(1).\n";

}  // namespace

// The match is exact: "--HELP" or "--help=x" gives nothing and is left to the caller.
std::optional<int> AnswerInfoOption(std::string_view firstParameter, std::ostream& out) {
  if (firstParameter == "--help") {
    out << usageText;
    return 0;
  }
  if (firstParameter == "--version") {
    out << versionText;
    return 0;
  }
  return std::nullopt;
}

int RunPakDesk(std::unique_ptr<TScreenDriver> screen, std::string_view firstParameter) {
  TScreen::Install(std::move(screen));
  // Declared outside the block because it is filled while the session exists but printed after the
  // screen is gone.
  std::string recordingNote;
  {
    // The constructor already runs the command line's command, before Run() starts. The closing
    // brace destroys app and so closes its archives, which has to come before Uninstall().
    TPakApp app(firstParameter);
    app.Run();
    // Ended by a signal: what was being recorded is saved, not thrown away.
    if (TScreen::TerminationRequested())
      recordingNote = SaveRecordingAsTheProgramEnds(app.Session(), "pakdesk");
  }
  // Asked afresh after the block, so a signal that arrives while the archives are being closed is
  // reported too.
  const bool stopped = TScreen::TerminationRequested();
  TScreen::Uninstall();
  if (stopped) std::cerr << "pakdesk: stopped by a signal; every open archive was written back\n";
  if (!recordingNote.empty()) std::cerr << recordingNote << '\n';
  std::cout << BannerText() << "\r\n";
  std::cout.flush();
  return 0;
}
