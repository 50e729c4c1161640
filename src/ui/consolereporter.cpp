#include "ui/consolereporter.h"

#include <iostream>
#include <string>

#include "framework/msgbox.h"
#include "ops/messages.h"
#include "runtime/termination.h"
#include "ui/progressdialog.h"

namespace {

constexpr std::string_view lineEnd = "\r\n";

}  // namespace

void TConsoleReporter::Report(TReportKind kind, std::string_view text) {
  std::string line = ConsoleLine(text);
  if (ShowsBox(kind)) MessageBox(line, mfError | mfOKButton);
  // In one write: the console window redraws itself after each.
  line += lineEnd;
  std::cout << line;
  std::cout.flush();
}

void TConsoleReporter::BeginProgress(std::string_view title) { OpenProgress(title); }

void TConsoleReporter::EndProgress() { CloseProgress(); }

// The work reports its progress often, between its steps and within a large
// member's copy: the moments to see whether the user asked it to stop.
void TConsoleReporter::ProgressText(std::string_view text) {
  if (!StopRequested()) SetProgressText(std::string(text));
  PollProgressCancel();
}

void TConsoleReporter::ProgressTotal(std::int64_t bytes) {
  SetProgressTotal(bytes);
  PollProgressCancel();
}

void TConsoleReporter::ProgressValue(std::int64_t bytes) {
  SetProgressValue(bytes);
  PollProgressCancel();
}
