#include "ops/extract.h"

#include <fcntl.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "ops/messages.h"
#include "ops/outcome.h"
#include "ops/progressstream.h"
#include "ops/rundestinations.h"
#include "ops/wildcard.h"
#include "ops/writequeue.h"
#include "pak/pakerror.h"
#include "runtime/termination.h"

namespace {

// The longest destination path; a longer one is refused rather than cut.
constexpr std::size_t maxPathLength = 255;

// The end of a member's file, on either path: the line of its outcome, which
// blames the destination for a failed write and the member for a failed read.
bool EndMemberFile(TReporter& reporter, const TArchive& archive, const TOutcome& outcome,
                   const std::string& memberName, const std::string& destination) {
  return !ReportOutcome(reporter, outcome,
                        {archive.FileName(), memberName, destination, memberName});
}

// What one EXTRACT wrote, for its closing line.
struct TExtractCounts {
  int Extracted = 0;
  int Failed = 0;
  int Passed = 0;  // matched, and passed by as a second write of one destination
  std::int64_t Bytes = 0;
  void Count(bool written, std::int64_t length) {
    if (written) {
      ++Extracted;
      Bytes += length;
    } else {
      ++Failed;
    }
  }
};

// A small member on its way to its file, with the lines and outcomes of
// ExtractMember, in its order.
class TQueuedExtract : public TQueuedMemberFile {
 public:
  TQueuedExtract(TArchive& archive, TExtractCounts& counts, std::string memberName,
                 std::string destination, std::int64_t length, TMemberBytes member)
      : TQueuedMemberFile(length, std::move(member)),
        archive_(archive),
        counts_(counts),
        memberName_(std::move(memberName)),
        destination_(std::move(destination)) {}

  void Begin(TReporter& reporter) override {
    reporter.ProgressText(FormatText(txFileToDir, {memberName_, destination_}));
    reporter.ProgressTotal(length_);
    reporter.Report(TReportKind::Progress,
                    FormatText(txExtractingFile, {memberName_, destination_}));
  }

  void Finish(TReporter& reporter) override {
    // The bar shows the bytes written, as the large member's does.
    const bool written = state_ == TFileState::Done || state_ == TFileState::NameTaken;
    if (state_ == TFileState::NotWritten || (written && length_ > 0)) reporter.ProgressValue(0);
    TOutcome outcome = FileOutcome();
    if (state_ == TFileState::NameTaken)
      outcome =
          CommitMemberFile(*output_, [&] { return !archive_.IsOpenArchiveFile(destination_); });
    counts_.Count(EndMemberFile(reporter, archive_, outcome, memberName_, destination_), length_);
    output_.reset();
    reporter.ProgressTotal(0);
  }

 private:
  std::unique_ptr<TDosStream> OpenFile() override {
    return std::make_unique<TDosStream>(destination_, stReplace);
  }

  TArchive& archive_;
  TExtractCounts& counts_;
  const std::string memberName_;
  const std::string destination_;
};

// The file of a large member, written on this thread, its bar moving: its
// outcome, as a small member's file meets it on the pool.
TOutcome WriteMemberFile(TArchive& archive, TReporter& reporter, const TPakEntry& entry,
                         const std::string& destination) {
  if (destination.size() > maxPathLength) return {TFault::NotCreated, ENAMETOOLONG};
  // The member goes into a new file that replaces the destination only once
  // it is whole: a file there, or one linked to it, is never written into and
  // keeps its bytes when the extraction fails. What stands at the destination
  // is looked at only then, if anything does: neither what is not a file nor
  // an open archive's file (replaced under its window) is replaced.
  TProgressStream output(destination, stReplace, reporter);
  if (output.Status != stOk) return {TFault::NotCreated, output.ErrorInfo};
  // The entry itself, not a lookup by its shown name: that would give a stored
  // "A\B.TXT" the bytes of "A/B.TXT", and miss a name with bytes behind its NUL.
  if (const TPakError copied = archive.File().Extract(entry, output); copied != pakOk)
    return {copied, copied == pakWriteError ? output.ErrorInfo : 0};
  return CommitMemberFile(output, [&] { return !archive.IsOpenArchiveFile(destination); });
}

}  // namespace

