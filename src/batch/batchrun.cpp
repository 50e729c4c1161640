#include "batch/batchrun.h"

#include "batch/batchprompter.h"
#include "batch/batchreporter.h"
#include "command/actions.h"
#include "command/interpreter.h"
#include "command/session.h"
#include "ops/messages.h"
#include "runtime/stream.h"
#include "runtime/termination.h"

int RunBatch(const std::vector<std::string>& commands, bool existingOnly, std::ostream& out,
             std::ostream& err) {
  TBatchReporter reporter(out, err);
  TBatchPrompter prompter(reporter);
  std::string recordingNote;
  {
    TSession session(reporter, prompter);
    session.ScriptsMayBePipes = true;
    session.OpenExistingOnly = existingOnly;
    for (const std::string& command : commands) {
      if (TerminationRequested() || session.QuitRequested) break;
      ExecuteCommand(session, command);
    }
    // Ended by a signal, the run saves what was being recorded; a run that
    // ended by itself was told to save it (REC and a name) and did not.
    if (TerminationRequested())
      recordingNote = SaveRecordingAsTheProgramEnds(session, "pakrun");
    else if (session.Recording())
      reporter.Report(TReportKind::Failure, TextEntry(txRecordingNotSaved));
    // Leaving the session closes every archive, each with its line.
  }
  reporter.Flush();
  if (!recordingNote.empty()) err << EscapeForTerminal(recordingNote) << '\n' << std::flush;
  // Lines that never reached standard output (a full disk) fail the run too.
  return reporter.FailureCount() == 0 && out.good() ? 0 : 1;
}

std::string RefusedScript(const std::vector<std::string>& scripts) {
  for (const std::string& name : scripts) {
    std::FILE* file = OpenRegularFile(name, false);
    if (file == nullptr) continue;
    const TScriptContent content = ScriptFileContent(file);
    std::fclose(file);
    if (content == TScriptContent::PakArchive)
      return FormatText(txListListsIt, {FormatText(txPakNotAScript, {name}), QuoteArgument(name)});
    if (content == TScriptContent::Binary) return FormatText(txBinaryNotAScript, {name});
  }
  return {};
}
