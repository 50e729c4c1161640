// The archive engine's error codes and their texts. Each call hands its outcome
// back to its caller, and an archive object keeps the outcome of its last call
// (TPakFile::PakError), so two archives never share one error slot.
#pragma once

#include <cstdint>
#include <string_view>

constexpr std::uint16_t pakOk = 0;
constexpr std::uint16_t pakNoMemory = 1;
constexpr std::uint16_t pakInvalid = 2;
constexpr std::uint16_t pakNotFound = 3;
constexpr std::uint16_t pakReadError =
    4;  // a read failed (a damaged archive, a source that shrank)
constexpr std::uint16_t pakWriteError = 5;  // a write failed (disk full, file too large)
constexpr std::uint16_t pakBadMember = 6;   // a member's bytes do not lie inside the archive
constexpr std::uint16_t pakTooLarge = 7;    // the archive would outgrow its 32-bit offsets
constexpr std::uint16_t pakInUse = 8;       // another program has the archive open for writing
// A member name this program does not store (membername.h).
constexpr std::uint16_t pakNameTooLong = 9;        // longer than the 56 bytes of a name field
constexpr std::uint16_t pakNameAbsolute = 10;      // begins with '/'
constexpr std::uint16_t pakNameBadComponent = 11;  // empty, or an empty, "." or ".." component
constexpr std::uint16_t pakNameTaken = 12;         // a new name is held by another member
constexpr std::uint16_t pakOverlapping = 13;  // members share bytes (so they cannot be moved apart)
constexpr int pakErrorCount = 14;

// The text of a code, at most 20 characters; "unknown error" for a code not listed.
std::string_view PakErrorText(int code);
