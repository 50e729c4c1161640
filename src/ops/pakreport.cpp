/*
 * Turns an engine code into one error line through the text table, naming the file only for codes
 * above pakNotFound.
 */
#include "ops/pakreport.h"

#include "ops/messages.h"
#include "pak/pakerror.h"

void ReportPakError(TReporter& reporter, std::uint16_t code, const std::string& file) {
  const std::string text(ErrorCodeText(code));
  if (code <= pakNotFound) {
    reporter.Report(TReportKind::Error, FormatText(txErrorText, {text}));
  } else {
    reporter.Report(TReportKind::Error, FormatText(txErrorInFile, {text, file}));
  }
}
