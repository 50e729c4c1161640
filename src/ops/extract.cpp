#include "ops/extract.h"

#include <sys/stat.h>

#include "framework/screen.h"
#include "ops/messages.h"
#include "ops/pakreport.h"
#include "ops/progress.h"
#include "ops/wildcard.h"
#include "pak/pakerror.h"
#include "ui/pakwindow.h"

namespace {

// Message table entries.
constexpr int extractingEntry = 4;
constexpr int cantCreateEntry = 5;
constexpr int fileToEntry = 6;
constexpr int skippedEntry = 7;
constexpr int progressTitleEntry = 8;

constexpr char separator = '/';
// The longest destination path; a longer one is refused rather than cut.
constexpr std::size_t maxPathLength = 255;

void Broadcast(std::uint16_t command, std::int32_t info) {
  Message(ProgressDialog, evBroadcast, command, info);
}

// Whether path names the same file as archivePath. Only a file that already
// exists is looked up twice; a new destination costs one failed lookup.
bool SameFile(const std::string& path, const std::string& archivePath) {
  struct stat file {};
  struct stat archive {};
  return ::stat(path.c_str(), &file) == 0 && ::stat(archivePath.c_str(), &archive) == 0 &&
         file.st_dev == archive.st_dev && file.st_ino == archive.st_ino;
}

}  // namespace

void ExtractFiles(const std::string& wildcard, std::string directory, TPakWindow& window) {
  StripControlChars(directory);
  if (directory.empty() || directory.back() != separator) directory += separator;
  OpenProgress(MsgTable(progressTitleEntry));
  WriteMsgLn(FormatMsg(MsgTable(extractingEntry), {wildcard, directory}));
  // By position, and on a copy of each entry: an error box runs an event loop
  // while the walk waits, and nothing in it may leave the walk on a stale entry.
  // A program told to end (a signal) stops after the member at hand.
  const TPakIndex& index = window.PakFile->Index();
  for (int i = 0; i < index.Count() && !TScreen::TerminationRequested(); ++i) {
    const TPakEntry entry = index.At(i);
    ExtractEntry(entry, wildcard, directory, window);
  }
  CloseProgress();
}

void ExtractEntry(const TPakEntry& entry, const std::string& wildcard, const std::string& directory,
                  TPakWindow& window) {
  const std::string memberName = PakToDosName(entry.Name, false);
  const std::string baseName = StripPath(memberName);
  if (!MatchWildcard(baseName, wildcard)) {
    const std::string skipped = FormatMsg(MsgTable(skippedEntry), {memberName});
    WriteMsgLn(skipped);
    SetProgressText(skipped);
    return;
  }
  Broadcast(cmProgressTotal, entry.Length);
  const std::string destination = directory + baseName;
  SetProgressText(FormatMsg(MsgTable(fileToEntry), {memberName, destination}));
  Broadcast(cmProgressRedraw, 0);
  ExtractMember(memberName, destination, window);
  Broadcast(cmProgressTotal, 0);
  Broadcast(cmProgressRedraw, 0);
}

void ExtractMember(const std::string& memberName, const std::string& destination,
                   TPakWindow& window) {
  WriteMsgLn(FormatMsg(MsgTable(extractingEntry), {memberName, destination}));
  // Creating the archive's own file would empty it while it is open.
  if (destination.size() > maxPathLength || SameFile(destination, window.FileName)) {
    WriteMsgLn(FormatMsg(MsgTable(cantCreateEntry), {destination}));
    return;
  }
  TProgressStream output(destination, stCreate);
  if (output.Status != stOk) {
    WriteMsgLn(FormatMsg(MsgTable(cantCreateEntry), {destination}));
    return;
  }
  window.PakFile->Extract(DosToPakName(memberName), output);
  if (PakError != pakOk) {
    // A failed write is the destination's; anything else is the member's.
    ReportPakError(PakError, PakError == pakWriteError ? destination : memberName);
  }
}
