#include "ops/extract.h"

#include "ops/messages.h"
#include "ops/pakreport.h"
#include "ops/progressstream.h"
#include "ops/wildcard.h"
#include "pak/pakerror.h"
#include "runtime/termination.h"

namespace {

constexpr char separator = '/';
// The longest destination path; a longer one is refused rather than cut.
constexpr std::size_t maxPathLength = 255;

}  // namespace

void ExtractFiles(TArchive& archive, TReporter& reporter, const std::string& wildcard,
                  std::string directory) {
  StripControlChars(directory);
  // A text of nothing but control characters (a stray tab) means the current
  // folder, never the root that a lone '/' would name.
  if (directory.empty()) directory = ".";
  if (directory.back() != separator) directory += separator;
  reporter.BeginProgress(TextEntry(txProgressTitle));
  reporter.Report(TReportKind::Progress, FormatText(txExtractingFile, {wildcard, directory}));
  // By position, and on a copy of each entry: an error box runs an event loop
  // while the walk waits, and nothing in it may leave the walk on a stale entry.
  // A program told to end (a signal) stops after the member at hand.
  const TPakIndex& index = archive.Index();
  for (int i = 0; i < index.Count() && !TerminationRequested(); ++i) {
    const TPakEntry entry = index.At(i);
    ExtractEntry(archive, reporter, entry, wildcard, directory);
  }
  reporter.EndProgress();
}

void ExtractEntry(TArchive& archive, TReporter& reporter, const TPakEntry& entry,
                  const std::string& wildcard, const std::string& directory) {
  const std::string memberName = PakToDosName(entry.Name);
  const std::string baseName = StripPath(memberName);
  if (!MatchesMemberWildcard(baseName, wildcard)) {
    const std::string skipped = FormatText(txWasSkipped, {memberName});
    reporter.Report(TReportKind::Skip, skipped);
    reporter.ProgressText(skipped);
    return;
  }
  const std::string destination = directory + baseName;
  reporter.ProgressText(FormatText(txFileToDir, {memberName, destination}));
  reporter.ProgressTotal(entry.Length);
  ExtractMember(archive, reporter, entry, memberName, destination);
  reporter.ProgressTotal(0);
}

void ExtractMember(TArchive& archive, TReporter& reporter, const TPakEntry& entry,
                   const std::string& memberName, const std::string& destination) {
  reporter.Report(TReportKind::Progress, FormatText(txExtractingFile, {memberName, destination}));
  if (destination.size() > maxPathLength) {
    reporter.Report(TReportKind::Error, FormatText(txCantCreateFile, {destination}));
    return;
  }
  // The member goes into a new file that replaces the destination only once
  // it is whole: a file there, or one linked to it, is never written into and
  // keeps its bytes when the extraction fails. What stands at the destination
  // is looked at only then, if anything does: neither what is not a file nor
  // an open archive's file (replaced under its window) is replaced.
  TProgressStream output(destination, stReplace, reporter);
  if (output.Status != stOk) {
    reporter.Report(TReportKind::Error, FormatText(txCantCreateFile, {destination}));
    return;
  }
  // The entry itself, not a lookup by its shown name: that would give a stored
  // "A\B.TXT" the bytes of "A/B.TXT", and miss a name with bytes behind its NUL.
  const std::uint16_t outcome = archive.File().Extract(entry, output);
  if (outcome != pakOk) {
    // A failed write is the destination's; anything else is the member's.
    ReportPakError(reporter, outcome, outcome == pakWriteError ? destination : memberName);
    return;
  }
  if (output.Commit([&] { return !archive.IsOpenArchiveFile(destination); })) return;
  if (output.Status == stInitError) {
    reporter.Report(TReportKind::Error, FormatText(txCantCreateFile, {destination}));
  } else {
    ReportPakError(reporter, pakWriteError, destination);
  }
}
