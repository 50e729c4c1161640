// A reporter for the benchmarks: the operations' lines are counted by kind,
// not shown, so that a run measures the work and not a terminal.
#pragma once

#include "ops/report.h"

class TCountingReporter : public TReporter {
 public:
  void Report(TReportKind kind, std::string_view) override {
    if (FailsTheRun(kind)) ++Failures;
  }
  int Failures = 0;
};
