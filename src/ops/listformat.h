// The three forms of an archive listing, as text to write: "text" (the
// directory window's columns and a totals line), "tsv" and "json" (with each
// member's SHA-256, for scripts). Names are written so that no byte reaches a
// terminal as a control: text and tsv escape them as all of pakrun's output
// does (EscapeForTerminal), json is plain ASCII.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "pak/paklisting.h"

enum class TListFormat { Text, Tsv, Json };

// The format of that name ("text", "tsv", "json"), or none.
std::optional<TListFormat> ListFormatNamed(std::string_view name);
// Whether the format carries member hashes.
bool ListFormatHashes(TListFormat format);
// A name's bytes as json's "name_hex" gives them: two lower-case hex digits a byte.
std::string HexBytes(std::string_view bytes);

// The members a listing shows: calls each once per member, in order, and
// returns pakOk or the error it stopped at; walking again gives the same.
using TMemberWalk = std::function<TPakError(const std::function<void(const TListedMember&)>& each)>;

// The cells a member's name takes in the text form: its escaped name's.
std::size_t NameCells(const TPakEntry& entry);

// Writes a listing in the format, a member at a time as walk gives them, in
// runs of 64 KiB: what it holds is one member and one run, however long the
// listing. The forms:
// "text": one line a member, name, start position and size, the name column as
// many cells wide as the widest escaped name takes (56 at least; found by a
// first walk, or given as nameCells), then "N members, N bytes, N unused
// bytes".
// "tsv": a header line "# name<TAB>position<TAB>size<TAB>sha256", one line a
// member (a missing hash is "-"), and the totals as a last "# " line. Names
// are escaped as in text; one that begins with '#' has it written as \x23, so
// that every line beginning with '#' is a comment.
// "json": one object on one line, {"archive", "members": [{"name", "name_hex",
// "position", "size", "sha256"}], "totals": {"members", "bytes", "unused",
// "file_size"}}. "name" is the name's text where it is UTF-8, each byte that
// is not part of a valid UTF-8 sequence given as U+FFFD, every character
// beyond ASCII as a \u escape; "name_hex" holds the name's bytes exactly (up
// to the first NUL), two lower-case hex digits a byte; a missing hash is null.
// Returns pakOk, or the walk's error, at which the listing stops (its totals
// not written).
TPakError WriteListing(TListFormat format, const std::string& archive, const TPakTotals& totals,
                       const TMemberWalk& walk, std::ostream& out);
TPakError WriteListing(TListFormat format, const std::string& archive, const TPakTotals& totals,
                       std::size_t nameCells, const TMemberWalk& walk, std::ostream& out);
// The same for an open archive: its index walked in place, each member's bytes
// read for its hash where the format has one.
TPakError WriteArchiveListing(TPakFile& pak, const std::string& archive, TListFormat format,
                              std::ostream& out);
// The same from an archive's directory on disk: the survey first (Survey,
// with the widest name's cells for the text form), then, where it found the
// directory in name order, the listing, as the directory is read again.
TPakError SurveyListing(TStoredListing& listing, TListFormat format, std::size_t& nameCells);
TPakError WriteArchiveListing(TStoredListing& listing, const std::string& archive,
                              TListFormat format, std::size_t nameCells, std::ostream& out);
