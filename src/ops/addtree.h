// ADD of a folder: every regular file below it goes into the archive under
// its path below the folder, behind a prefix, in byte order of those paths, so
// that one tree always gives one archive. Each file gets its line, each one
// passed by or refused gets one too, and the walk goes on; one summary line
// ends it. The progress window shows which file, how many of how many, and
// the bytes.
#pragma once

#include <string>

#include "ops/archive.h"
#include "ops/report.h"

// Adds the files below folder as prefix + '/' + their path ('/' between
// components; the path alone for an empty prefix). The observers are told
// once, at the end.
void AddTree(TArchive& archive, TReporter& reporter, const std::string& folder,
             const std::string& prefix);
