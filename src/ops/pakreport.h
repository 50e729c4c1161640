// The report of a failed archive engine call, shared by the archive model and
// the operations.
#pragma once

#include <string>

#include "ops/report.h"
#include "pak/pakerror.h"

// Reports the error "Error : <text of code>" for the engine's original codes
// (memory, a damaged archive, a missing member); for a failed read or write, a
// member outside the archive, an archive that would grow too large or one in
// use the line also names file, since the error box shows only that one line.
void ReportPakError(TReporter& reporter, TPakError code, const std::string& file);
