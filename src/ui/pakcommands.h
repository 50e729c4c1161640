// The program's command numbers. All lie below 256, so each can be enabled and
// disabled, which greys its menu item and silences its keys.
#pragma once

#include <cstdint>

#include "framework/commands.h"

constexpr std::uint16_t cmNewPak = 30;
constexpr std::uint16_t cmOpenPak = 31;
constexpr std::uint16_t cmAddFile = 108;
constexpr std::uint16_t cmExtractFiles = 109;
constexpr std::uint16_t cmConsole = 110;
constexpr std::uint16_t cmAbout = 111;
constexpr std::uint16_t cmRunScript = 112;
constexpr std::uint16_t cmEnterCommand = 113;
constexpr std::uint16_t cmRecordScript = 114;
constexpr std::uint16_t cmExitApp = 115;

// Available while an archive is open.
inline const TCommandSet ArchiveCommands{cmAddFile, cmExtractFiles};
// Available while none is.
inline const TCommandSet OpeningCommands{cmNewPak, cmOpenPak};
