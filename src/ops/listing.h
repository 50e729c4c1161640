// The line of one directory entry, as the archive window lists it and pakrun
// --list prints it.
#pragma once

#include <string>

#include "pak/pakformat.h"

// Name, position and length: 74 cells for a name of up to 56 bytes.
std::string PakListLine(const TPakEntry& entry);
