#include <cerrno>
#include <cstdio>

#include "command/actions.h"
#include "ops/messages.h"
#include "runtime/stream.h"
#include "runtime/termination.h"

namespace {

// What became of a save: written, refused because something other than a
// regular file stands at the name (a pipe would wait for a reader for ever),
// or a file that could not be created or written.
enum class TSaved { Ok, NotAFile, Failed };

// Writes the journal's lines, each ended by CR LF, into file, which it closes.
bool WriteJournal(std::FILE* file, const TJournal& journal) {
  bool written = true;
  for (int i = 0; i < journal.Count() && written; ++i) {
    const std::string line = journal.At(i) + "\r\n";
    written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
  }
  return std::fclose(file) == 0 && written;
}

TSaved SaveJournal(const TSession& session, const std::string& fileName, const TJournal& journal) {
  // Written over, an open archive would lose its members.
  if (session.Archives().Holding(fileName) != nullptr) return TSaved::Failed;
  std::FILE* file = OpenRegularFile(fileName, true);
  if (file == nullptr) return IsNotAFileError(errno) ? TSaved::NotAFile : TSaved::Failed;
  return WriteJournal(file, journal) ? TSaved::Ok : TSaved::Failed;
}

// How many numbered names beside the first are tried for a recording saved
// as the program is ended.
constexpr int recordingNameAttempts = 100;

}  // namespace

void ToggleRecording(TSession& session, const TCommandArgs& args) {
  if (!session.Recording()) {
    session.StartRecording(args.Arg1);
    return;
  }
  // Without a name the recording ends unsaved; a file that cannot be written
  // keeps it going (and its journal whole), so that the next REC can try again.
  const std::string& fileName = args.Arg1;
  // A save dialog ended by a signal gave no name: the journal stays, for the
  // program to save as it ends.
  if (fileName.empty() && TerminationRequested()) return;
  if (!fileName.empty()) {
    switch (SaveJournal(session, fileName, *session.Journal)) {
      case TSaved::Ok: break;
      case TSaved::NotAFile:
        session.Reporter().Report(
            TReportKind::Refusal,
            FormatText(txErrorInFile, {std::string(TextEntry(txNotARegularFile)), fileName}));
        return;
      case TSaved::Failed:
        session.Reporter().Report(TReportKind::Failure, FormatText(txCantCreateFile, {fileName}));
        return;
    }
  }
  if (!fileName.empty())
    session.Reporter().Report(TReportKind::Progress, FormatText(txRecordingSaved, {fileName}));
  session.StopRecording();
}

std::string SaveRecordingAsTheProgramEnds(TSession& session, std::string_view program) {
  if (!session.Recording()) return {};
  const std::string prefix = std::string(program) + ": ";
  std::string saved;
  if (!session.RecordingName.empty()) {
    if (SaveJournal(session, session.RecordingName, *session.Journal) == TSaved::Ok)
      saved = session.RecordingName;
  } else {
    // A new file beside whatever is there: never over one.
    for (int attempt = 0; saved.empty() && attempt <= recordingNameAttempts; ++attempt) {
      const std::string name = "./" + std::string(program) + "-recording" +
                               (attempt == 0 ? std::string() : "-" + std::to_string(attempt)) +
                               ".cmd";
      std::FILE* file = std::fopen(name.c_str(), "wbx");
      if (file == nullptr && errno == EEXIST) continue;
      if (file == nullptr) break;
      if (WriteJournal(file, *session.Journal))
        saved = name;
      else
        std::remove(name.c_str());
      break;
    }
  }
  session.StopRecording();
  return saved.empty() ? prefix + "the recording could not be saved"
                       : prefix + "the recording was saved to " + saved;
}
