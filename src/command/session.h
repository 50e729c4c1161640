// TSession: the program state the command language works on. It owns every
// open archive (one TArchive each) and knows the current one, holds the
// recording journal, and reports through its reporter and asks through its
// prompter. pakdesk and pakrun each make one; an observer (pakdesk's windows)
// is told whenever an archive opens, becomes current or closes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command/prompter.h"
#include "ops/archive.h"
#include "ops/gamefolder.h"
#include "ops/report.h"
#include "runtime/collection.h"

// The commands recorded since recording started, in the order they ran.
using TJournal = TCollection<std::string>;

class TSessionObserver {
 public:
  virtual ~TSessionObserver() = default;
  // A new archive has been opened; it is already current.
  virtual void ArchiveOpened(TArchive& archive) = 0;
  // The archive became current: opened again, turned to, or the one left
  // after the current one closed.
  virtual void ArchiveMadeCurrent(TArchive& archive) = 0;
  // The archive is about to be destroyed: whatever shows it must let go.
  virtual void ArchiveClosing(TArchive& archive) = 0;
  // An archive has closed (and is gone); not told while CloseAll runs.
  virtual void ArchiveClosed() = 0;
  // Recording started or stopped.
  virtual void RecordingChanged(bool recording) = 0;
  // GAME opened a game folder: whatever shows it takes it (pakdesk's stack
  // window); nothing keeps it otherwise.
  virtual void GameOpened(std::unique_ptr<TGameFolder> /*game*/) {}
};

class TSession {
 public:
  TSession(TReporter& reporter, TPrompter& prompter);
  // Closes every archive that is still open (CloseAll).
  ~TSession();
  TSession(const TSession&) = delete;
  TSession& operator=(const TSession&) = delete;

  TReporter& Reporter() const { return reporter_; }
  TPrompter& Prompter() const { return prompter_; }
  // Told of every change to the archives and the recording; null for none.
  void SetObserver(TSessionObserver* observer) { observer_ = observer; }
  // Hands a game folder GAME opened to the observer, if there is one.
  void GameOpened(std::unique_ptr<TGameFolder> game) {
    if (observer_ != nullptr) observer_->GameOpened(std::move(game));
  }

  // The current archive, or null.
  TArchive* Current() const { return current_; }
  const TArchiveList& Archives() const { return archives_; }
  // Opens the archive in fileName and makes it current, or, when one is open
  // on that file already (under any path), makes that one current. Null after
  // an error line when the file cannot be opened; the current one stays so.
  // A file that does not exist is created, unless mayCreate is false (then it
  // is an error line).
  TArchive* Open(const std::string& fileName, bool mayCreate = true);
  // The user turned to the archive (its window): it becomes current. A
  // recording notes this as OPEN of that archive, which makes it current again
  // when played back.
  void TurnTo(TArchive& archive);
  // Writes the archive back and closes it, reporting "<name> was closed". A
  // write-back that fails is reported and keeps the archive open, with every
  // member added since, so that closing can be tried again; false then. When
  // the current archive closes, the one current before it (if any) takes over.
  bool Close(TArchive& archive);
  // Closes every archive, newest first; one whose write-back fails is reported
  // and closed all the same (the program is ending).
  void CloseAll();
  // Writes every archive back and keeps it open; each that fails is reported.
  // True when all were written.
  bool WriteBackAll();

  // While recording: adds the line verb [arg1] [arg2] (CommandText, cut to at
  // most maxCommandLength) to the journal; otherwise does nothing.
  void JournalCommand(std::string_view verb, std::string_view arg1, std::string_view arg2);
  bool Recording() const { return Journal != nullptr; }
  // name is the one REC was given as it started, if any: where the journal
  // goes when the program is ended by a signal before the recording is saved.
  void StartRecording(const std::string& name = {});
  void StopRecording();

  // Null while no script is being recorded.
  std::unique_ptr<TJournal> Journal;
  // The name REC was given as the recording started; empty for none.
  std::string RecordingName;
  // Set by QUIT: the program ends once the command that asked has ended.
  bool QuitRequested = false;
  // How deeply scripts run each other at the moment, and the files (device
  // and inode) of the scripts running now, outermost first.
  int ScriptDepth = 0;
  // The scripts the outermost one running has started, itself included, and
  // whether the bound on them stopped its playback.
  int ScriptsRun = 0;
  bool PlaybackStopped = false;
  using TFileId = std::pair<std::uint64_t, std::uint64_t>;
  std::vector<TFileId> RunningScripts;
  // A script may be read from a pipe or a device (pakrun, in a pipeline); on a
  // screen it must be a regular file, which never keeps the program waiting.
  bool ScriptsMayBePipes = false;
  // OPEN refuses an archive that does not exist instead of creating it
  // (pakrun --existing); CREATE still creates.
  bool OpenExistingOnly = false;

 private:
  void MakeCurrent(TArchive& archive);
  // Writes back (forced: closes even when that fails), tells the observer,
  // reports the closing line and destroys the archive.
  bool CloseArchive(TArchive& archive, bool forced);

  TReporter& reporter_;
  TPrompter& prompter_;
  TSessionObserver* observer_ = nullptr;
  // Owned archives, in the order they became current, the current one last.
  std::vector<std::unique_ptr<TArchive>> open_;
  TArchiveList archives_;
  TArchive* current_ = nullptr;
  // While CloseAll runs, no archive takes over from a closing one.
  bool closingAll_ = false;
  TArchive* closing_ = nullptr;  // the archive CloseArchive is closing, while its window goes
};

// The longest command text a script line or a journal line may hold: room
// for the patterns of many marked members in one command.
constexpr std::size_t maxCommandLength = 8192;

// The argument as a command text must hold it to be split off whole and read
// back as itself: in double quotes, each quote in it doubled, when it is
// empty, holds a blank or begins with a quote; otherwise as it is.
std::string QuoteArgument(std::string_view argument);
// The command verb [arg1] [arg2] as a text that reads back as itself, each
// argument written by QuoteArgument (an empty first one before a second as
// ""): a journal line, and the name of an edit in the undo history.
std::string CommandText(std::string_view verb, std::string_view arg1, std::string_view arg2);
