/*
 * Maps an archive error code to a fixed English text by using the code itself as the index into a
 * table.
 */
#include "pak/pakerror.h"

#include <array>

// The returned view points at a string literal, so it stays valid for the whole run and needs no
// freeing.
std::string_view PakErrorText(int code) {
  // The order must follow the values in pakerror.h: code 6, pakBadMember, picks the seventh text,
  // "member outside file". A text too many does not compile, but one too few leaves an empty view
  // at the end without any error.
  static constexpr std::array<std::string_view, pakErrorCount> texts{"no error",
                                                                     "not enough memory",
                                                                     "no valid pak file",
                                                                     "resource not found",
                                                                     "read error",
                                                                     "write error",
                                                                     "member outside file",
                                                                     "archive too large",
                                                                     "archive in use",
                                                                     "name over 56 bytes",
                                                                     "name begins with /",
                                                                     "bad name component",
                                                                     "name already in use",
                                                                     "overlapping members"};
  // Must come before the lookup, as operator[] checks no bounds; -1 and 14 are the nearest codes
  // turned away.
  if (code < 0 || code >= pakErrorCount) return "unknown error";
  return texts[static_cast<std::size_t>(code)];
}
