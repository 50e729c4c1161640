#include "ops/unpack.h"

#include <memory>
#include <utility>

#include "ops/desttree.h"
#include "ops/messages.h"
#include "ops/pakreport.h"
#include "ops/progressstream.h"
#include "ops/rundestinations.h"
#include "ops/wildcard.h"
#include "ops/writequeue.h"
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

// Whether a member may be written at its place, as found: a link in the
// way, what is no file, or an open archive's file (its members would go when
// it is replaced under it) refuse the member, with a line.
bool MayWriteAt(TArchive& archive, TReporter& reporter, TPlaceStatus status, const TPlace& place,
                const std::string& shown) {
  switch (status) {
    case TPlaceStatus::Ok: break;
    case TPlaceStatus::LinkInTheWay:
      reporter.Report(TReportKind::Failure, FormatText(txLinkInTheWay, {shown}));
      return false;
    case TPlaceStatus::NotCreated:
      reporter.Report(TReportKind::Failure, FormatText(txCantCreateFile, {shown}));
      return false;
  }
  if (place.Exists && archive.IsOpenArchiveFile(place.PinnedPath())) {
    reporter.Report(TReportKind::Failure, FormatText(txCantCreateFile, {shown}));
    return false;
  }
  return true;
}

// Writes one member at its place in the tree on this thread, its bar moving;
// false when it was refused or failed (its line written).
bool UnpackEntry(TArchive& archive, TReporter& reporter, TDestinationTree& tree,
                 const TPakEntry& entry, const std::string& path, const std::string& shown) {
  reporter.Report(TReportKind::Progress, FormatText(txUnpackingFile, {path, shown}));
  TPlace place;
  if (!MayWriteAt(archive, reporter, tree.Place(path, place), place, shown)) return false;
  const std::string pinned = place.PinnedPath();
  reporter.ProgressText(FormatText(txFileToDir, {path, shown}));
  reporter.ProgressTotal(entry.Length);
  TProgressStream output(pinned, stReplace, reporter);
  if (output.Status != stOk) {
    reporter.Report(TReportKind::Failure, FormatText(txCantCreateFile, {shown}));
    return false;
  }
  const TPakError outcome = archive.File().Extract(entry, output);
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

// A small member on its way to its place, its folders made: the lines and
// outcomes of UnpackEntry, in its order. What stands at the name is looked at
// only when the new file could not simply take it: most names are new.
class TQueuedUnpack : public TQueuedMemberFile {
 public:
  TQueuedUnpack(TArchive& archive, TUnpackCounts& counts, TPlace place, std::string path,
                std::string shown, std::int64_t length, TMemberBytes member)
      : TQueuedMemberFile(length, std::move(member)),
        archive_(archive),
        counts_(counts),
        place_(std::move(place)),
        path_(std::move(path)),
        shown_(std::move(shown)) {}

  void Begin(TReporter& reporter) override {
    reporter.Report(TReportKind::Progress, FormatText(txUnpackingFile, {path_, shown_}));
  }

  void Finish(TReporter& reporter) override {
    if (Unpacked(reporter)) {
      ++counts_.Unpacked;
      counts_.Bytes += length_;
    } else {
      ++counts_.Refused;
    }
    output_.reset();
  }

 private:
  std::unique_ptr<TDosStream> OpenFile() override {
    return std::make_unique<TDosStream>(place_.FolderFd, place_.FileName, stReplace);
  }

  bool Unpacked(TReporter& reporter) {
    if (state_ != TFileState::Done && !MayTakeTheName(reporter)) return false;
    reporter.ProgressText(FormatText(txFileToDir, {path_, shown_}));
    reporter.ProgressTotal(length_);
    switch (state_) {
      case TFileState::NotCreated:
        reporter.Report(TReportKind::Failure, FormatText(txCantCreateFile, {shown_}));
        return false;
      case TFileState::NotRead: ReportPakError(reporter, member_.Outcome, path_); return false;
      case TFileState::NotWritten:
        reporter.ProgressValue(0);
        ReportPakError(reporter, pakWriteError, shown_);
        return false;
      case TFileState::Done:
        if (length_ > 0) reporter.ProgressValue(0);
        return true;
      case TFileState::NameTaken:
        if (length_ > 0) reporter.ProgressValue(0);
        if (output_->Commit()) return true;
        ReportPakError(reporter, pakWriteError, shown_);
        return false;
    }
    return false;
  }

  // What UnpackEntry finds at the name before it writes, looked at now.
  bool MayTakeTheName(TReporter& reporter) {
    return MayWriteAt(archive_, reporter, TDestinationTree::Look(place_), place_, shown_);
  }

  TArchive& archive_;
  TUnpackCounts& counts_;
  TPlace place_;
  const std::string path_;
  const std::string shown_;
};

}  // namespace

