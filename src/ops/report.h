// TReporter: the one channel every line the program reports goes through. Each
// line has a kind, and what becomes of it follows the kind, never a search of
// its text: pakdesk writes every line to the console window and shows a
// failure or a refusal in a box first (ShowsBox); pakrun writes every line to
// standard output, failures, refusals and warnings to standard error as well,
// and fails the run for any of them (FailsTheRun). The lines of the
// operations' failures come from one table (ops/outcome.h).
//
// The reporter also carries the progress of a long operation, which pakdesk
// shows in its progress window and pakrun leaves out.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string_view>

enum class TReportKind {
  Echo,      // a command as it is run: "Command>ADD a.txt"
  Progress,  // what is being done or has been done: "Adding file a.txt as a.txt"
  Skip,      // a member the operation passed by as asked: "E1M1.BSP was skipped"
  // Something went wrong or looks wrong, and the work goes on past it without
  // a box: "Error  : can't open file a.txt", "Unknown command", a second
  // write of one destination, a finding of VERIFY.
  Warning,
  // What was asked is refused, as given: "Error : no member matches *.WAD",
  // "Error : name begins with / (/etc/x)", "Error : a link stands in the way (OUT/A)".
  Refusal,
  // What was tried failed: "Error : write error (G.PAK)", "Error : can't create file OUT/A".
  Failure,
};

// The box rule: a refusal or a failure is shown in an error box before its
// console line; a warning never is.
constexpr bool ShowsBox(TReportKind kind) {
  return kind == TReportKind::Refusal || kind == TReportKind::Failure;
}

// The kind's name as the code spells it ("Refusal"); a failing test's
// assertion prints it through PrintTo.
std::string_view ReportKindName(TReportKind kind);
void PrintTo(TReportKind kind, std::ostream* out);

// Whether a line of the kind reports something that went wrong (pakrun's
// exit status 1).
constexpr bool FailsTheRun(TReportKind kind) {
  return kind == TReportKind::Warning || ShowsBox(kind);
}

class TReporter {
 public:
  virtual ~TReporter() = default;
  // One line, without its line end. Control characters in it are the
  // reporter's to escape.
  virtual void Report(TReportKind kind, std::string_view text) = 0;
  // Sends on at once whatever lines the reporter holds back, as it must
  // before the program waits for something (the next line of a script read
  // from a pipe, whose writer may be waiting for these lines).
  virtual void Flush() {}
  // A command has ended: pakdesk shows the boxes of the failures it held
  // back, one for each kind, with their count.
  virtual void EndCommand() {}

  // The progress window of a long operation, with this title.
  virtual void BeginProgress(std::string_view /*title*/) {}
  virtual void EndProgress() {}
  // The status line of the progress window.
  virtual void ProgressText(std::string_view /*text*/) {}
  // The bytes the current step will move; the bar starts again from empty.
  virtual void ProgressTotal(std::int64_t /*bytes*/) {}
  // The bytes the current step has moved so far.
  virtual void ProgressValue(std::int64_t /*bytes*/) {}
};
