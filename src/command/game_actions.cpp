// GAME: opens a game folder as the stack its engine builds.
#include <cctype>

#include "command/actions.h"
#include "game/gameprofile.h"
#include "ops/gamefolder.h"
#include "ops/messages.h"

void OpenGameFolder(TSession& session, const TCommandArgs& args) {
  // The second argument is the mod, or PROFILE:MOD, or PROFILE: for the base
  // game alone: a command takes two arguments, and a profile never holds ':'.
  std::string mod = args.Arg2;
  std::string profileName = "quake";
  if (const std::size_t colon = mod.find(':'); colon != std::string::npos) {
    profileName = mod.substr(0, colon);
    mod.erase(0, colon + 1);
    for (char& c : profileName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  const TGameProfile* profile = FindGameProfile(profileName);
  if (profile == nullptr) {
    session.Reporter().Report(TReportKind::Refusal,
                              FormatText(txUnknownProfile, {profileName, EngineProfileNames()}));
    return;
  }
  std::unique_ptr<TGameFolder> game =
      TGameFolder::Open(args.Arg1, mod, *profile, session.Reporter());
  if (game) session.GameOpened(std::move(game));
}
