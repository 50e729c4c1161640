#include "ops/addfile.h"

#include <memory>

#include "ops/messages.h"
#include "ops/outcome.h"
#include "pak/membername.h"
#include "pak/pakerror.h"
#include "runtime/stream.h"

void AddFile(TArchive& archive, TReporter& reporter, const std::string& dosName,
             const std::string& pakName) {
  const TCleanName member = CleanMemberName(pakName);
  reporter.Report(TReportKind::Progress, FormatText(txAddingFile, {dosName, pakName}));
  // A failed write is the archive's, a failed read the file's.
  const TSubjects subjects{archive.FileName(), dosName, archive.FileName(), member.Name};
  if (archive.IsOpenArchiveFile(dosName)) {
    // Its file without this session's members, and still growing as it is read.
    ReportOutcome(reporter, TFault::OpenArchive, subjects);
    return;
  }
  // A named pipe, like a folder, is refused by the stream. A file that is not
  // there is said so before its default name is judged (ADD nosuch .).
  auto source = std::make_unique<TDosStream>(dosName, stOpenRead);
  if (source->Status != stOk) {
    ReportOutcome(reporter, {TFault::NotOpened, source->ErrorInfo}, subjects);
    return;
  }
  if (member.Status != pakOk) {
    // Refused whole: a cut name could replace another member of the same first
    // 56 bytes, and an unsafe one is what extractors write outside their folder.
    ReportOutcome(reporter, member.Status, subjects);
    return;
  }
  if (archive.Index().Find(DosToPakName(member.Name)))
    reporter.Report(TReportKind::Progress, FormatText(txReplacingMember, {member.Name}));
  if (!ReportOutcome(reporter,
                     archive.Outcome(archive.File().Add(DosToPakName(member.Name), source.get())),
                     subjects) &&
      FillsNameField(member.Name))
    reporter.Report(TReportKind::Warning, FormatText(txNameFillsField, {member.Name}));
  source.reset();  // closes the file
  // Shown anew whether or not the add went through: the new member at its place.
  archive.DirectoryChanged();
}
