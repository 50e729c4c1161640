// The program's command numbers: the menu items and keys that run a verb (each
// verb's row names its own), and the ones the application handles itself. All
// lie below 256, so each can be enabled and disabled, which greys its menu item
// and silences its keys.
#pragma once

#include <cstdint>

constexpr std::uint16_t cmNewPak = 30;
constexpr std::uint16_t cmOpenPak = 31;
constexpr std::uint16_t cmOpenGame = 32;
constexpr std::uint16_t cmAddFile = 108;
constexpr std::uint16_t cmExtractFiles = 109;
constexpr std::uint16_t cmConsole = 110;
constexpr std::uint16_t cmAbout = 111;
constexpr std::uint16_t cmRunScript = 112;
constexpr std::uint16_t cmEnterCommand = 113;
constexpr std::uint16_t cmRecordScript = 114;
constexpr std::uint16_t cmExitApp = 115;
// Pak menu items that ask in a dialog first and then run the command made of
// the answer (ADD of a folder, UNPACK).
constexpr std::uint16_t cmAddFolder = 116;
constexpr std::uint16_t cmUnpack = 117;
constexpr std::uint16_t cmVerifyPak = 118;
// Editing the current archive: Del and the Pak menu.
constexpr std::uint16_t cmDeleteMember = 120;
constexpr std::uint16_t cmRenameMember = 121;
constexpr std::uint16_t cmCompactPak = 122;
// Alt-Backspace and the Pak menu: the current archive's undo history.
constexpr std::uint16_t cmUndo = 123;
constexpr std::uint16_t cmRedo = 124;

// The archive list's own commands (the List menu), handled by the archive
// window that holds the current archive, and the keys of the focused window.
constexpr std::uint16_t cmViewMember = 140;
constexpr std::uint16_t cmMarkMember = 141;
constexpr std::uint16_t cmMarkPattern = 142;
constexpr std::uint16_t cmClearMarks = 143;
constexpr std::uint16_t cmFilterList = 144;
constexpr std::uint16_t cmSortByName = 145;
constexpr std::uint16_t cmSortBySize = 146;
constexpr std::uint16_t cmSortByPosition = 147;
constexpr std::uint16_t cmFolderView = 148;
constexpr std::uint16_t cmKeysHelp = 149;
constexpr std::uint16_t cmSortByDisk = 150;
// The viewer's: to and from the hex dump.
constexpr std::uint16_t cmHexDump = 151;
