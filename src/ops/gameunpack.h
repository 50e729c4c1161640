// Unpacking a game folder: what the engine would see, written out. Each file
// of the stack given is written from the copy that wins into a folder under
// its name, making the subfolders as needed, as UNPACK writes an archive's
// members: only below the folder (a name that is absolute or holds an empty,
// "." or ".." component is refused, and no write passes a link standing in
// the tree), a file at the name replaced by a new one renamed over it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ops/gamefolder.h"
#include "ops/report.h"

// files are places in game.Stack().Files(). Control characters are taken out
// of folder, and nothing left means "./". An "Unpacking NAME into PATH" line a
// file, an error line for each that fails, and the summary line UNPACK ends
// with; the walk stops between two files when the program is told to end.
void UnpackGameFiles(const TGameFolder& game, const std::vector<std::size_t>& files,
                     std::string folder, TReporter& reporter);
