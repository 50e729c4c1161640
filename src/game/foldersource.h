// A folder's loose files as a stack source: every regular file below it (a
// link to one counts; links to folders are not followed, so no walk loops),
// named by its path below the folder with '/' between the parts.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "game/stacksource.h"

// The files below folder, shown as path ("mod/"), without the names of
// skipped (the packs that are sources of their own); none, with error set,
// when the folder cannot be read.
std::unique_ptr<TStackSource> OpenFolderSource(const std::string& folder, const std::string& path,
                                               const std::set<std::string>& skipped,
                                               std::string& error);
