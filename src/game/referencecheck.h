// What the files of a game ask the engine for that no source of its stack
// provides: every map, Quake II model and progs.dat the engine would read
// (the copy that wins) is read for its references (media/references.h), and
// each reference that no file of the stack satisfies is a missing file, with
// every place that refers to it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/gamestack.h"

struct TReferrer {
  std::string File;    // the referring file's name ("maps/start.bsp")
  std::string Source;  // what provides that copy, as --stack shows it ("mod/pak0.pak")
  std::string Where;   // the place in it ("entity 3 noise")
};

struct TMissingFile {
  std::string Name;  // as the first referrer names it
  std::vector<TReferrer> Referrers;
};

// A referring file that could not be read whole, or is damaged: what could
// be read of it still counts.
struct TUnreadFile {
  std::string File;
  std::string Source;
  std::string Reason;
};

struct TReferenceCheck {
  std::vector<TMissingFile> Missing;  // in byte order of the names
  std::vector<TUnreadFile> Unread;    // in the stack's order of files
  std::size_t FilesRead = 0;          // referring files read
  std::size_t References = 0;         // references found in them
};

TReferenceCheck CheckReferences(const TGameStack& stack);
