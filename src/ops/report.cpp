/*
 * Gives a report kind the spelling of its enumerator, as a view and on a stream; a value outside
 * the enumeration comes out as "?".
 */
#include "ops/report.h"

#include <ostream>

std::string_view ReportKindName(TReportKind kind) {
  switch (kind) {
    case TReportKind::Echo: return "Echo";
    case TReportKind::Progress: return "Progress";
    case TReportKind::Skip: return "Skip";
    case TReportKind::Warning: return "Warning";
    case TReportKind::Refusal: return "Refusal";
    case TReportKind::Failure: return "Failure";
  }
  return "?";
}

void PrintTo(TReportKind kind, std::ostream* out) { *out << ReportKindName(kind); }
