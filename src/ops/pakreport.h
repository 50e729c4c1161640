// The console line for a failed archive engine call, shared by the add and
// extract operations.
#pragma once

#include <cstdint>
#include <string>

// Writes "Error : <text of code>" for the engine's original codes (memory, a
// damaged archive, a missing member); for a failed read or write, a member
// outside the archive or an archive that would grow too large the line also
// names file, since the error box shows only that one line.
void ReportPakError(std::uint16_t code, const std::string& file);
