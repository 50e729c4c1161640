#include "ops/unpack.h"

#include "ops/desttree.h"
#include "ops/messages.h"
#include "ops/pakreport.h"
#include "ops/progressstream.h"
#include "ops/wildcard.h"
#include "pak/membername.h"
#include "pak/memberpattern.h"
#include "pak/pakerror.h"
#include "runtime/termination.h"

namespace {

struct TUnpackCounts {
  int Unpacked = 0;
  int Refused = 0;
  std::int64_t Bytes = 0;
};

// Writes one member at its place in the tree; false when it was refused or
// failed (its line written).
bool UnpackEntry(TArchive& archive, TReporter& reporter, TDestinationTree& tree,
                 const TPakEntry& entry, const std::string& path, const std::string& shown) {
  reporter.Report(TReportKind::Progress, FormatText(txUnpackingFile, {path, shown}));
  TPlace place;
  switch (tree.Place(path, place)) {
    case TPlaceStatus::Ok: break;
    case TPlaceStatus::LinkInTheWay:
      reporter.Report(TReportKind::Error, FormatText(txLinkInTheWay, {shown}));
      return false;
    case TPlaceStatus::NotCreated:
      reporter.Report(TReportKind::Error, FormatText(txCantCreateFile, {shown}));
      return false;
  }
  const std::string pinned = place.PinnedPath();
  // An open archive's file is not replaced under it: its members would go.
  if (place.Exists && archive.IsOpenArchiveFile(pinned)) {
    reporter.Report(TReportKind::Error, FormatText(txCantCreateFile, {shown}));
    return false;
  }
  reporter.ProgressText(FormatText(txFileToDir, {path, shown}));
  reporter.ProgressTotal(entry.Length);
  TProgressStream output(pinned, stReplace, reporter);
  if (output.Status != stOk) {
    reporter.Report(TReportKind::Error, FormatText(txCantCreateFile, {shown}));
    return false;
  }
  const std::uint16_t outcome = archive.File().Extract(entry, output);
  if (outcome != pakOk) {
    ReportPakError(reporter, outcome, outcome == pakWriteError ? shown : path);
    return false;
  }
  if (!output.Commit()) {
    ReportPakError(reporter, pakWriteError, shown);
    return false;
  }
  return true;
}

}  // namespace

void UnpackMembers(TArchive& archive, TReporter& reporter, const std::string& pattern,
                   std::string folder) {
  StripControlChars(folder);
  if (folder.empty()) folder = ".";
  if (folder.back() != '/') folder += '/';
  reporter.Report(TReportKind::Progress, FormatText(txUnpackingFile, {pattern, folder}));
  TDestinationTree tree(folder);
  if (tree.Error() != 0) {
    reporter.Report(TReportKind::Error, FormatText(txCantCreateFile, {folder}));
    return;
  }
  reporter.BeginProgress(TextEntry(txUnpackingTitle));
  TUnpackCounts counts;
  // By position and on a copy, as the extraction walk: an error box runs an
  // event loop while the walk waits.
  const TPakIndex& index = archive.Index();
  for (int i = 0; i < index.Count() && !TerminationRequested(); ++i) {
    const TPakEntry entry = index.At(i);
    const std::string path = StoredNamePath(entry.Name);
    if (!MatchMemberPattern(path, pattern)) {
      reporter.Report(TReportKind::Skip, FormatText(txWasSkipped, {path}));
      continue;
    }
    const std::uint16_t rule = CheckMemberName(path);
    if (rule != pakOk) {
      ReportPakError(reporter, rule, path);
      ++counts.Refused;
      continue;
    }
    if (!UnpackEntry(archive, reporter, tree, entry, path, folder + path)) {
      ++counts.Refused;
      continue;
    }
    ++counts.Unpacked;
    counts.Bytes += entry.Length;
  }
  reporter.ProgressTotal(0);
  reporter.EndProgress();
  reporter.Report(
      TReportKind::Progress,
      FormatText(txUnpackSummary, {counts.Unpacked, std::to_string(counts.Bytes), counts.Refused}));
}
