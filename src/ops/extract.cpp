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

// Whether path names the file of an open archive: the one extracted from, or
// one in another window.
bool IsOpenArchive(const std::string& path, const TPakWindow& window) {
  struct stat file {};
  struct stat archive {};
  if (::stat(path.c_str(), &file) != 0) return false;
  if (::stat(window.FileName.c_str(), &archive) == 0 && file.st_dev == archive.st_dev &&
      file.st_ino == archive.st_ino)
    return true;
  return WindowHolding(path) != nullptr;
}

}  // namespace

void ExtractFiles(const std::string& wildcard, std::string directory, TPakWindow& window) {
  StripControlChars(directory);
  // A text of nothing but control characters (a stray tab) means the current
  // folder, never the root that a lone '/' would name.
  if (directory.empty()) directory = ".";
  if (directory.back() != separator) directory += separator;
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
  ExtractMember(entry, memberName, destination, window);
  Broadcast(cmProgressTotal, 0);
  Broadcast(cmProgressRedraw, 0);
}

void ExtractMember(const TPakEntry& entry, const std::string& memberName,
                   const std::string& destination, TPakWindow& window) {
  WriteMsgLn(FormatMsg(MsgTable(extractingEntry), {memberName, destination}));
  if (destination.size() > maxPathLength) {
    WriteMsgLn(FormatMsg(MsgTable(cantCreateEntry), {destination}));
    return;
  }
  // The member goes into a new file that replaces the destination only once
  // it is whole: a file there, or one linked to it, is never written into and
  // keeps its bytes when the extraction fails. An open archive's file is not
  // replaced under its window.
  TProgressStream output(destination, stReplace);
  if (output.Status != stOk || (output.ReplacesFile() && IsOpenArchive(destination, window))) {
    WriteMsgLn(FormatMsg(MsgTable(cantCreateEntry), {destination}));
    return;
  }
  // The entry itself, not a lookup by its shown name: that would give a stored
  // "A\B.TXT" the bytes of "A/B.TXT", and miss a name with bytes behind its NUL.
  window.PakFile->Extract(entry, output);
  if (PakError != pakOk) {
    // A failed write is the destination's; anything else is the member's.
    ReportPakError(PakError, PakError == pakWriteError ? destination : memberName);
    return;
  }
  if (!output.Commit()) ReportPakError(pakWriteError, destination);
}
