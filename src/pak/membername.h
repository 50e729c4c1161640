// The rules a member name meets before this program stores it, and the cleaning
// a typed name, a default name or a path from a folder walk gets first. Names
// that break them are what no engine finds and what other tools' extractors
// write outside their folder.
#pragma once

#include <string>
#include <string_view>

#include "pak/pakerror.h"
#include "pak/pakformat.h"

// A cleaned name and the outcome of its check: pakOk, pakNameTooLong,
// pakNameAbsolute or pakNameBadComponent (see pakerror.h). Name holds the
// cleaned text whatever the outcome, for the error line.
struct TCleanName {
  TPakError Status = pakOk;
  std::string Name;
};

// Each '\' becomes '/' and leading "./" pieces go ("./maps/x.bsp" as `find .`
// prints it is "maps/x.bsp"); the rest is checked by CheckMemberName.
TCleanName CleanMemberName(std::string_view text);
// The outcome for a name as it stands: pakNameAbsolute when it begins with '/',
// pakNameBadComponent when it is empty or holds an empty, "." or ".." component,
// pakNameTooLong when it is longer than the 56 bytes of a name field; else pakOk.
TPakError CheckMemberName(std::string_view name);

// Whether a name fills its whole field, leaving no byte for the NUL that
// engines look for: QuakeSpasm and mvdsv then read on into the position and
// never find the member, DarkPlaces cuts it to 55 bytes. Stored all the same
// (the format allows it), with a warning.
constexpr bool FillsNameField(std::string_view name) { return name.size() == pakNameSize; }

// A stored name as a path: up to its first NUL, with each '\' read as '/'
// (the separator a Windows producer meant).
std::string StoredNamePath(const TPakName& name);
