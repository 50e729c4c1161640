// The walk of ADD over a folder: every regular file below it, in byte order of
// its path below the folder (so that one tree always gives one archive), with
// the member name each gets. Links to files count as those files; a link to a
// folder, a pipe, a socket or a device is listed as skipped, and links to
// folders are never followed, so no walk loops. Nothing is reported here; the
// add operation reports the items in order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "pak/pakerror.h"

enum class TTreeItemKind {
  File,        // to be added: Path, Member, Size
  BadName,     // a file whose member name breaks the rules (NameStatus says how)
  SameMember,  // a file whose member name an earlier file of the walk makes
               // ("a\b.txt" beside "a/b.txt"): Earlier is that file's item
  FolderLink,  // a link to a folder: skipped
  NotAFile,    // a pipe, socket, device or dangling link: skipped
  Unreadable,  // a folder that could not be read (Error is its errno)
};

struct TTreeItem {
  TTreeItemKind Kind = TTreeItemKind::File;
  std::string Below;   // its path below the folder ('/' between components)
  std::string Path;    // the file as the walk reached it: the folder, '/', Below
  std::string Member;  // the cleaned member name (also for BadName, for its line)
  std::int64_t Size = 0;
  // The file's identity (for a link, the file it names), so that a walk can
  // tell the archive it adds to.
  dev_t Device = 0;
  ino_t Inode = 0;
  TPakError NameStatus = pakOk;
  int Error = 0;
  std::size_t Earlier = 0;
};

struct TTreeWalk {
  std::vector<TTreeItem> Items;
  int Files = 0;           // items of kind File
  std::int64_t Bytes = 0;  // their sizes
};

// The prefix of member names when ADD names none: the folder as typed, cleaned
// of "." and empty components ("maps/" and "./maps" give "maps", "." gives none).
// An absolute folder or one with a ".." component gives only its last name
// ("/home/me/mymod" gives "mymod", "../maps" gives "maps", ".." gives none), as
// such a path never becomes part of a member name.
std::string DefaultTreePrefix(std::string_view folder);
// The prefix the Add folder dialog offers for folder: none for a game folder,
// one that holds progs.dat or a folder engines read at the root (maps, sound
// ...), whose contents go at the root where engines look; else the folder's
// own name ("mods/art" gives "art").
std::string OfferedTreePrefix(const std::string& folder);

// Walks folder. Each file's member name is prefix + '/' + its path below the
// folder (the path alone for an empty prefix), cleaned by the member-name rules.
TTreeWalk WalkTree(const std::string& folder, std::string_view prefix);
