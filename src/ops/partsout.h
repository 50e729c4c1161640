// EXTRACT and UNPACK of a container's parts: a first argument MEMBER/PATTERN
// whose MEMBER is a wad, map, model or sprite of the archive names the parts
// of that member whose names match PATTERN (the whole-name rule of the member
// patterns, case ignored as the engines ignore it in lump names), and each is
// written as its raw bytes into the folder under its own name: "EXTRACT
// gfx.wad/CON* out/" writes out/CONBACK and out/CONCHARS.
#pragma once

#include <string>

#include "ops/archive.h"
#include "ops/report.h"

// Whether partPath names parts so: no member of the archive has that name, and a
// beginning of it up to a '/' names a member that holds parts.
bool NamesContainerParts(const TArchive& archive, const std::string& partPath);

// Writes the parts partPath names into folder ("" for "./"), each replaced whole
// once written; makeFolder creates the folder first (UNPACK), else a missing
// one is an error for each part (EXTRACT). A pattern that matches no part is
// an error line.
void ExtractContainerParts(TArchive& archive, TReporter& reporter, const std::string& partPath,
                           const std::string& folder, bool makeFolder);
