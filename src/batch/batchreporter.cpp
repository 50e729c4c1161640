#include "batch/batchreporter.h"

#include <string>

#include "ops/messages.h"

TBatchReporter::TBatchReporter(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

void TBatchReporter::Report(TReportKind kind, std::string_view text) {
  // The console line, then escaped for a terminal of the host as well.
  const std::string line = EscapeForTerminal(ConsoleLine(text));
  // An error reaches standard error first, as pakdesk shows its box before the
  // console line; a warning, which has no box, after its line.
  if (kind == TReportKind::Error) err_ << line << '\n' << std::flush;
  out_ << line << '\n' << std::flush;
  if (kind == TReportKind::Warning) err_ << line << '\n' << std::flush;
  if (IsFailure(kind)) ++failures_;
}
