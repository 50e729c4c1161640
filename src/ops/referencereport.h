// A reference check (game/referencecheck.h) as text to write, apart from any
// I/O, in the three forms of pakrun's listings:
//   text  one "Missing : NAME (FILE: WHERE, FILE: WHERE)" line a missing file,
//         then "N files read, N references, N missing";
//   tsv   "# missing<TAB>file<TAB>source<TAB>where", one line a missing
//         file and referrer, the totals as a last "# " line;
//   json  {"missing": [{"name", "referrers": [{"file", "source", "where"}]}],
//          "unread": [{"file", "source", "reason"}],
//          "totals": {"files_read", "references", "missing"}} on one line.
// Text and tsv are escaped for a terminal (EscapeForTerminal), json is ASCII.
#pragma once

#include <string>

#include "game/referencecheck.h"
#include "ops/listformat.h"

std::string ReferenceCheckText(const TReferenceCheck& check);
std::string ReferenceCheckTsv(const TReferenceCheck& check);
std::string ReferenceCheckJson(const TReferenceCheck& check);
std::string ReferenceCheckIn(TListFormat format, const TReferenceCheck& check);

// The error line of a referring file that could not be read whole:
// "Error : maps/x.bsp (mod/pak0.pak) could not be read: member is truncated".
std::string UnreadFileLine(const TUnreadFile& file);
