#include "app/batchrun.h"

#include <cstring>
#include <iostream>
#include <memory>

#include "app/batchoutput.h"
#include "app/pakapp.h"
#include "command/interpreter.h"
#include "command/session.h"
#include "framework/headless.h"
#include "framework/screen.h"
#include "framework/terminalview.h"
#include "ops/messages.h"
#include "pak/pakfile.h"
#include "ui/pakwindow.h"

namespace {

bool QuitPosted() {
  return TProgram::Pending.What == evCommand && TProgram::Pending.Message.Command == cmQuit;
}

// For the length of a run: the standard text stream leads to the output, error
// boxes to its error lines, and the session asks no dialogs.
class TBatchSession {
 public:
  explicit TBatchSession(TBatchOutput& output) : previous_(std::cout.rdbuf(&output)) {
    SetErrorBoxHandler([&output](std::string_view text) { output.ErrorBox(text); });
    Session().Batch = true;
    TScreen::Install(std::make_unique<THeadlessScreen>());
  }
  ~TBatchSession() {
    TScreen::Uninstall();
    Session().Batch = false;
    SetErrorBoxHandler({});
    std::cout.rdbuf(previous_);
  }
  TBatchSession(const TBatchSession&) = delete;
  TBatchSession& operator=(const TBatchSession&) = delete;

 private:
  std::streambuf* previous_;
};

}  // namespace

int RunBatch(const std::vector<std::string>& commands, std::ostream& out, std::ostream& err) {
  // Bound to where out writes now, since out may be the standard text stream
  // that the session is about to lead into output.
  std::ostream target(out.rdbuf());
  TBatchOutput output(target, err);
  {
    TBatchSession session(output);
    TPakApp app({});
    // The console took the standard text stream for its hidden window (the
    // start-up lines stay there); from here on it leads to the output.
    ReleaseDevice(std::cout);
    for (const std::string& command : commands) {
      if (TScreen::TerminationRequested() || QuitPosted()) break;
      ExecuteCommand(command);
    }
    if (Session().Journal) WriteMsgLn(TextEntry(txRecordingNotSaved));
    TProgram::Pending = TEvent{};  // a QUIT's cmQuit has done its job here
  }
  output.Finish();
  // Lines that never reached standard output (a full disk) fail the run too.
  return output.FailureCount() == 0 && target.good() ? 0 : 1;
}

int ListArchive(const std::string& fileName, std::ostream& out, std::ostream& err) {
  const auto fail = [&](std::string_view reason) {
    err << EscapeForTerminal(FormatMsg(TextEntry(txErrorInFile), {std::string(reason), fileName})) << '\n';
    return 1;
  };
  auto stream = std::make_unique<TDosStream>(fileName, stOpenRead);
  if (stream->Status != stOk) return fail(std::strerror(stream->ErrorInfo));
  const std::unique_ptr<TPakFile> pak = TPakFile::Init(std::move(stream));
  if (!pak) return fail(MsgTable(9 + PakError));
  const TPakIndex& index = pak->Index();
  for (int i = 0; i < index.Count(); ++i) out << EscapeForTerminal(PakListLine(index.At(i))) << '\n';
  out.flush();
  return out.good() ? 0 : 1;
}
