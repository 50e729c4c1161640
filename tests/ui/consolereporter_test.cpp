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

// What the reporter hands to the standard text output for one line and the
// end of its command; atBox gets what had been handed over when a box waited
// for input.
std::string Captured(TReportKind kind, const std::string& text, TRecordingScreen& screen,
                     std::string& atBox) {
  std::ostringstream out;
  std::streambuf* previous = std::cout.rdbuf(out.rdbuf());
  screen.OnDry = [&] { atBox = out.str(); };
  TConsoleReporter reporter;
  reporter.Report(kind, text);
  reporter.EndCommand();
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

// A disk that filled during a long ADD once gave 64 boxes in a row.
TEST_F(ConsoleReporterTest, ARunOfFailuresOfOneKindInACommandGivesOneBoxWithTheCount) {
  Start();
  std::ostringstream out;
  std::streambuf* previous = std::cout.rdbuf(out.rdbuf());
  std::string atBox = "none";
  Screen().OnDry = [&] {
    if (atBox == "none") atBox = out.str();
  };
  TConsoleReporter reporter;
  reporter.Report(TReportKind::Progress, "Extracting file *.* into MISSING/");
  for (const char* name : {"A", "B", "C", "D"}) {
    reporter.Report(TReportKind::Progress, std::string("Extracting file ") + name);
    reporter.Report(TReportKind::Failure, std::string("Error : can't create file MISSING/") + name);
  }
  reporter.Report(TReportKind::Refusal, "Error : no member matches X");
  EXPECT_EQ(DryCount(), 0) << "no box before the command ends";
  reporter.EndCommand();
  Screen().OnDry = nullptr;
  std::cout.rdbuf(previous);
  EXPECT_EQ(DryCount(), 2) << "one box for the failures, one for the refusal";
  EXPECT_TRUE(DryScreenShows("(and 3 more like it on the"));
  EXPECT_EQ(atBox, "Extracting file *.* into MISSING/\r\nExtracting file A\r\n")
      << "the lines from the first failure's on wait for the boxes";
  const std::string console = out.str();
  EXPECT_NE(console.find("MISSING/D\r\nError : no member matches X\r\n"), std::string::npos)
      << "every line, in order";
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
