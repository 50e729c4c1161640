#include "ops/addtree.h"

#include <string_view>
#include <sys/stat.h>

#include "ops/messages.h"
#include "ops/pakreport.h"
#include "ops/treewalk.h"
#include "pak/membername.h"
#include "pak/pakerror.h"
#include "runtime/stream.h"
#include "runtime/termination.h"

namespace {

struct TTreeCounts {
  int Added = 0;
  int Replaced = 0;
  int Refused = 0;
  std::int64_t Bytes = 0;
};

// Adds one file of the walk; false when it was refused (its line written).
bool AddTreeFile(TArchive& archive, TReporter& reporter, const TTreeItem& item,
                 TTreeCounts& counts) {
  reporter.Report(TReportKind::Progress, FormatText(txAddingFile, {item.Path, item.Member}));
  TDosStream source(item.Path, stOpenRead);
  if (source.Status != stOk) {
    reporter.Report(TReportKind::Warning, FormatText(txCantOpenFile, {item.Path}));
    return false;
  }
  const TPakName name = DosToPakName(item.Member);
  int first = 0;
  const bool held = archive.Index().CountOf(name, first) > 0;
  const std::uint16_t outcome = archive.File().Add(name, &source);
  if (outcome != pakOk) {
    const bool archivesFault = outcome == pakWriteError || outcome == pakTooLarge;
    ReportPakError(reporter, outcome, archivesFault ? archive.FileName() : item.Path);
    return false;
  }
  ++(held ? counts.Replaced : counts.Added);
  // The bytes the archive took, which the file held when it was read.
  archive.Index().CountOf(name, first);
  counts.Bytes += archive.Index().At(first).Length;
  return true;
}

}  // namespace

void AddTree(TArchive& archive, TReporter& reporter, const std::string& folder,
             const std::string& prefix) {
  // A prefix is cleaned as a member name is; one that breaks the rules would
  // break them for every file, and is refused once.
  std::string cleanPrefix = prefix;
  while (!cleanPrefix.empty() && (cleanPrefix.back() == '/' || cleanPrefix.back() == '\\'))
    cleanPrefix.pop_back();
  // "." (as a journal writes an empty prefix) is the root too.
  if (cleanPrefix == ".") cleanPrefix.clear();
  if (!cleanPrefix.empty()) {
    const TCleanName checked = CleanMemberName(cleanPrefix);
    if (checked.Status != pakOk) {
      ReportPakError(reporter, checked.Status, checked.Name);
      return;
    }
    cleanPrefix = checked.Name;
  }
  const TTreeWalk walk = WalkTree(folder, cleanPrefix);
  // The archive may lie in the folder; added to itself it would hold a copy of
  // its own bytes as they stood.
  struct stat self {};
  const bool selfKnown = ::stat(archive.FileName().c_str(), &self) == 0;
  TTreeCounts counts;
  reporter.BeginProgress(TextEntry(txAddingTitle));
  reporter.ProgressTotal(walk.Bytes);
  int file = 0;
  std::int64_t bytesDone = 0;
  for (const TTreeItem& item : walk.Items) {
    // A program told to end stops between two files.
    if (TerminationRequested()) break;
    switch (item.Kind) {
      case TTreeItemKind::File:
        ++file;
        if (selfKnown && item.Device == self.st_dev && item.Inode == self.st_ino) {
          reporter.Report(TReportKind::Skip, FormatText(txArchiveItselfSkipped, {item.Path}));
          break;
        }
        reporter.ProgressText(FormatText(txFileOfFiles, {file, walk.Files, item.Member}));
        if (!AddTreeFile(archive, reporter, item, counts)) ++counts.Refused;
        bytesDone += item.Size;
        reporter.ProgressValue(bytesDone);
        break;
      case TTreeItemKind::BadName:
        // A line for each, without a box: the walk goes on over the rest.
        reporter.Report(
            TReportKind::Warning,
            FormatText(txErrorInFile, {std::string(ErrorCodeText(item.NameStatus)), item.Member}));
        ++counts.Refused;
        break;
      case TTreeItemKind::FolderLink:
        reporter.Report(TReportKind::Skip, FormatText(txFolderLinkSkipped, {item.Path}));
        break;
      case TTreeItemKind::NotAFile:
        reporter.Report(TReportKind::Skip, FormatText(txNotAFileSkipped, {item.Path}));
        break;
      case TTreeItemKind::Unreadable:
        reporter.Report(TReportKind::Warning, FormatText(txCantOpenFile, {item.Path}));
        break;
    }
  }
  reporter.EndProgress();
  archive.DirectoryChanged();
  reporter.Report(TReportKind::Progress,
                  FormatText(txAddFolderSummary, {counts.Added, counts.Replaced,
                                                  std::to_string(counts.Bytes), counts.Refused}));
}
