#include "batch/batchreporter.h"

#include <string>

#include "ops/messages.h"

namespace {

// Held lines are written once they fill this much.
constexpr std::size_t heldLimit = 64 * 1024;

}  // namespace

TBatchReporter::TBatchReporter(std::ostream& out, std::ostream& err) : out_(out), err_(err) {
  held_.reserve(heldLimit + 512);
}

TBatchReporter::~TBatchReporter() { Flush(); }

void TBatchReporter::Report(TReportKind kind, std::string_view text) {
  // The console line, then escaped for a terminal of the host as well.
  const std::string line = TerminalConsoleLine(text);
  // An error reaches standard error first, as pakdesk shows its box before the
  // console line; a warning, which has no box, after its line.
  if (FailsTheRun(kind)) Flush();
  if (ShowsBox(kind)) err_ << line << '\n' << std::flush;
  held_ += line;
  held_ += '\n';
  if (kind == TReportKind::Warning) {
    Flush();
    err_ << line << '\n' << std::flush;
  }
  if (FailsTheRun(kind)) {
    ++failures_;
    Flush();
  } else if (held_.size() >= heldLimit) {
    Flush();
  }
}

void TBatchReporter::Flush() {
  if (!held_.empty()) out_.write(held_.data(), static_cast<std::streamsize>(held_.size()));
  held_.clear();
  out_.flush();
}
