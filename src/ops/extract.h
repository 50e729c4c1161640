// The extract operation: every way of extracting ends here. It walks the
// archive's directory in index order and writes each member whose base name
// matches the wildcard into the destination directory under that base name
// (folders are not recreated), reporting each member and its progress.
#pragma once

#include <string>

#include "ops/archive.h"
#include "ops/report.h"
#include "pak/pakformat.h"
#include "runtime/workpool.h"

// Control characters are taken out of directory, nothing left means "./", and a
// '/' is appended unless it ends in one; then every entry is visited, whatever
// fails on the way, unless the program is told to end (the walk then stops
// between two members). Of two members with one base name the later replaces
// the earlier; of two entries of one name the first stays, the one QuakeSpasm
// reads; either with a warning line.
// The files of small members are made on threads threads of a work pool (none:
// on this thread, by the same code), the lines given out in the walk's order.
void ExtractFiles(TArchive& archive, TReporter& reporter, const std::string& wildcard,
                  std::string directory, unsigned threads = TWorkPool::DefaultThreads());
// Writes the entry's bytes into a new file that replaces destination once it is
// whole, reporting the bytes as they go; a failure leaves what stood there as
// it was. memberName is the entry's name as the console shows it. A
// destination longer than a path text may be (255 characters) is reported and
// skipped rather than cut, and so is the file of an open archive.
// True when the member's file was written.
bool ExtractMember(TArchive& archive, TReporter& reporter, const TPakEntry& entry,
                   const std::string& memberName, const std::string& destination);
