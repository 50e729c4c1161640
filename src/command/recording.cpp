#include <cerrno>
#include <cstdio>

#include "command/actions.h"
#include "ops/messages.h"
#include "runtime/stream.h"

namespace {

// What became of a save: written, refused because something other than a
// regular file stands at the name (a pipe would wait for a reader for ever),
// or a file that could not be created or written.
enum class TSaved { Ok, NotAFile, Failed };

// Writes the journal's lines, each ended by CR LF.
TSaved SaveJournal(const TSession& session, const std::string& fileName, const TJournal& journal) {
  // Written over, an open archive would lose its members.
  if (session.Archives().Holding(fileName) != nullptr) return TSaved::Failed;
  std::FILE* file = OpenRegularFile(fileName, true);
  if (file == nullptr) return IsNotAFileError(errno) ? TSaved::NotAFile : TSaved::Failed;
  bool written = true;
  for (int i = 0; i < journal.Count() && written; ++i) {
    const std::string line = journal.At(i) + "\r\n";
    written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
  }
  return std::fclose(file) == 0 && written ? TSaved::Ok : TSaved::Failed;
}

}  // namespace

void ToggleRecording(TSession& session, const TCommandArgs& args) {
  if (!session.Recording()) {
    session.StartRecording();
    return;
  }
  // Without a name the recording ends unsaved; a file that cannot be written
  // keeps it going (and its journal whole), so that the next REC can try again.
  const std::string& fileName = args.Arg1;
  if (!fileName.empty()) {
    switch (SaveJournal(session, fileName, *session.Journal)) {
      case TSaved::Ok:
        break;
      case TSaved::NotAFile:
        session.Reporter().Report(
            TReportKind::Error,
            FormatText(txErrorInFile, {std::string(TextEntry(txNotARegularFile)), fileName}));
        return;
      case TSaved::Failed:
        session.Reporter().Report(TReportKind::Error, FormatText(txCantCreateFile, {fileName}));
        return;
    }
  }
  session.StopRecording();
}
