// TReporter: the one channel every line the program reports goes through. Each
// line has a kind, and what becomes of it follows the kind, never a search of
// its text: pakdesk writes every line to the console window and shows an error
// in a box first; pakrun writes every line to standard output, errors and
// warnings to standard error as well, and fails the run for either.
//
// The reporter also carries the progress of a long operation, which pakdesk
// shows in its progress window and pakrun leaves out.
#pragma once

#include <cstdint>
#include <string_view>

enum class TReportKind {
  Echo,      // a command as it is run: "Command>ADD a.txt"
  Progress,  // what is being done or has been done: "Adding file a.txt as a.txt"
  Skip,      // a member the operation passed by: "E1M1.BSP was skipped"
  Warning,   // a failure that needs no box: "Error  : can't open file a.txt", "Unknown command"
  Error,     // a failure shown in an error box: "Error : write error (G.PAK)"
};

// Whether a line of the kind reports a failure (pakrun's exit status 1).
constexpr bool IsFailure(TReportKind kind) {
  return kind == TReportKind::Warning || kind == TReportKind::Error;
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
