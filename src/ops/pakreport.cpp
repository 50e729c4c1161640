#include "ops/pakreport.h"

#include "ops/messages.h"
#include "pak/pakerror.h"

void ReportPakError(TReporter& reporter, TPakError code, const std::string& file) {
  const std::string text(PakErrorText(code));
  if (code <= pakNotFound) {
    reporter.Report(TReportKind::Error, FormatText(txErrorText, {text}));
  } else {
    reporter.Report(TReportKind::Error, FormatText(txErrorInFile, {text, file}));
  }
}
