#include "ops/verify.h"

namespace {

const TEngineProfile* lastProfile = nullptr;

}  // namespace

void VerifyArchive(TArchive& archive, TReporter& reporter, const TEngineProfile& profile) {
  SetLastVerifyProfile(profile);
  const TPakDirectory directory = PakFileDirectory(archive.File());
  const TVerifyReport report = VerifyDirectory(directory, profile);
  for (const TFinding& finding : report.Findings) {
    reporter.Report(
        finding.Severity == TFindingSeverity::Error ? TReportKind::Warning : TReportKind::Progress,
        FindingText(finding, directory, profile));
  }
  reporter.Report(report.Errors > 0 ? TReportKind::Failure : TReportKind::Progress,
                  VerifySummaryText(archive.FileName(), report, directory, profile));
}

const TEngineProfile& LastVerifyProfile() {
  return lastProfile ? *lastProfile : EngineProfiles().front();
}

void SetLastVerifyProfile(const TEngineProfile& profile) { lastProfile = &profile; }
