// A PAK archive as a stack source: its directory as stored, names as the
// engine's reader takes them, members read straight from the file.
#pragma once

#include <memory>
#include <string>

#include "game/gameprofile.h"
#include "game/stacksource.h"

// The archive at file, shown as path; none, with error set, when it cannot be
// opened or is no PAK archive.
std::unique_ptr<TStackSource> OpenPakSource(const std::string& file, const std::string& path,
                                            const TGameProfile& profile, std::string& error);
