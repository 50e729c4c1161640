// The actions behind the verbs (each verb's row in verbs.cpp names its own),
// and the checks that come before them. An action gets its arguments as asked
// for and completed; it works on the session's archives through the
// operations, and reports through the session's reporter.
#pragma once

#include <cstdio>

#include "command/prompter.h"
#include "command/session.h"

// OPEN: writes "Opening PAK file <name>" and opens the archive (or turns to it
// when it is open already), which becomes current; a missing one is created
// unless the session opens existing archives only.
void OpenArchive(TSession& session, const TCommandArgs& args);
// CREATE: as OPEN, always creating a missing archive.
void CreateArchive(TSession& session, const TCommandArgs& args);
// GAME: opens the game folder Arg1 as the profile's engine builds its stack,
// with the mod Arg2 ("mymod", "darkplaces:mymod", or "quake2:" for the base
// game alone; the profile is quake when none is named), reports what it
// holds and hands it to the session's observer.
void OpenGameFolder(TSession& session, const TCommandArgs& args);
// CLOSE: closes the current archive, if there is one.
void CloseArchive(TSession& session, const TCommandArgs& args);
// INFO.
void DoNothing(TSession& session, const TCommandArgs& args);
// ADD: adds the DOS file Arg1 as the member Arg2 to the current archive, or,
// when Arg1 is a folder, every file below it behind the prefix Arg2.
void AddToArchive(TSession& session, const TCommandArgs& args);
// EXTRACT: extracts the members matching the wildcard Arg1 into the directory Arg2.
void ExtractFromArchive(TSession& session, const TCommandArgs& args);
// UNPACK: writes the members the member pattern Arg1 matches into the
// folder Arg2 under their whole names.
void UnpackFromArchive(TSession& session, const TCommandArgs& args);
// VERIFY: checks the current archive for the engine profile Arg1 (any case;
// the last one used when empty), or writes an error line naming the profiles.
void VerifyCurrentArchive(TSession& session, const TCommandArgs& args);
// PNG picture file: the picture (a member, or MEMBER/PART) written as a PNG file.
void WritePictureAsPng(TSession& session, const TCommandArgs& args);
// DELETE: deletes the members of the current archive whose whole name matches Arg1.
void DeleteFromArchive(TSession& session, const TCommandArgs& args);
// RENAME: renames the member Arg1 (a folder when it ends in '/') as Arg2.
void RenameInArchive(TSession& session, const TCommandArgs& args);
// ADD, DELETE and RENAME are each one step of the archive's undo history,
// named after the command as it ran (CommandText).
// COMPACT: compacts the current archive. Compacting ends its undo history:
// with anything to undo or redo, the prompter is asked whether to go on
// (pakdesk asks "Compacting ends undo for <name>. Go on?", pakrun says the
// line and goes on); a script's COMPACT says the line and goes on wherever it
// runs. Journalled here, once it goes ahead.
void CompactCurrentArchive(TSession& session, const TCommandArgs& args);
// UNDO and REDO of the current archive's last edit step (UndoEdit, RedoEdit).
void UndoInArchive(TSession& session, const TCommandArgs& args);
void RedoInArchive(TSession& session, const TCommandArgs& args);
// RUNSCRIPT: runs every command line of the script Arg1. A file that is no
// script (see ScriptFileContent) runs nothing and gets an error line; so
// does a line over 255 characters, and the lines after it run.
void RunScript(TSession& session, const TCommandArgs& args);
// What a file named as a script holds: a PAK archive (its signature first),
// something else that is no text (a NUL byte anywhere), or what may be a
// script. Reads the whole file and rewinds it.
enum class TScriptContent { Script, PakArchive, Binary };
TScriptContent ScriptFileContent(std::FILE* file);
// ABOUT: the program's name, what it is and where to read more.
void ShowAbout(TSession& session, const TCommandArgs& args);
// REC: starts recording, or stops it and saves the journal as the script Arg1
// (unsaved without a name; kept going when the script cannot be written).
void ToggleRecording(TSession& session, const TCommandArgs& args);
// For a program ended by a signal while recording: saves the journal to the
// name REC was given as it started, else to a new file in the current folder,
// <program>-recording.cmd (numbered when that is taken; never over a file),
// and ends the recording. The line that says where (or that it failed), for
// standard error; empty when nothing was recorded.
std::string SaveRecordingAsTheProgramEnds(TSession& session, std::string_view program);
// QUIT: writes every archive back, saves a running recording as Arg1 (see
// REC), then asks the program to end; unless an archive or the recording could
// not be written, which keeps the program running and QUIT out of the journal.
void Quit(TSession& session, const TCommandArgs& args);

// There is a current archive; otherwise "Error : no pak file is open". Menus
// cannot reach ADD and EXTRACT then, but a typed or scripted command can.
bool ArchiveIsOpen(TSession& session);
// Another script may run; otherwise "Error : scripts nest deeper than 16".
bool ScriptDepthLeft(TSession& session);
