#include <string>

#include "command/actions.h"
#include "command/interpreter.h"
#include "command/session.h"
#include "framework/program.h"
#include "ops/addfile.h"
#include "ops/extract.h"
#include "ops/messages.h"
#include "pak/membername.h"
#include "ui/adddialog.h"
#include "ui/extractdialog.h"

namespace {

constexpr std::string_view defaultWildcard = "*.*";
constexpr std::string_view defaultDirectory = "./";

// The current archive window; without one the command is refused with a line
// (menus cannot reach it then, but a typed or scripted command can).
TPakWindow* ArchiveWindow() {
  TPakWindow* window = Session().PakWindow;
  if (window == nullptr) WriteMsgLn(TextEntry(txNoPakOpen));
  return window;
}

}  // namespace

void DoAdd(const std::string& dosName, const std::string& pakName) {
  TPakWindow* window = ArchiveWindow();
  if (window == nullptr) return;
  TTransferRecord record(dosName, pakName);
  std::string dos = dosName;
  std::string pak = pakName;
  if (dos.empty()) {
    if (TProgram::Application->ExecuteDialog(new TAddDialog, &record) == cmCancel) return;
    dos = record.First();
    pak = record.Second();
  }
  // By default the member is named after the DOS file, path included; the add
  // cleans it and refuses it as it would a typed name.
  if (pak.empty()) pak = CleanMemberName(dos).Name;
  JournalCommand(VerbTable[vbAdd], dos, pak);
  AddFile(dos, pak, *window);
}

void DoExtract(const std::string& wildcard, const std::string& directory) {
  TPakWindow* window = ArchiveWindow();
  if (window == nullptr) return;
  std::string pattern = wildcard;
  std::string target = directory;
  if (pattern.empty()) {
    TTransferRecord record(defaultWildcard, {});
    if (TProgram::Application->ExecuteDialog(new TExtractDialog, &record) == cmCancel) return;
    pattern = record.First();
    target = record.Second();
  }
  if (target.empty()) target = defaultDirectory;
  JournalCommand(VerbTable[vbExtract], pattern, target);
  ExtractFiles(pattern, target, *window);
}
