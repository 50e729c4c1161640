/*
 * Checks an open archive against an engine profile, turning each finding into a report line as it
 * arrives and ending with a summary or a single failure line. The profile used is kept for the
 * whole program, as the next default.
 */
#include "ops/verify.h"

#include <string>

#include "ops/messages.h"
#include "ops/outcome.h"

namespace {

// Holds the address of the caller's profile, not a copy, so a profile passed in must outlive its
// use here.
const TEngineProfile* lastProfile = nullptr;

}  // namespace

void VerifyArchive(TArchive& archive, TReporter& reporter, const TEngineProfile& profile) {
  // Set before the directory is read, so the choice is remembered even when the check fails.
  SetLastVerifyProfile(profile);
  TPakDirectory directory;
  // Starts with the directory's error, so a failed read skips the check and shares its failure
  // line.
  TPakResult<TVerifyTotals> totals{{}, PakFileDirectory(archive.File(), directory)};
  if (totals.Ok()) {
    totals = VerifyDirectory(directory, profile, [&](const TFinding& finding) {
      std::string text = FindingText(finding, directory, profile);
      // Unused bytes that an UNDO or REDO would bring back are not to be
      // mistaken for waste.
      if (finding.Kind == TFindingKind::UnusedSpace)
        if (const std::int64_t held = archive.File().HeldBytes(); held > 0)
          text += " (" + FormatText(txNeededByUndo, {std::to_string(held)}) + ")";
      reporter.Report(finding.Severity == TFindingSeverity::Error ? TReportKind::Warning
                                                                  : TReportKind::Progress,
                      text);
    });
  }
  if (!totals.Ok()) {
    ReportOutcome(reporter, totals.Error, {archive.FileName()});
    return;
  }
  reporter.Report(totals.Value.Errors > 0 ? TReportKind::Failure : TReportKind::Progress,
                  VerifySummaryText(archive.FileName(), totals.Value, directory, profile));
}

const TEngineProfile& LastVerifyProfile() {
  return lastProfile ? *lastProfile : EngineProfiles().front();
}

void SetLastVerifyProfile(const TEngineProfile& profile) { lastProfile = &profile; }
