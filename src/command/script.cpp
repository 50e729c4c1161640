#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>
#include <sys/stat.h>

#include "command/actions.h"
#include "command/interpreter.h"
#include "ops/messages.h"
#include "pak/pakformat.h"
#include "runtime/stream.h"
#include "runtime/termination.h"

namespace {

constexpr std::size_t maxScriptLine = maxCommandLength;
// A script that runs itself, directly or through others, stops here.
constexpr int maxScriptDepth = 16;
// Scripts that run others each a few times fan out: 16 of three lines each
// would run 3^15 scripts. One playback runs at most this many.
constexpr int maxScriptsRun = 10000;
// Editors that save UTF-8 may begin a file with this mark; it is no part of
// the first command.
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

struct TFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFilePtr = std::unique_ptr<std::FILE, TFileCloser>;

// Reads the next line without its line end (LF or CR LF), keeping at most
// maxScriptLine + 1 characters of it, so that a longer one is told by its
// length; the first line of the file (atFileStart) without a byte-order mark
// before it. False at the end of the file or on a read error (errorNumber is
// then set).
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
  return true;
}

void ReportIOError(TSession& session, int errorNumber) {
  session.Reporter().Report(TReportKind::Failure, FormatText(txIOError, {errorNumber}));
}

// "Error : <why> (<script>)"
void ReportNotRun(TSession& session, TTextId why, const std::string& fileName) {
  session.Reporter().Report(TReportKind::Refusal,
                            FormatText(txErrorInFile, {std::string(TextEntry(why)), fileName}));
}

bool IsComment(const std::string& line) { return line[0] == '#' || line[0] == ';'; }

// A text with a NUL is no script, as are the first bytes of a PAK archive.
TScriptContent ContentOfLine(std::string_view line, bool first) {
  if (first && line.starts_with(std::string_view(pakMagic.data(), pakMagic.size())))
    return TScriptContent::PakArchive;
  if (line.find('\0') != std::string_view::npos) return TScriptContent::Binary;
  return TScriptContent::Script;
}

void ReportNotAScript(TSession& session, TScriptContent content, const std::string& fileName) {
  session.Reporter().Report(
      TReportKind::Refusal,
      content == TScriptContent::PakArchive
          ? FormatText(txOpenOpensIt,
                       {FormatText(txPakNotAScript, {fileName}), QuoteArgument(fileName)})
          : FormatText(txErrorText, {FormatText(txBinaryNotAScript, {fileName})}));
}

}  // namespace

TScriptContent ScriptFileContent(std::FILE* file) {
  std::array<char, 65536> block;
  TScriptContent content = TScriptContent::Script;
  bool first = true;
  std::size_t read = 0;
  while (content == TScriptContent::Script &&
         (read = std::fread(block.data(), 1, block.size(), file)) > 0) {
    content = ContentOfLine(std::string_view(block.data(), read), first);
    first = false;
  }
  std::rewind(file);
  return content;
}

bool ScriptDepthLeft(TSession& session) {
  if (session.ScriptDepth < maxScriptDepth) return true;
  session.Reporter().Report(TReportKind::Refusal, FormatText(txScriptTooDeep, {maxScriptDepth}));
  return false;
}

void RunScript(TSession& session, const TCommandArgs& args) {
  const std::string& fileName = args.Arg1;
  if (session.ScriptDepth == 0) {
    session.ScriptsRun = 0;
    session.PlaybackStopped = false;
  }
  if (session.PlaybackStopped) return;
  if (++session.ScriptsRun > maxScriptsRun) {
    session.Reporter().Report(TReportKind::Refusal,
                              FormatText(txTooManyScripts, {maxScriptsRun, fileName}));
    session.PlaybackStopped = true;
    return;
  }
  errno = 0;
  // On a screen a pipe or a device would freeze the program as it waits for
  // its next line; a batch run may read a script from a pipe, as a pipeline
  // hands it one, and a signal still ends that run.
  TFilePtr file(session.ScriptsMayBePipes ? std::fopen(fileName.c_str(), "rb")
                                          : OpenRegularFile(fileName, false));
  if (!file) {
    // A signal that ends the program while it waits to open a pipe is no
    // failure of the script: the run ends by that signal.
    if (errno == EINTR && TerminationRequested()) return;
    if (IsNotAFileError(errno))
      ReportNotRun(session, txNotARegularFile, fileName);
    else
      ReportIOError(session, errno);
    return;
  }
  // A script that ran itself (three lines of RUNSCRIPT three.cmd) would run
  // 3^16 copies of itself before the depth limit stopped it.
  struct stat info {};
  const TSession::TFileId id = ::fstat(fileno(file.get()), &info) == 0
                                   ? TSession::TFileId{info.st_dev, info.st_ino}
                                   : TSession::TFileId{};
  std::vector<TSession::TFileId>& running = session.RunningScripts;
  if (std::find(running.begin(), running.end(), id) != running.end()) {
    ReportNotRun(session, txScriptRunning, fileName);
    return;
  }

  // Reading a pipe or a terminal may wait for its writer, who may wait for
  // the lines of the commands before.
  const bool mayWait = !S_ISREG(info.st_mode);
  // A regular file is looked through before its first line runs: the lines of
  // an archive named by mistake could read as commands. What a pipe brings is
  // looked at line by line.
  if (!mayWait) {
    if (const TScriptContent content = ScriptFileContent(file.get());
        content != TScriptContent::Script) {
      ReportNotAScript(session, content, fileName);
      return;
    }
  }
  ++session.ScriptDepth;
  running.push_back(id);
  std::string line;
  int errorNumber = 0;
  // A request to end the program (SIGTERM, SIGHUP) stops the playback too. A
  // line whose read failed (or was interrupted by that request) may be cut
  // short, so it is not run.
  bool atFileStart = true;
  int lineNumber = 0;
  for (;;) {
    if (mayWait) session.Reporter().Flush();
    if (TerminationRequested() || session.PlaybackStopped ||
        !ReadScriptLine(file.get(), line, errorNumber, atFileStart))
      break;
    ++lineNumber;
    if (errorNumber != 0 || TerminationRequested()) break;
    if (const TScriptContent content = ContentOfLine(line, atFileStart);
        content != TScriptContent::Script) {
      ReportNotAScript(session, content, fileName);
      break;
    }
    atFileStart = false;
    if (line.size() > maxScriptLine) {
      // Cut, its end would run as another command or name another file.
      session.Reporter().Report(
          TReportKind::Refusal,
          FormatText(txScriptLineTooLong, {lineNumber, fileName, static_cast<int>(maxScriptLine)}));
      continue;
    }
    if (!line.empty() && !IsComment(line)) ExecuteCommand(session, line);
    // The operation a line ran was stopped by the user: so is the script.
    if (StopRequested()) break;
  }
  running.pop_back();
  --session.ScriptDepth;
  if (errorNumber != 0 && !TerminationRequested()) ReportIOError(session, errorNumber);
}
