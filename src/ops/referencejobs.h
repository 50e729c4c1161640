// pakrun --deps: the files that a game's maps, models and program refer to and
// nothing provides, for a game folder's stack or for a list of packs. Each
// writes its report to out, the lines of what could not be read to err, and
// returns the exit status: 0 when nothing is missing, 1 when a file is
// missing, something could not be read or out could not be written.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "game/gameprofile.h"
#include "ops/listformat.h"

// The stack of baseDir (the profile's base game, then mod when not empty).
int CheckStackReferences(const std::string& baseDir, const std::string& mod,
                         const TGameProfile& profile, TListFormat format, std::ostream& out,
                         std::ostream& err);
// The packs in load order, later ones searched first, as --which takes them.
int CheckPackReferences(const std::vector<std::string>& packs, const TGameProfile& profile,
                        TListFormat format, std::ostream& out, std::ostream& err);
