// TConsoleReporter: pakdesk's reporter. Every line goes to the standard text
// output, which the console window shows; an error is shown in an error box
// first, and the line reaches the console once the box is closed. Progress is
// shown in the progress window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ops/report.h"

// From the first line that shows a box, the lines of a command are held until
// it ends (EndCommand): then one box for each kind of them, the first such line
// with the count of the others, and every line on the console in order. A
// disk that fills during a long ADD once gave 64 boxes in a row.
class TConsoleReporter : public TReporter {
 public:
  void Report(TReportKind kind, std::string_view text) override;
  void EndCommand() override;
  void BeginProgress(std::string_view title) override;
  void EndProgress() override;
  void ProgressText(std::string_view text) override;
  void ProgressTotal(std::int64_t bytes) override;
  void ProgressValue(std::int64_t bytes) override;

 private:
  struct TBox {
    TReportKind Kind;
    std::string First;
    int Others = 0;
  };
  std::vector<TBox> boxes_;
  std::string held_;  // the console lines from the first box's on
};
