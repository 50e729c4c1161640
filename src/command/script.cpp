#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "command/actions.h"
#include "command/interpreter.h"
#include "command/session.h"
#include "framework/filedialog.h"
#include "framework/program.h"
#include "framework/screen.h"
#include "ops/messages.h"
#include "runtime/stream.h"

namespace {

constexpr std::uint8_t fileHistoryId = 0;
constexpr std::size_t maxScriptLine = 255;
// A script that runs itself, directly or through others, stops here.
constexpr int maxScriptDepth = 16;
int scriptDepth = 0;
// The files of the scripts running now, outermost first: a script that ran
// itself (three lines of RUNSCRIPT three.cmd) would run 3^16 copies of itself
// before the depth limit stopped it.
using TFileId = std::pair<dev_t, ino_t>;
std::vector<TFileId> runningScripts;
// Editors that save UTF-8 may begin a file with this mark; it is no part of
// the first command.
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

struct TFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFilePtr = std::unique_ptr<std::FILE, TFileCloser>;

// Reads the next line without its line end (LF or CR LF), keeping at most
// maxScriptLine characters of it; the first line of the file (atFileStart)
// without a byte-order mark before it. False at the end of the file or on a
// read error (errorNumber is then set).
bool ReadScriptLine(std::FILE* file, std::string& line, int& errorNumber, bool atFileStart) {
  line.clear();
  int c = std::fgetc(file);
  if (c == EOF) {
    errorNumber = std::ferror(file) ? errno : 0;
    return false;
  }
  bool endedByLineFeed = false;
  for (; c != EOF; c = std::fgetc(file)) {
    if (c == '\n') {
      endedByLineFeed = true;
      break;
    }
    if (line.size() < maxScriptLine + 1) line += static_cast<char>(c);
    // Dropped as soon as it is whole, the mark never counts towards the length.
    if (atFileStart && line.size() == byteOrderMark.size()) {
      if (line == byteOrderMark) line.clear();
      atFileStart = false;
    }
  }
  if (!endedByLineFeed && std::ferror(file)) errorNumber = errno;
  // A CR that ends the line is part of its line end, not of the command, also
  // on a last line whose LF is missing.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > maxScriptLine) line.resize(maxScriptLine);
  return true;
}

void WriteIOError(int errorNumber) { WriteMsgLn(FormatMsg(TextEntry(txIOError), {errorNumber})); }

bool IsComment(const std::string& line) { return line[0] == '#' || line[0] == ';'; }

}  // namespace

void RunScript(const std::string& name) {
  if (scriptDepth >= maxScriptDepth) {
    WriteMsgLn(FormatMsg(TextEntry(txScriptTooDeep), {maxScriptDepth}));
    return;
  }
  std::string fileName = name;
  if (fileName.empty()) {
    auto* dialog = new TFileDialog(TextEntry(txCmdWildcard), TextEntry(txOpenCmdTitle),
                                   TextEntry(txOpenCmdLabel), fdOKButton, fileHistoryId);
    TFileNameRec record;
    if (TProgram::Application->ExecuteDialog(dialog, &record) == cmCancel) return;
    fileName = record.Get();
  }

  errno = 0;
  // On a screen a pipe or a device would freeze the program as it waits for
  // its next line; a batch run may read a script from a pipe, as a pipeline
  // hands it one, and a signal still ends that run.
  TFilePtr file(Session().Batch ? std::fopen(fileName.c_str(), "rb") : OpenRegularFile(fileName, false));
  if (!file) {
    if (IsNotAFileError(errno))
      WriteMsgLn(FormatMsg(TextEntry(txErrorInFile), {std::string(TextEntry(txNotARegularFile)), fileName}));
    else
      WriteIOError(errno);
    return;
  }
  struct stat info {};
  const TFileId id = ::fstat(fileno(file.get()), &info) == 0 ? TFileId{info.st_dev, info.st_ino} : TFileId{};
  if (std::find(runningScripts.begin(), runningScripts.end(), id) != runningScripts.end()) {
    WriteMsgLn(FormatMsg(TextEntry(txErrorInFile), {std::string(TextEntry(txScriptRunning)), fileName}));
    return;
  }
  // A recording gets the commands the script runs (each journals itself, with
  // the answers of any dialog), not the RUNSCRIPT line as well: playing both
  // back would run every one of them twice.

  ++scriptDepth;
  runningScripts.push_back(id);
  std::string line;
  int errorNumber = 0;
  // A request to end the program (SIGTERM, SIGHUP) stops the playback too. A
  // line whose read failed (or was interrupted by that request) may be cut
  // short, so it is not run.
  bool atFileStart = true;
  while (!TScreen::TerminationRequested() &&
         ReadScriptLine(file.get(), line, errorNumber, atFileStart)) {
    atFileStart = false;
    if (errorNumber != 0 || TScreen::TerminationRequested()) break;
    if (!line.empty() && !IsComment(line)) ExecuteCommand(line);
  }
  runningScripts.pop_back();
  --scriptDepth;
  if (errorNumber != 0 && !TScreen::TerminationRequested()) WriteIOError(errorNumber);
}
