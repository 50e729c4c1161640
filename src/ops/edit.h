// The editing operations on an open archive: deleting members by a member
// pattern, renaming a member or a folder of them, and compacting the file.
// Each reports one line per member it changes and tells the archive's
// observers to show the directory anew. The changes reach the file at
// write-back, as additions do; compaction writes back first. Each edit is a
// step of the archive's undo history, which UNDO and REDO walk.
#pragma once

#include <functional>
#include <string>

#include "ops/archive.h"
#include "ops/report.h"

// Deletes every member the member pattern (pak/memberpattern.h) matches,
// reporting "Deleting member <name>" for each. A pattern that matches no
// member is an error, and nothing changes.
void DeleteMembers(TArchive& archive, TReporter& reporter, const std::string& pattern);
// Renames the member from to to, or, when from ends in '/', every member under
// that folder to the same place under to (a '/' is added to to if it lacks
// one), reporting "Renaming member <old> as <new>" for each. All or none: a new
// name that breaks the member-name rules or is taken by a member that keeps
// its name, two entries that show as from ("a\\b" and "a/b"), or no member to
// rename, is an error, and nothing changes. A '\\' in from is a '/'.
void RenameMembers(TArchive& archive, TReporter& reporter, const std::string& from,
                   const std::string& to);
// Moves the members together and cuts the file behind their directory, showing
// members and bytes in the progress window, then reports the bytes given back.
// It ends the archive's undo history.
void CompactArchive(TArchive& archive, TReporter& reporter);

// Runs edit as one step of the archive's undo history, named label (the
// command): whatever it changes is undone and redone together. A step inside
// another joins it. When the directory cannot be kept for the step (memory),
// that is the error line and the edit does not run.
void EditAsOneStep(TArchive& archive, TReporter& reporter, std::string label,
                   const std::function<void()>& edit);
// UNDO and REDO: put back the directory from before the archive's last edit
// step of this session, or the one that the last UNDO took back, reporting
// "Undoing <command>" or "Redoing <command>", and write the archive back at
// once: each is a commit, and a kill leaves the archive as it was before or
// after it. Nothing to take back or forward is an error line.
void UndoEdit(TArchive& archive, TReporter& reporter);
void RedoEdit(TArchive& archive, TReporter& reporter);
