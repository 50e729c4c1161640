#include "batch/batchrun.h"

#include <cstring>
#include <memory>

#include "batch/batchprompter.h"
#include "batch/batchreporter.h"
#include "command/actions.h"
#include "command/interpreter.h"
#include "command/session.h"
#include "ops/listing.h"
#include "ops/messages.h"
#include "pak/pakfile.h"
#include "runtime/termination.h"

int RunBatch(const std::vector<std::string>& commands, std::ostream& out, std::ostream& err) {
  TBatchReporter reporter(out, err);
  TBatchPrompter prompter(reporter);
  std::string recordingNote;
  {
    TSession session(reporter, prompter);
    session.ScriptsMayBePipes = true;
    for (const std::string& command : commands) {
      if (TerminationRequested() || session.QuitRequested) break;
      ExecuteCommand(session, command);
    }
    // Ended by a signal, the run saves what was being recorded; a run that
    // ended by itself was told to save it (REC and a name) and did not.
    if (TerminationRequested())
      recordingNote = SaveRecordingAsTheProgramEnds(session, "pakrun");
    else if (session.Recording())
      reporter.Report(TReportKind::Error, TextEntry(txRecordingNotSaved));
    // Leaving the session closes every archive, each with its line.
  }
  reporter.Flush();
  if (!recordingNote.empty()) err << EscapeForTerminal(recordingNote) << '\n' << std::flush;
  // Lines that never reached standard output (a full disk) fail the run too.
  return reporter.FailureCount() == 0 && out.good() ? 0 : 1;
}

int ListArchive(const std::string& fileName, std::ostream& out, std::ostream& err) {
  const auto fail = [&](std::string_view reason) {
    err << EscapeForTerminal(FormatText(txErrorInFile, {std::string(reason), fileName})) << '\n';
    return 1;
  };
  auto stream = std::make_unique<TDosStream>(fileName, stOpenRead);
  if (stream->Status != stOk) return fail(std::strerror(stream->ErrorInfo));
  std::uint16_t error = pakOk;
  const std::unique_ptr<TPakFile> pak = TPakFile::Init(std::move(stream), &error);
  if (!pak) return fail(ErrorCodeText(error));
  WriteListing(pak->Index(), out);
  out.flush();
  return out.good() ? 0 : 1;
}
