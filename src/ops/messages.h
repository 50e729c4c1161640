// The program's texts: the text table (every user-visible text, entry 0 naming
// its language, each reached by its name), message formatting, and the form a
// report takes as one console line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/formatstr.h"

// Entries 0 to 60 are the program's own texts; 61 to 64 name the archive
// engine's error codes 4 to 7; 65 on are error lines of our own and, from 68,
// what a batch run (no dialogs) says a command left out; 76 names code 8 and
// 77 to 79 codes 9 to 11; 80 and 81 say why a script could not run; 82 and 83
// name codes 12 and 13; from 84, the texts of folder trees (ADD of a folder,
// UNPACK); from 101, the texts of VERIFY; from 105, those of editing (DELETE,
// RENAME, COMPACT); 120 says a folder add passed by its own archive, 121
// that an ADD of an open archive's file was refused; 122 to 126, what is no
// command script; 127 and 128 say that an EXTRACT or UNPACK run met one
// destination twice; 129, that a reader kept finding the archive rewritten;
// 130 labels the Add folder dialog's prefix; 131 to 136 are the PNG verb's;
// 137 says that two files of a folder make one member;
// 138 warns of a name that fills its 56 bytes; 139 to 148 are GAME's; 149 stops
// a playback that ran too many scripts; 150 refuses a RENAME that two entries
// answer to; from 151, the texts of UNDO and REDO; from 161, what a stop at
// the user's request says; from 165, the lines that say every outcome and
// name its cause.
constexpr int textTableSize = 173;

// The entries of the text table by name.
enum TTextId : int {
  txLanguage = 0,
  txCommandTitle,
  txCommandLabel,
  txConsoleTitle,
  txAboutItem,
  txFileMenu,
  txNewItem,
  txOpenItem,
  txCloseItem,
  txExitItem,
  txPakMenu,
  txAddItem,
  txExtractItem,
  txConsoleItem,
  txPakWildcard,
  txCreatePakTitle,
  txPakFileLabel,
  txOpenPakTitle,
  txOpeningCanceled,
  txCreatingCanceled,
  txOpeningPak,
  txAddTitle,
  txAddDosLabel,
  txAddPakLabel,
  txAddButton,
  txCancelButton,
  txExtractButton,
  txExtractTitle,
  txExtractPakLabel,
  txExtractDosLabel,
  txWasClosed,
  txAddingFile,
  txCantOpenFile,
  txErrorText,
  txExtractingFile,
  txCantCreateFile,
  txFileToDir,
  txWasSkipped,
  txProgressTitle,
  txScanningPak,
  txErrorMarker,
  txListLine,
  txFilenameHeading,
  txStartposHeading,
  txSizeHeading,
  txNoError,
  txNoMemory,
  txInvalidPak,
  txNotFound,
  txIOError,
  txRunScriptItem,
  txCmdWildcard,
  txOpenCmdTitle,
  txOpenCmdLabel,
  txUnknownCommand,
  txPromptItem,
  txCmdMenu,
  txRecordItem,
  txSaveCmdTitle,
  txSaveCmdLabel,
  txRecordingIndicator,
  txReadError,
  txWriteError,
  txBadMember,
  txTooLarge,
  txScriptTooDeep,
  txErrorInFile,
  txNoPakOpen,
  txNeedsArgument,
  txArchiveNameNeeded,
  txDosFileNeeded,
  txWildcardNeeded,
  txScriptNameNeeded,
  txRecordingNameNeeded,
  txQuitRecordingNeeded,
  txRecordingNotSaved,
  txInUse,
  txNameTooLong,
  txNameAbsolute,
  txNameBadComponent,
  txNotARegularFile,
  txScriptRunning,
  txNameTaken,
  txOverlapping,
  txAddFolderItem,
  txUnpackItem,
  txAddFolderTitle,
  txAddFolderLabel,
  txUnpackTitle,
  txUnpackPatternLabel,
  txUnpackFolderLabel,
  txUnpackButton,
  txAddingTitle,
  txUnpackingTitle,
  txFileOfFiles,
  txFolderLinkSkipped,
  txNotAFileSkipped,
  txAddFolderSummary,
  txUnpackingFile,
  txLinkInTheWay,
  txUnpackSummary,
  txVerifyItem,
  txVerifyTitle,
  txProfileLabel,
  txUnknownProfile,
  txDeleteItem,
  txRenameItem,
  txCompactItem,
  txDeletingMember,
  txRenamingMember,
  txNoMemberMatches,
  txCompactingTitle,
  txCompactingMembers,
  txCompacted,
  txArchiveTotals,
  txConfirmDelete,
  txRenameTitle,
  txRenameLabel,
  txPatternNeeded,
  txNewNameNeeded,
  txArchiveItselfSkipped,
  txAddingOpenArchive,
  txPakNotAScript,
  txOpenOpensIt,
  txListListsIt,
  txBinaryNotAScript,
  txScriptLineTooLong,
  txSecondEntryNotWritten,
  txWrittenTwice,
  txChangedWhileRead,
  txAddPrefixLabel,
  txWritingPicture,
  txNoPictureAt,
  txPictureNeeded,
  txPngWildcard,
  txPngTitle,
  txPngLabel,
  txSameMemberRefused,
  txNameFillsField,
  txOpenGameItem,
  txOpenGameTitle,
  txGameFolderLabel,
  txModLabel,
  txGameFolderNeeded,
  txOpeningGame,
  txSourceLeftOut,
  txReferrerUnread,
  txGameSummary,
  txGameNotOpened,
  txTooManyScripts,
  txTwoEntriesAnswer,
  txNothingToUndo,
  txNothingToRedo,
  txUndoing,
  txRedoing,
  txUndoItem,
  txRedoItem,
  txCompactEndsUndo,
  txGoOnQuestion,
  txNeededByUndo,
  txArchiveTotalsHeld,
  txStopping,
  txStoppedMembers,
  txStoppedFiles,
  txStoppedCompact,
  txMoreLikeIt,
  txCreatingPak,
  txReplacingMember,
  txDeletedTotal,
  txRenamedTotal,
  txRecordingSaved,
  txNoSuchFolder,
  txExtractedTotal,
};

