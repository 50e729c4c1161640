// pakrun's reporter holds its standard output lines back and writes them in
// runs, but never out of order with standard error and never while held past
// a failure or a Flush.
#include "batch/batchreporter.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

TEST(BatchReporterTest, LinesAreHeldUntilAFailureAFlushOrTheEnd) {
  std::ostringstream out;
  std::ostringstream err;
  {
    TBatchReporter reporter(out, err);
    reporter.Report(TReportKind::Echo, "Command>EXTRACT *.* out");
    reporter.Report(TReportKind::Progress, "Extracting file A.TXT into out/A.TXT");
    EXPECT_EQ(out.str(), "");
    reporter.Flush();
    EXPECT_EQ(out.str(), "Command>EXTRACT *.* out\nExtracting file A.TXT into out/A.TXT\n");
    reporter.Report(TReportKind::Skip, "B.BIN was skipped");
    EXPECT_EQ(err.str(), "");
  }
  EXPECT_EQ(out.str(),
            "Command>EXTRACT *.* out\nExtracting file A.TXT into out/A.TXT\nB.BIN was skipped\n");
}

// Standard output and standard error on one terminal: an error's line on
// standard error comes before its console line, a warning's after, and every
// line held before either comes first.
TEST(BatchReporterTest, FailuresKeepTheOrderOfBothOutputs) {
  std::ostringstream both;
  TBatchReporter reporter(both, both);
  reporter.Report(TReportKind::Progress, "one");
  reporter.Report(TReportKind::Failure, "Error : write error (a.pak)");
  reporter.Report(TReportKind::Progress, "two");
  reporter.Report(TReportKind::Warning, "Unknown command");
  EXPECT_EQ(both.str(),
            "one\nError : write error (a.pak)\nError : write error (a.pak)\ntwo\n"
            "Unknown command\nUnknown command\n");
  EXPECT_EQ(reporter.FailureCount(), 2);
}

TEST(BatchReporterTest, HeldLinesAreWrittenInRunsOf64KiB) {
  std::ostringstream out;
  std::ostringstream err;
  TBatchReporter reporter(out, err);
  const std::string line(99, 'x');  // 100 bytes with its line end
  int reported = 0;
  while (out.str().empty() && reported < 1000) {
    reporter.Report(TReportKind::Progress, line);
    ++reported;
  }
  EXPECT_EQ(reported, 656) << "the first run is written once it holds 64 KiB";
  EXPECT_EQ(out.str().size(), 65600U);
}

}  // namespace
