// What game engines read at the root of a game folder or a pak: the folders
// (maps, progs, sound, ...) and files (progs.dat, ...) they look up by those
// names. A mod folder that holds one of them is packed with its contents at
// the root; an archive whose members all lie under one other folder is one
// that no engine finds anything in.
#pragma once

#include <string>
#include <string_view>

// Whether an engine looks up this name (one path component, any case) at the
// root: a folder such as maps or sound, or a file such as progs.dat.
bool IsEngineRootFolder(std::string_view name);
bool IsEngineRootFile(std::string_view name);
// The root folders, as a text for a line: "maps/, progs/, sound/ ...".
std::string EngineRootFoldersText();
