#include "ui/consolereporter.h"

#include <algorithm>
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
  if (ShowsBox(kind)) {
    const auto box = std::find_if(boxes_.begin(), boxes_.end(),
                                  [kind](const TBox& b) { return b.Kind == kind; });
    if (box == boxes_.end())
      boxes_.push_back({kind, line});
    else
      ++box->Others;
  }
  line += lineEnd;
  if (!boxes_.empty()) {
    held_ += line;
    return;
  }
  // In one write: the console window redraws itself after each.
  std::cout << line;
  std::cout.flush();
}

void TConsoleReporter::EndCommand() {
  if (boxes_.empty()) return;
  const std::vector<TBox> boxes = std::move(boxes_);
  boxes_.clear();
  for (const TBox& box : boxes)
    MessageBox(
        box.Others == 0 ? box.First : box.First + "\n" + FormatText(txMoreLikeIt, {box.Others}),
        mfError | mfOKButton);
  std::cout << held_;
  std::cout.flush();
  held_.clear();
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
