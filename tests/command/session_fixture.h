// The session with no application around it: a prompter that refuses every
// question, and the lines the session reports recorded by kind. The command
// layer's tests run on it; what looks at windows, boxes or dialogs is tested
// on the whole application in tests/app.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "command/interpreter.h"
#include "command/session.h"
#include "command/verbs.h"
#include "ops/ops_fixture.h"

// Asks nobody: every question is refused with pakrun's line.
class TRefusingPrompter : public TPrompter {
 public:
  explicit TRefusingPrompter(TReporter& reporter) : reporter_(reporter) {}
  TAnswer Ask(const TVerb& verb, TCommandArgs&) override {
    reporter_.Report(TReportKind::Failure, "refused " + std::string(verb.Name));
    return TAnswer::Refused;
  }
  void Inform(const std::vector<std::string>& lines) override {
    for (const std::string& line : lines) reporter_.Report(TReportKind::Progress, line);
  }
  bool GoOn(const std::string& statement) override {
    reporter_.Report(TReportKind::Progress, statement);
    return true;
  }

 private:
  TReporter& reporter_;
};

class SessionTest : public OpsTest {
 protected:
  // The archives are written back while their folder is still there.
  void TearDown() override {
    session.CloseAll();
    OpsTest::TearDown();
  }

  TRefusingPrompter prompter{Reporter()};
  TSession session{Reporter(), prompter};

  std::vector<std::string> Journal() const {
    std::vector<std::string> lines;
    if (session.Journal)
      session.Journal->ForEach([&](const std::string& l) { lines.push_back(l); });
    return lines;
  }
};
