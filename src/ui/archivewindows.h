// TArchiveWindows: pakdesk's view of the session. Each archive the session
// opens gets a window laid over the desktop; the current archive's window is
// in front, Add and Extract are enabled while there is one, and New and Open
// are greyed once an archive is current until one closes. The Record item's
// check mark shows whether a recording runs; the Undo and Redo items name the
// current archive's edits.
#pragma once

#include "command/pakcommands.h"
#include "command/session.h"
#include "framework/commands.h"
#include "ui/pakwindow.h"

// Available while an archive is current.
inline const TCommandSet ArchiveCommands{
    cmAddFile,        cmExtractFiles, cmAddFolder,  cmUnpack,       cmVerifyPak,    cmViewMember,
    cmMarkMember,     cmMarkPattern,  cmClearMarks, cmFilterList,   cmSortByName,   cmSortBySize,
    cmSortByPosition, cmSortByDisk,   cmFolderView, cmDeleteMember, cmRenameMember, cmCompactPak};
// Available while none is, and again once an archive closes.
inline const TCommandSet OpeningCommands{cmNewPak, cmOpenPak};

class TArchiveWindows : public TSessionObserver {
 public:
  explicit TArchiveWindows(TSession& session);
  ~TArchiveWindows() override;
  TArchiveWindows(const TArchiveWindows&) = delete;
  TArchiveWindows& operator=(const TArchiveWindows&) = delete;

  void ArchiveOpened(TArchive& archive) override;
  void ArchiveMadeCurrent(TArchive& archive) override;
  void ArchiveClosing(TArchive& archive) override;
  void ArchiveClosed() override;
  void RecordingChanged(bool recording) override;
  // A game folder opened: its stack window goes over the desktop.
  void GameOpened(std::unique_ptr<TGameFolder> game) override;

  // The window showing the archive, or null.
  static TPakWindow* WindowOf(const TArchive* archive);
  // The Pak menu's Undo and Redo items name the edit they would take back or
  // forward in the current archive ("Undo DELETE maps/**"), and are greyed
  // when there is none; pakdesk calls this after each command and whenever
  // it waits, and the session's changes of the current archive do.
  void ShowUndoState() const;

 private:
  TSession& session_;
};

// Flips the check mark in the key text of the menu item carrying command.
void ToggleMenuCheck(std::uint16_t command);
