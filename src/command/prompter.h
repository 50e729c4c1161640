// TPrompter: how a command gets what its text left out. Each verb's row names
// the question a dialog answers; pakdesk asks it in that dialog, pakrun cannot
// ask and refuses the command with an error line naming what is missing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct TVerb;

// The two arguments of a command, either of which may be empty.
struct TCommandArgs {
  std::string Arg1;
  std::string Arg2;
  // The text wrote a second argument, if only as "" (ADD mymod "": at the root).
  bool Arg2Given = false;
  // What the journal line holds for Arg1 when not Arg1 itself: a file
  // dialog's full path, relative to the current folder when it lies below
  // it, so that a recording plays back in another folder.
  std::string JournalArg1;
};

// What a verb asks for when its text leaves it out.
enum class TQuestion {
  None,
  OpenArchive,    // the archive to open: file dialog, into Arg1
  CreateArchive,  // the archive to create: file dialog, into Arg1
  AddFile,        // the DOS file and its member name: the Add dialog, into Arg1 and Arg2
  ExtractFiles,   // the wildcard and the directory: the Extract dialog, into Arg1 and Arg2
  DeleteMember,   // the focused member, once confirmed: into Arg1
  RenameMember,   // a new name for Arg1 (the focused member when empty): into Arg1 and Arg2
  RunScript,      // the script to run: file dialog, into Arg1
  SaveRecording,  // the script to save the recording as: file dialog, into Arg1
  VerifyProfile,  // the engine profile to verify for: an input box, into Arg1
  PngFile,        // the PNG file to write a picture into: file dialog, into Arg2
  OpenGame,       // a game folder (folder dialog) into Arg1, its mod and profile into Arg2
};

enum class TAnswer {
  Given,      // args hold the answer
  Cancelled,  // the user cancelled the dialog
  Refused,    // nobody can be asked; the refusal has been reported
};

class TPrompter {
 public:
  virtual ~TPrompter() = default;
  // Asks the verb's question; the answer goes into args. Where nobody can be
  // asked, a verb with nothing named Missing runs on its defaults.
  virtual TAnswer Ask(const TVerb& verb, TCommandArgs& args) = 0;
  // Shows lines of information (About): a box in pakdesk, console lines in pakrun.
  virtual void Inform(const std::vector<std::string>& lines) = 0;
  // The command would end something the user may still want (what COMPACT
  // costs the undo history), as the statement says: pakdesk asks "<statement>.
  // Go on?"; pakrun, which cannot ask, reports the statement and goes on.
  virtual bool GoOn(const std::string& statement) = 0;
};
