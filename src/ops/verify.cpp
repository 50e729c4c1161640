#include "ops/verify.h"

#include <string>

#include "ops/messages.h"

namespace {

const TEngineProfile* lastProfile = nullptr;

}  // namespace

void VerifyArchive(TArchive& archive, TReporter& reporter, const TEngineProfile& profile) {
  SetLastVerifyProfile(profile);
  const TPakDirectory directory = PakFileDirectory(archive.File());
  const TVerifyReport report = VerifyDirectory(directory, profile);
  for (const TFinding& finding : report.Findings) {
    std::string text = FindingText(finding, directory, profile);
    // Unused bytes that an UNDO or REDO would bring back are not to be
    // mistaken for waste.
    if (const std::int64_t held = archive.File().HeldBytes();
        finding.Kind == TFindingKind::UnusedSpace && held > 0)
      text += " (" + FormatText(txNeededByUndo, {std::to_string(held)}) + ")";
    reporter.Report(
        finding.Severity == TFindingSeverity::Error ? TReportKind::Warning : TReportKind::Progress,
        text);
  }
  reporter.Report(report.Errors > 0 ? TReportKind::Failure : TReportKind::Progress,
                  VerifySummaryText(archive.FileName(), report, directory, profile));
}

const TEngineProfile& LastVerifyProfile() {
  return lastProfile ? *lastProfile : EngineProfiles().front();
}

void SetLastVerifyProfile(const TEngineProfile& profile) { lastProfile = &profile; }
