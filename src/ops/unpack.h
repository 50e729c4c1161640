// UNPACK: writes each member a member pattern (pak/memberpattern.h) matches into a folder
// under its whole name, making the folder and its subfolders as needed. Every
// write stays inside the folder whatever the archive holds: a name that is
// absolute, holds an empty, "." or ".." component, or would pass through a link
// that stands in the folder's tree is refused with an error line. A stored '\'
// separates folders here, as its producer meant. A file that stands at a
// member's place is replaced by a new file renamed over it, never written into.
#pragma once

#include <string>

#include "ops/archive.h"
#include "ops/report.h"
#include "runtime/workpool.h"

// Control characters are taken out of folder, and nothing left means "./".
// The walk visits the entries in index order, each one itself (of two entries
// of one name the first stays on disk, the one QuakeSpasm reads; of two names that
// make one path, "a\b" and "a/b", the later; either with a warning line), and stops between two
// members when the program is told to end. One summary line ends it. The files of small members are
// made on threads threads of a work pool (none: on this thread, by the same code), the lines given
// out in the walk's order.
void UnpackMembers(TArchive& archive, TReporter& reporter, const std::string& pattern,
                   std::string folder, unsigned threads = TWorkPool::DefaultThreads());
