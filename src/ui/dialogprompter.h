// TDialogPrompter: pakdesk's prompter. A verb's question is asked in its
// dialog: the file dialog for an archive or a script, the Add and the Extract
// dialog for a transfer; deleting asks to confirm the focused member, renaming
// for its new name; GAME for a folder (the file dialog choosing one), its mod
// and profile. Information is shown in a box.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "command/prompter.h"

class TDialogPrompter : public TPrompter {
 public:
  TAnswer Ask(const TVerb& verb, TCommandArgs& args) override;
  // The Pak menu's own questions, asked before the command is made: a folder
  // to add (the file dialog choosing a folder, then the Add folder dialog
  // with the folder and the prefix it offers), into Arg1 and Arg2; the
  // pattern and the folder of UNPACK (the Unpack dialog), into Arg1 and Arg2.
  // A path chosen in a file dialog is journalled relative to the current
  // folder when it lies below it; the folder to add also goes into its
  // command so.
  TAnswer AskFolderToAdd(TCommandArgs& args);
  TAnswer AskUnpack(TCommandArgs& args);
  // One box, each line centred.
  void Inform(const std::vector<std::string>& lines) override;
  // A box with Yes and No.
  bool GoOn(const std::string& statement) override;

  // What is focused in the current archive's window: a member's name, or a
  // folder row's name ("maps/") and its member count; both empty when neither
  // (no archive, an empty list, the ".." row).
  struct TFocusedRow {
    std::string Member;
    std::string Folder;
    int FolderMembers = 0;
  };
  std::function<TFocusedRow()> FocusedRow;

 private:
  TFocusedRow Focused() const;
  TAnswer ConfirmDelete(TCommandArgs& args) const;
  TAnswer AskNewName(TCommandArgs& args) const;
};
