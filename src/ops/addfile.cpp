#include "ops/addfile.h"

#include <memory>

#include "ops/messages.h"
#include "ops/pakreport.h"
#include "pak/membername.h"
#include "pak/pakerror.h"
#include "runtime/stream.h"

void AddFile(TArchive& archive, TReporter& reporter, const std::string& dosName,
             const std::string& pakName) {
  const TCleanName member = CleanMemberName(pakName);
  reporter.Report(TReportKind::Progress, FormatText(txAddingFile, {dosName, pakName}));
  if (member.Status != pakOk) {
    // Refused whole: a cut name could replace another member of the same first
    // 56 bytes, and an unsafe one is what extractors write outside their folder.
    ReportPakError(reporter, member.Status, member.Name);
    return;
  }
  if (archive.IsOpenArchiveFile(dosName)) {
    // Its file without this session's members, and still growing as it is read.
    reporter.Report(TReportKind::Failure, FormatText(txAddingOpenArchive, {dosName}));
    return;
  }
  // A named pipe, like a folder, is refused by the stream.
  auto source = std::make_unique<TDosStream>(dosName, stOpenRead);
  if (source->Status != stOk) {
    // A failure of the file, not of the archive: reported without a box.
    reporter.Report(TReportKind::Warning, FormatText(txCantOpenFile, {dosName}));
    return;
  }
  const TPakError outcome = archive.File().Add(DosToPakName(member.Name), source.get());
  // A failed write, or an archive that would grow too large, is the
  // archive's; anything else is the file's.
  if (outcome != pakOk) {
    const bool archivesFault = outcome == pakWriteError || outcome == pakTooLarge;
    ReportPakError(reporter, outcome, archivesFault ? archive.FileName() : dosName);
  }
  source.reset();  // closes the file
  // Shown anew whether or not the add went through: the new member at its place.
  archive.DirectoryChanged();
}
