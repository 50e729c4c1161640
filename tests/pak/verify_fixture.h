// VerifyDirectory's findings kept in the order they were handed over, each
// with its text and its own copy of the entries it names, so that a test can
// look at them after the check is done.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pak/pakverify.h"

struct TKeptFinding {
  TFindingKind Kind;
  TFindingSeverity Severity;
  int Entry;
  int Other;
  std::vector<int> Entries;
  std::int64_t Count;
  std::string Text;
};

struct TVerified {
  std::vector<TKeptFinding> Findings;
  std::int64_t Errors = 0;
  std::int64_t Warnings = 0;
  TPakError Error = pakOk;
};

inline TVerified Verified(const TPakDirectory& directory, const TEngineProfile& profile) {
  TVerified verified;
  const TPakResult<TVerifyTotals> totals =
      VerifyDirectory(directory, profile, [&](const TFinding& finding) {
        verified.Findings.push_back(
            {finding.Kind, finding.Severity, finding.Entry, finding.Other,
             std::vector<int>(finding.Entries.begin(), finding.Entries.end()), finding.Count,
             FindingText(finding, directory, profile)});
      });
  verified.Errors = totals.Value.Errors;
  verified.Warnings = totals.Value.Warnings;
  verified.Error = totals.Error;
  return verified;
}
