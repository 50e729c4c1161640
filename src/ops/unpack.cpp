#include "ops/unpack.h"

#include <memory>
#include <utility>

#include "ops/desttree.h"
#include "ops/messages.h"
#include "ops/outcome.h"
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

// The end of a member's file, on either path: the line of its outcome, which
// blames the file for a failed write and the member for a failed read;
// whether the member was unpacked.
bool EndMemberFile(TReporter& reporter, const TArchive& archive, const TOutcome& outcome,
                   const std::string& path, const std::string& shown) {
  return !ReportOutcome(reporter, outcome, {archive.FileName(), path, shown, path});
}

// Whether a member may be written at its place, as found: a link in the
// way, what is no file, or an open archive's file (its members would go when
// it is replaced under it) refuse the member. pakOk, or the member file's
// outcome.
TOutcome PlaceOutcome(TArchive& archive, TPlaceStatus status, const TPlace& place) {
  switch (status) {
    case TPlaceStatus::Ok: break;
    case TPlaceStatus::LinkInTheWay: return TFault::LinkInTheWay;
    case TPlaceStatus::NotCreated: return TFault::NotCreated;
  }
  if (place.Exists && archive.IsOpenArchiveFile(place.PinnedPath())) return TFault::NotCreated;
  return pakOk;
}

// Writes one member at its place in the tree on this thread, its bar moving:
// the member file's outcome, as a small member's file meets it on the pool.
TOutcome WriteMemberFile(TArchive& archive, TReporter& reporter, const TPakEntry& entry,
                         const TPlace& place, const std::string& path, const std::string& shown) {
  reporter.ProgressText(FormatText(txFileToDir, {path, shown}));
  reporter.ProgressTotal(entry.Length);
  TProgressStream output(place.PinnedPath(), stReplace, reporter);
  if (output.Status != stOk) return {TFault::NotCreated, output.ErrorInfo};
  if (const TPakError copied = archive.File().Extract(entry, output); copied != pakOk)
    return {copied, copied == pakWriteError ? output.ErrorInfo : 0};
  // Whatever stood at the place was looked at before: a failure now is the write's.
  if (!output.Commit()) return {pakWriteError, output.ErrorInfo};
  return pakOk;
}

// Unpacks one member at its place in the tree on this thread; whether it was
// (else its line is written).
bool UnpackEntry(TArchive& archive, TReporter& reporter, TDestinationTree& tree,
                 const TPakEntry& entry, const std::string& path, const std::string& shown) {
  reporter.Report(TReportKind::Progress, FormatText(txUnpackingFile, {path, shown}));
  TPlace place;
  TOutcome outcome = PlaceOutcome(archive, tree.Place(path, place), place);
  if (outcome.Ok()) outcome = WriteMemberFile(archive, reporter, entry, place, path, shown);
  return EndMemberFile(reporter, archive, outcome, path, shown);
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
    // What UnpackEntry finds at the name before it writes, looked at now.
    if (state_ != TFileState::Done) {
      const TOutcome placed = PlaceOutcome(archive_, TDestinationTree::Look(place_), place_);
      if (!placed.Ok()) return EndMemberFile(reporter, archive_, placed, path_, shown_);
    }
    reporter.ProgressText(FormatText(txFileToDir, {path_, shown_}));
    reporter.ProgressTotal(length_);
    // The bar shows the bytes written, as the large member's does.
    const bool written = state_ == TFileState::Done || state_ == TFileState::NameTaken;
    if (state_ == TFileState::NotWritten || (written && length_ > 0)) reporter.ProgressValue(0);
    TOutcome outcome = FileOutcome();
    if (state_ == TFileState::NameTaken && !output_->Commit())
      outcome = {pakWriteError, output_->ErrorInfo};
    return EndMemberFile(reporter, archive_, outcome, path_, shown_);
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
    ReportOutcome(reporter, {TFault::NotCreated, tree.Error()}, {.Written = folder});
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
  int visited = 0;
  for (; visited < index.Count() && !WorkShouldStop(); ++visited) {
    const TPakEntry entry = index.At(visited);
    const std::string path = StoredNamePath(entry.Name);
    // The members passed by get no line: unpacking a few marked members of
    // thousands would bury the few lines that matter.
    if (!selected.Matches(path)) continue;
    const TPakError rule = CheckMemberName(path);
    if (rule != pakOk) {
      queue.Say([rule, path](TReporter& lines) { ReportOutcome(lines, rule, {.Name = path}); });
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
      queue.Say([&archive, outcome = PlaceOutcome(archive, placed, place), path,
                 shown](TReporter& lines) {
        lines.Report(TReportKind::Progress, FormatText(txUnpackingFile, {path, shown}));
        EndMemberFile(lines, archive, outcome, path, shown);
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
  if (StopRequested() && visited < index.Count())
    reporter.Report(TReportKind::Progress, FormatText(txStoppedMembers, {visited, index.Count()}));
  // A pattern that took nothing is refused, and fails pakrun's run, as DELETE's does.
  if (counts.Unpacked + counts.Refused == 0 && !WorkShouldStop()) {
    ReportOutcome(reporter, TFault::NoMatch, {.Name = pattern});
    return;
  }
  reporter.Report(
      TReportKind::Progress,
      FormatText(txUnpackSummary, {Counted(counts.Unpacked, "member", "members"),
                                   Counted(counts.Bytes, "byte", "bytes"), counts.Refused}));
}