void UnpackMembers(TArchive& archive, TReporter& reporter, const std::string& pattern,
                   std::string folder, unsigned threads) {
  folder = DestinationFolder(std::move(folder));
  reporter.Report(TReportKind::Progress, FormatText(txUnpackingFile, {pattern, folder}));
  TDestinationTree tree(folder);
  if (tree.Error() != 0) {
    reporter.Report(TReportKind::Failure, FormatText(txCantCreateFile, {folder}));
    return;
  }
  reporter.BeginProgress(TextEntry(txUnpackingTitle));
  TUnpackCounts counts;
  TWriteQueue queue(reporter, threads);
  TRunDestinations destinations;
  // By position and on a copy, as the extraction walk: an error box runs an
  // event loop while the walk waits.
  const TPakIndex& index = archive.Index();
  const TMemberPattern selected(pattern);
  for (int i = 0; i < index.Count() && !TerminationRequested(); ++i) {
    const TPakEntry entry = index.At(i);
    const std::string path = StoredNamePath(entry.Name);
    // The members passed by get no line: unpacking a few marked members of
    // thousands would bury the few lines that matter.
    if (!selected.Matches(path)) continue;
    const TPakError rule = CheckMemberName(path);
    if (rule != pakOk) {
      queue.Say([rule, path](TReporter& lines) { ReportPakError(lines, rule, path); });
      ++counts.Refused;
      continue;
    }
    const std::string shown = folder + path;
    const TRunDestinations::TSecondWrite second =
        destinations.Take(shown, PakToDosName(entry.Name));
    if (!second.Warning.empty()) {
      queue.Say([warning = second.Warning](TReporter& lines) {
        lines.Report(TReportKind::Warning, warning);
      });
      if (second.Verdict == TRunDestinations::TVerdict::KeepFirst) continue;
    }
    if (IsSmallMember(entry)) {
      TPlace place;
      const TPlaceStatus placed = tree.PlaceFolder(path, place);
      if (placed == TPlaceStatus::Ok) {
        queue.Hand(std::make_unique<TQueuedUnpack>(archive, counts, std::move(place), path, shown,
                                                   entry.Length, ReadSmallMember(archive, entry)),
                   path);
        continue;
      }
      queue.Say([placed, path, shown](TReporter& lines) {
        lines.Report(TReportKind::Progress, FormatText(txUnpackingFile, {path, shown}));
        lines.Report(
            TReportKind::Failure,
            FormatText(placed == TPlaceStatus::LinkInTheWay ? txLinkInTheWay : txCantCreateFile,
                       {shown}));
      });
      ++counts.Refused;
      continue;
    }
    // A large member is copied here block by block, its bar moving.
    queue.Drain();
    if (!UnpackEntry(archive, reporter, tree, entry, path, shown)) {
      ++counts.Refused;
      continue;
    }
    ++counts.Unpacked;
    counts.Bytes += entry.Length;
  }
  queue.Drain();
  reporter.ProgressTotal(0);
  reporter.EndProgress();
  reporter.Report(
      TReportKind::Progress,
      FormatText(txUnpackSummary, {counts.Unpacked, std::to_string(counts.Bytes), counts.Refused}));
}
