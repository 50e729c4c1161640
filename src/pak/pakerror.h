// The archive engine's outcomes and their texts, in one table. Every call that
// can fail hands its outcome back to its caller as a TPakError (with the value
// it yields, as a TPakResult, where one comes back too); the type is
// [[nodiscard]], so an outcome cannot be dropped unseen.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string_view>

// (clang-format does not know the attribute in this place.)
// clang-format off
enum class [[nodiscard]] TPakError : std::uint8_t {
  pakOk,
  pakNoMemory,
  pakInvalid,
  pakNotFound,
  pakReadError,         // a read failed (a damaged archive, a source that shrank)
  pakWriteError,        // a write failed (disk full, file too large)
  pakBadMember,         // a member's bytes do not lie inside the archive
  pakTooLarge,          // the archive would outgrow its 32-bit offsets
  pakInUse,             // another program has the archive open for writing
  // A member name this program does not store (membername.h).
  pakNameTooLong,       // longer than the 56 bytes of a name field
  pakNameAbsolute,      // begins with '/'
  pakNameBadComponent,  // empty, or an empty, "." or ".." component
  pakNameTaken,         // a new name is held by another member
  pakOverlapping,       // members share bytes (so they cannot be moved apart)
};
// clang-format on
// The codes keep the short names the rest of the program has always used.
using enum TPakError;

// A value and the outcome of the call that yields it; Value is meaningful
// only where the call's comment says so.
template <typename T>
struct [[nodiscard]] TPakResult {
  T Value{};
  TPakError Error = pakOk;
  bool Ok() const { return Error == pakOk; }
};

namespace pakerror_detail {
inline constexpr std::array<std::string_view, 14> texts{"no error",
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
static_assert(texts.size() == static_cast<std::size_t>(pakOverlapping) + 1,
              "every outcome has its text");
}  // namespace pakerror_detail

// The text of an outcome, at most 20 characters. The program's text table
// takes its entries for the outcomes from here.
constexpr std::string_view PakErrorText(TPakError error) {
  return pakerror_detail::texts[static_cast<std::size_t>(error)];
}

// A failing test's assertion prints an outcome as its text.
void PrintTo(TPakError error, std::ostream* out);