void ExtractFiles(TArchive& archive, TReporter& reporter, const std::string& wildcard,
                  std::string directory, unsigned threads) {
  directory = DestinationFolder(std::move(directory));
  // What a run that was killed while it replaced a file left there goes first.
  RemoveLeftoverTemporaries(AT_FDCWD, directory);
  reporter.BeginProgress(TextEntry(txProgressTitle));
  reporter.Report(TReportKind::Progress, FormatText(txExtractingFile, {wildcard, directory}));
  TWriteQueue queue(reporter, threads);
  TRunDestinations destinations;
  TExtractCounts counts;
  // By position, and on a copy of each entry: an error box runs an event loop
  // while the walk waits, and nothing in it may leave the walk on a stale entry.
  // A program told to end (a signal) stops after the member at hand.
  const TPakIndex& index = archive.Index();
  const TExtractWildcard selected(wildcard);
  int visited = 0;
  for (; visited < index.Count() && !WorkShouldStop(); ++visited) {
    const TPakEntry entry = index.At(visited);
    const std::string memberName = PakToDosName(entry.Name);
    const std::string baseName = StripPath(memberName);
    if (!selected.Matches(baseName)) {
      queue.Say([skipped = FormatText(txWasSkipped, {memberName})](TReporter& lines) {
        lines.Report(TReportKind::Skip, skipped);
        lines.ProgressText(skipped);
      });
      continue;
    }
    const std::string destination = directory + baseName;
    const TRunDestinations::TSecondWrite second = destinations.Take(destination, memberName);
    if (!second.Warning.empty()) {
      queue.Say([warning = second.Warning](TReporter& lines) {
        lines.Report(TReportKind::Warning, warning);
      });
      if (second.Verdict == TRunDestinations::TVerdict::KeepFirst) {
        ++counts.Passed;
        continue;
      }
    }
    if (IsSmallMember(entry) && destination.size() <= maxPathLength) {
      queue.Hand(std::make_unique<TQueuedExtract>(archive, counts, memberName, destination,
                                                  entry.Length, ReadSmallMember(archive, entry)),
                 destination);
      continue;
    }
    // A large member is copied here block by block, its bar moving.
    queue.Drain();
    reporter.ProgressText(FormatText(txFileToDir, {memberName, destination}));
    reporter.ProgressTotal(entry.Length);
    counts.Count(ExtractMember(archive, reporter, entry, memberName, destination), entry.Length);
    reporter.ProgressTotal(0);
  }
  queue.Drain();
  reporter.EndProgress();
  if (StopRequested() && visited < index.Count())
    reporter.Report(TReportKind::Progress, FormatText(txStoppedMembers, {visited, index.Count()}));
  // After the lines of the walk: a wildcard that matched nothing is refused,
  // and fails pakrun's run, as DELETE's does.
  if (counts.Extracted + counts.Failed + counts.Passed == 0) {
    ReportOutcome(reporter, TFault::NoMatch, {.Name = wildcard});
    return;
  }
  reporter.Report(TReportKind::Progress,
                  FormatText(txExtractedTotal, {Counted(counts.Extracted, "member", "members"),
                                                Counted(counts.Bytes, "byte", "bytes"),
                                                counts.Failed + counts.Passed}));
}

bool ExtractMember(TArchive& archive, TReporter& reporter, const TPakEntry& entry,
                   const std::string& memberName, const std::string& destination) {
  reporter.Report(TReportKind::Progress, FormatText(txExtractingFile, {memberName, destination}));
  return EndMemberFile(reporter, archive, WriteMemberFile(archive, reporter, entry, destination),
                       memberName, destination);
}
