// The add operation: every way of adding a DOS file to an open archive ends
// here. It reports what it does and tells the archive's observers to show the
// directory anew.
#pragma once

#include <string>

#include "ops/archive.h"
#include "ops/report.h"

// Adds the DOS file dosName to the archive as pakName, cleaned by the
// member-name rules ('\' and '/' both separate folders, a leading "./" goes).
// Reports "Adding file <dos> as <member>", then an error if the name breaks
// those rules (nothing is added), a warning if the file cannot be opened (the
// directory is unchanged; a named pipe counts as such) or an error if the
// archive refused it (the observers are told either way).
void AddFile(TArchive& archive, TReporter& reporter, const std::string& dosName,
             const std::string& pakName);
