// The one table from an outcome to its line. A step of an operation that
// fails or is refused reports a TOutcome (the engine's TPakError, or a fault of
// the operation's own file work), naming in TSubjects the things it worked on;
// the outcome's row says the kind of the line, its text, and which of those
// things the line names: a failed write blames what was written, a failed
// read what was read, an archive grown too large the archive. The box rule
// follows the kind (ShowsBox, ops/report.h).
//
// To add an outcome: an enumerator of TFault (or of TPakError, pak/pakerror.h)
// and its row in outcome.cpp. A row may lead with the system's cause (the
// errno in TOutcome::Cause) in place of an engine text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ops/report.h"
#include "pak/pakerror.h"

enum class TFault : std::uint8_t {
  Engine,         // the engine's outcome (TOutcome::Error) says what
  NotCreated,     // a file to write could not be made: "Error : can't create file OUT/A"
  NotOpened,      // a file to add could not be opened: "Error  : can't open file a.txt"
  NoSuchFile,     // the file to open is not there: "Error : No such file or directory (x.pak)"
  LinkInTheWay,   // a link stands where a member's folder or file would go
  OpenArchive,    // a file to add is the file of an open archive
  NoMatch,        // no member matches the name or pattern given
  TwoAnswer,      // two entries answer to the name given ("a\\b" and "a/b"): which is meant?
  NothingToUndo,  // UNDO with no edit of the archive to take back
  NothingToRedo,  // REDO with no edit that UNDO took back
  NamePassedBy,   // a file of a folder whose name breaks a rule (TOutcome::Error): passed by
};

// What a step was working on, each as its line would show it.
struct TSubjects {
  std::string_view Archive = {};  // the archive's file
  std::string_view Read = {};     // what was being read: a member, a file to add
  std::string_view Written = {};  // what was being written: a destination, the archive
  std::string_view Name = {};     // a member name or pattern as given
};

struct TOutcome {
  TOutcome(TPakError error) : Error(error) {}  // NOLINT: an engine outcome is one
  TOutcome(TPakError error, int cause) : Error(error), Cause(cause) {}
  TOutcome(TFault fault, int cause = 0) : Fault(fault), Cause(cause) {}  // NOLINT: so is a fault
  TOutcome(TFault fault, TPakError error) : Fault(fault), Error(error) {}

  bool Ok() const { return Fault == TFault::Engine && Error == pakOk; }

  TFault Fault = TFault::Engine;
  TPakError Error = pakOk;  // for Engine and NamePassedBy
  int Cause = 0;            // the errno the system gave for it; 0 for none
};

// The kind and text of an outcome's line; no line (Progress, empty) for pakOk.
struct TOutcomeLine {
  TReportKind Kind = TReportKind::Progress;
  std::string Text;
};
TOutcomeLine OutcomeLine(const TOutcome& outcome, const TSubjects& subjects);

// Reports the outcome's line, if it has one; whether it had.
bool ReportOutcome(TReporter& reporter, const TOutcome& outcome, const TSubjects& subjects);