// Entry n of the text table; empty outside it.
std::string_view TextEntry(int n);

// The parameters of one message, in the order of the format's placeholders.
using TMsgParams = std::vector<TFormatArg>;
std::string FormatMsg(std::string_view format, const TMsgParams& params);
// The entry's format with the parameters.
std::string FormatText(TTextId format, const TMsgParams& params);
// A count and the word that goes with it: "1 file", "2 files", "0 files".
std::string Counted(std::int64_t count, std::string_view one, std::string_view many);

// The text with bytes below 32, DEL and the UTF-8 forms of the C1 controls
// (U+0080 to U+009F) written as \xNN, one escape per byte, and each '\' as
// "\\", so that no text shows as another.
std::string EscapeControls(std::string_view text);
// EscapeControls for text bound for a terminal of the host (pakrun's output):
// also a byte 0x80 to 0x9F that is no part of valid UTF-8 (an 8-bit control
// such as CSI to a terminal that reads them), and the bidirectional overrides
// and isolates U+202A to U+202E and U+2066 to U+2069, which would show the
// rest of the line reordered. Each of their bytes is written as \xNN.
std::string EscapeForTerminal(std::string_view text);
// Whether EscapeForTerminal leaves the text as it is: printable ASCII without
// a backslash, the usual name, which is also one cell a byte.
bool ShownAsIs(std::string_view text);
// A report as one console line: control bytes written escaped, so that a name
// holding a line end cannot start a line of its own, and cut so that the line
// end (CR LF on the console) still fits in 255 characters.
std::string ConsoleLine(std::string_view text);
// The console line of a report for a terminal of the host (pakrun's output).
std::string TerminalConsoleLine(std::string_view text);
