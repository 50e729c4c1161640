// TBatchReporter: pakrun's reporter. Every line goes to standard output (LF
// line ends); an error or a warning also goes to standard error and fails the
// run. Control characters are shown escaped, never sent raw to a terminal.
// Progress is not shown.
//
// Lines for standard output are held back and written in runs of 64 KiB, so
// that an extraction of many small members costs no write per member. What is
// held goes out before a failure's line, after it, at Flush and when the
// reporter goes, so that standard output and standard error keep their order
// on a shared terminal and nothing is held while the program waits.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "ops/report.h"

class TBatchReporter : public TReporter {
 public:
  TBatchReporter(std::ostream& out, std::ostream& err);
  ~TBatchReporter() override;
  TBatchReporter(const TBatchReporter&) = delete;
  TBatchReporter& operator=(const TBatchReporter&) = delete;
  void Report(TReportKind kind, std::string_view text) override;
  void Flush() override;
  // How many lines reported a failure.
  int FailureCount() const { return failures_; }

 private:
  std::ostream& out_;
  std::ostream& err_;
  std::string held_;  // lines for standard output not yet written
  int failures_ = 0;
};
