// The line of one directory entry, as the archive window lists it and pakrun
// --list prints it.
#pragma once

#include <ostream>
#include <string>

#include "pak/pakformat.h"
#include "pak/pakindex.h"

// Name, position and length: 74 cells for a name of up to 56 bytes.
std::string PakListLine(const TPakEntry& entry);
// Appends the entry's list line, escaped for a terminal, and a line end: the
// bytes of EscapeForTerminal(PakListLine(entry)) + '\n', formatted in place
// for a name of printable ASCII, the usual one, without a text of its own.
void AppendListLine(std::string& out, const TPakEntry& entry);
// Writes the list lines of every entry, in index order, to out in runs of
// 64 KiB.
void WriteListing(const TPakIndex& index, std::ostream& out);

// A line whose first 56 bytes are a name padded by a format ("%-56s"), with the
// blanks added that make that column 56 cells wide when the name's characters
// take more than a byte each.
std::string NameColumnInCells(std::string line);
