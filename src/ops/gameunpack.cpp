/*
 * Writes chosen files of a game stack below a destination folder, one at a time. The destination
 * tree is opened once and shared by the whole walk; for each file it yields the folder and file
 * name to write to, and the stack streams the winning copy there. A failure becomes an outcome
 * that is reported and counted, and the walk goes on to the next file.
 */
#include "ops/gameunpack.h"

#include "ops/desttree.h"
#include "ops/messages.h"
#include "ops/outcome.h"
#include "ops/wildcard.h"
#include "pak/membername.h"
#include "pak/pakerror.h"
#include "runtime/stream.h"
#include "runtime/termination.h"

namespace {

// Writes the winning copy of file at its place: the outcome of its file.
TOutcome WriteWinner(const TGameStack& stack, const TStackFile& file, TDestinationTree& tree) {
  const std::string name(file.Name);
  // Names of loose files may be longer than a member's 56 bytes; the rest
  // of the rules keep every write below the folder.
  const TPakError rule = CheckMemberName(name);
  if (rule != pakOk && rule != pakNameTooLong) return rule;
  TPlace place;
  switch (tree.Place(name, place)) {
    case TPlaceStatus::Ok: break;
    case TPlaceStatus::LinkInTheWay: return TFault::LinkInTheWay;
    case TPlaceStatus::NotCreated: return TFault::NotCreated;
  }
  // Opened relative to the folder Place handed back, not by the full path, so the folders on the
  // way are not looked up by name again.
  TDosStream output(place.FolderFd, place.FileName, stReplace);
  if (output.Status != stOk) return {TFault::NotCreated, output.ErrorInfo};
  std::string error;
  const bool read = stack.Read(
      file.Copies.front(),
      [&output](std::span<const char> block) {
        output.Write(block.data(), static_cast<std::uint32_t>(block.size()));
        return output.Status == stOk;
      },
      error);
  // The write is judged before the read: a failed write makes the callback return false, which may
  // fail the read too, and the destination is then to blame.
  if (output.Status != stOk) return {pakWriteError, output.ErrorInfo};
  if (!read) return pakReadError;
  // Each failure above returns before this, so an incomplete file never takes the name.
  if (!output.Commit()) return {pakWriteError, output.ErrorInfo};
  return pakOk;
}

}  // namespace

void UnpackGameFiles(const TGameFolder& game, const std::vector<std::size_t>& files,
                     std::string folder, TReporter& reporter) {
  folder = DestinationFolder(std::move(folder));
  TDestinationTree tree(folder);
  // Leaves before BeginProgress, so there is no progress to end and no summary.
  if (tree.Error() != 0) {
    reporter.Report(TReportKind::Failure, FormatText(txCantCreateFile, {folder}));
    return;
  }
  const TGameStack& stack = game.Stack();
  reporter.BeginProgress(TextEntry(txUnpackingTitle));
  int unpacked = 0, refused = 0;
  std::int64_t bytes = 0;
  for (std::size_t i = 0; i < files.size() && !TerminationRequested(); ++i) {
    const TStackFile& file = stack.Files().at(files[i]);
    const std::string name(file.Name);
    const std::string shown = folder + name;
    reporter.Report(TReportKind::Progress, FormatText(txUnpackingFile, {name, shown}));
    reporter.ProgressText(FormatText(txFileToDir, {name, shown}));
    const std::string source = stack.CopyText(file.Copies.front());
    // True means an error line was given: of three files with one failing, the summary shows 2
    // members and 1 refused.
    if (ReportOutcome(reporter, WriteWinner(stack, file, tree),
                      {.Archive = source, .Read = source, .Written = shown, .Name = name})) {
      ++refused;
      continue;
    }
    ++unpacked;
    std::string ignored;
    // A negative size adds 0, so it cannot lower the total.
    bytes += std::max<std::int64_t>(stack.Size(file.Copies.front(), ignored), 0);
  }
  reporter.EndProgress();
  reporter.Report(TReportKind::Progress,
                  FormatText(txUnpackSummary, {Counted(unpacked, "member", "members"),
                                               Counted(bytes, "byte", "bytes"), refused}));
}
