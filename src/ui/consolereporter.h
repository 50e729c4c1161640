// TConsoleReporter: pakdesk's reporter. Every line goes to the standard text
// output, which the console window shows; an error is shown in an error box
// first, and the line reaches the console once the box is closed. Progress is
// shown in the progress window.
#pragma once

#include <string_view>

#include "ops/report.h"

class TConsoleReporter : public TReporter {
 public:
  void Report(TReportKind kind, std::string_view text) override;
  void BeginProgress(std::string_view title) override;
  void EndProgress() override;
  void ProgressText(std::string_view text) override;
  void ProgressTotal(std::int64_t bytes) override;
  void ProgressValue(std::int64_t bytes) override;
};
