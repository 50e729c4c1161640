// The batch runner's command line: scripts and -c commands (run in the order
// given, --existing making OPEN refuse a missing archive), the reading jobs
// --list, --verify, --diff, --which, --stack, --deps and --png, --help and --version.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ops/listformat.h"
#include "pak/pakverify.h"

struct TBatchOptions {
  enum class TMode { Run, List, Verify, Diff, Which, Stack, Deps, Png, Help, Version, UsageError };
  TMode Mode = TMode::UsageError;
  // Run: the command texts, a script given as RUNSCRIPT and its name.
  std::vector<std::string> Commands;
  // Run: the scripts among them, by name.
  std::vector<std::string> Scripts;
  // Run: OPEN refuses an archive that does not exist instead of creating it.
  bool ExistingOnly = false;
  // List, Verify, Diff: the archives; Which, Deps: the search list of paks.
  std::vector<std::string> Archives;
  // Which: the member name looked for. Png: the picture's member.
  std::string Name;
  // Stack, and Which or Deps with --stack: the game's base directory and the mod
  // (empty: the base game alone).
  std::string StackDir;
  std::string Game;
  // List and Png: the part of a member (--member): for List the member whose
  // parts are listed, for Png the part of Name written.
  std::string Member;
  // Png: the PNG file to write.
  std::string Output;
  TListFormat Format = TListFormat::Text;
  const TEngineProfile* Profile = &EngineProfiles().front();
  bool Strict = false;
  // UsageError: what is wrong.
  std::string Problem;
};

TBatchOptions ParseBatchOptions(const std::vector<std::string>& args);

// The --help text; its list of commands comes from the verb table.
std::string BatchUsageText();
extern const std::string_view BatchVersionText;
