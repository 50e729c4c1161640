// TBatchReporter: pakrun's reporter. Every line goes to standard output (LF
// line ends); an error or a warning also goes to standard error and fails the
// run. Control characters are shown escaped, never sent raw to a terminal.
// Progress is not shown.
#pragma once

#include <ostream>
#include <string_view>

#include "ops/report.h"

class TBatchReporter : public TReporter {
 public:
  TBatchReporter(std::ostream& out, std::ostream& err);
  void Report(TReportKind kind, std::string_view text) override;
  // How many lines reported a failure.
  int FailureCount() const { return failures_; }

 private:
  std::ostream& out_;
  std::ostream& err_;
  int failures_ = 0;
};
