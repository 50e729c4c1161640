// The console reporter: every report is one console line, escaped and cut to
// fit its line end; an error is shown in a box first, by its kind alone.
#include "ui/consolereporter.h"

#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "ops/messages.h"

namespace {

using ConsoleReporterTest = AppTest;

// What the reporter hands to the standard text output; atBox gets what had
// been handed over when a box waited for input.
std::string Captured(TReportKind kind, const std::string& text, TRecordingScreen& screen,
                     std::string& atBox) {
  std::ostringstream out;
  std::streambuf* previous = std::cout.rdbuf(out.rdbuf());
  screen.OnDry = [&] { atBox = out.str(); };
  TConsoleReporter reporter;
  reporter.Report(kind, text);
  screen.OnDry = nullptr;
  std::cout.rdbuf(previous);
  return out.str();
}

TEST_F(ConsoleReporterTest, OnlyAnErrorIsShownInABoxAndItComesFirst) {
  Start();
  struct Case {
    TReportKind kind;
    std::string text;
    bool box;
  };
  const std::vector<Case> cases{
      {TReportKind::Warning, FormatText(txCantOpenFile, {std::string("X.TXT")}), false},
      {TReportKind::Failure, FormatText(txCantCreateFile, {std::string("OUT/X.TXT")}), true},
      {TReportKind::Failure, FormatText(txIOError, {2}), true},
      {TReportKind::Refusal, FormatText(txNoMemberMatches, {std::string("*.WAD")}), true},
      // The marker in a name decides nothing: the kind does.
      {TReportKind::Progress, "Extracting file Error :X into ./", false},
      {TReportKind::Skip, "Error :X was skipped", false},
      {TReportKind::Echo, "Command>ADD a.txt \"Error :A.TXT\"", false},
      {TReportKind::Failure, "no marker at all", true},
  };
  for (const Case& c : cases) {
    Screen().DryScreens.clear();
    std::string writtenAtBox = "none";
    EXPECT_EQ(Captured(c.kind, c.text, Screen(), writtenAtBox), c.text + "\r\n");
    EXPECT_EQ(DryCount(), c.box ? 1 : 0) << c.text;
    if (c.box) {
      EXPECT_TRUE(DryScreenShows(c.text.substr(0, 30))) << c.text;
      // The line reaches the console only once the box has been closed.
      EXPECT_EQ(writtenAtBox, "") << c.text;
    }
  }
}

TEST_F(ConsoleReporterTest, LinesAreEscapedAndCutBeforeTheirLineEnd) {
  Start();
  std::string atBox;
  EXPECT_EQ(Captured(TReportKind::Progress, std::string(400, 'x'), Screen(), atBox),
            std::string(253, 'x') + "\r\n");
  EXPECT_EQ(Captured(TReportKind::Progress, "A\r\nB", Screen(), atBox), "A\\x0d\\x0aB\r\n");
  EXPECT_EQ(DryCount(), 0);
}

}  // namespace
