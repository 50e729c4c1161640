#include <cerrno>
#include <cstdio>

#include "command/actions.h"
#include "command/session.h"
#include "framework/filedialog.h"
#include "framework/menu.h"
#include "framework/program.h"
#include "ops/messages.h"
#include "runtime/stream.h"
#include "ui/pakcommands.h"
#include "ui/pakwindow.h"

namespace {

constexpr std::uint8_t fileHistoryId = 0;
constexpr int initialJournalRoom = 5;
constexpr std::string_view checkMark = "√";
constexpr std::string_view noCheckMark = " ";

void StartRecording() {
  ScriptRecording = true;
  auto journal = std::make_unique<TJournal>();
  journal->Reserve(initialJournalRoom);
  Session().Journal = std::move(journal);
  ToggleMenuCheck(cmRecordScript);
}

void StopRecording() {
  ScriptRecording = false;
  ToggleMenuCheck(cmRecordScript);
  Session().Journal.reset();
}

// Writes the journal's lines, each ended by CR LF, and says what went wrong:
// nothing, something other than a regular file at the name (a pipe would
// wait for a reader for ever), or a file that could not be created or written.
enum class TSaved { Ok, NotAFile, Failed };

TSaved SaveJournal(const std::string& fileName, const TJournal& journal) {
  // Written over, an open archive would lose its members.
  if (WindowHolding(fileName) != nullptr) return TSaved::Failed;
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

void ToggleRecording(const std::string& name) {
  TPakSession& session = Session();
  if (!session.Journal) {
    StartRecording();
    return;
  }
  std::string fileName = name;
  if (fileName.empty()) {
    auto* dialog = new TFileDialog(TextEntry(txCmdWildcard), TextEntry(txSaveCmdTitle),
                                   TextEntry(txSaveCmdLabel), fdOKButton, fileHistoryId);
    TFileNameRec record;
    const bool cancelled = TProgram::Application->ExecuteDialog(dialog, &record) == cmCancel;
    fileName = cancelled ? std::string() : record.Get();
  }
  // Without a name the recording ends unsaved; a file that cannot be written
  // keeps it going (and its journal whole), so that the next REC can try again.
  if (!fileName.empty()) {
    switch (SaveJournal(fileName, *session.Journal)) {
      case TSaved::Ok:
        break;
      case TSaved::NotAFile:
        WriteMsgLn(FormatMsg(TextEntry(txErrorInFile), {std::string(TextEntry(txNotARegularFile)), fileName}));
        return;
      case TSaved::Failed:
        WriteMsgLn(FormatMsg(TextEntry(txCantCreateFile), {fileName}));
        return;
    }
  }
  StopRecording();
}

void ToggleMenuCheck(std::uint16_t command) {
  if (TProgram::MenuBar == nullptr) return;
  TMenuItem* item = FindMenuItem(TProgram::MenuBar->Menu, command);
  if (item == nullptr) return;
  item->Param = item->Param == checkMark ? std::string(noCheckMark) : std::string(checkMark);
}
