// The three forms of an archive listing, as text to write: "text" (the
// directory window's columns and a totals line), "tsv" and "json" (with each
// member's SHA-256, for scripts). Names are written so that no byte reaches a
// terminal as a control: text and tsv escape them as all of pakrun's output
// does (EscapeForTerminal), json is plain ASCII.
#pragma once

#include <optional>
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

// "text": one line a member, name, start position and size, the name column as
// many cells wide as the widest escaped name takes (56 at least), then
// "N members, N bytes, N unused bytes".
std::string ListingText(const TPakListing& listing);
// "tsv": a header line "# name<TAB>position<TAB>size<TAB>sha256", one line a
// member (a missing hash is "-"), and the totals as a last "# " line. Names
// are escaped as in text; one that begins with '#' has it written as \x23, so
// that every line beginning with '#' is a comment.
std::string ListingTsv(const TPakListing& listing);
// "json": one object on one line, {"archive", "members": [{"name", "name_hex",
// "position", "size", "sha256"}], "totals": {"members", "bytes", "unused",
// "file_size"}}. "name" is the name's text where it is UTF-8, each byte that
// is not part of a valid UTF-8 sequence given as U+FFFD, every character
// beyond ASCII as a \u escape; "name_hex" holds the name's bytes exactly (up
// to the first NUL), two lower-case hex digits a byte; a missing hash is null.
std::string ListingJson(const std::string& archive, const TPakListing& listing);
