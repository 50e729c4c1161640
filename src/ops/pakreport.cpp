/*
 * Reports an engine code's text as a Failure, adding the file's name only for codes ordered after
 * pakNotFound in TPakError.
 */
#include "ops/pakreport.h"

#include "ops/messages.h"
#include "pak/pakerror.h"

void ReportPakError(TReporter& reporter, TPakError code, const std::string& file) {
  const std::string text(PakErrorText(code));
  if (code <= pakNotFound) {
    reporter.Report(TReportKind::Failure, FormatText(txErrorText, {text}));
  } else {
    reporter.Report(TReportKind::Failure, FormatText(txErrorInFile, {text, file}));
  }
}
