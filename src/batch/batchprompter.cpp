#include "batch/batchprompter.h"

#include "command/verbs.h"
#include "ops/messages.h"

TAnswer TBatchPrompter::Ask(const TVerb& verb, TCommandArgs& /*args*/) {
  // A verb that names nothing as missing has its defaults for what was left out.
  if (!verb.Missing) return TAnswer::Given;
  const std::string missing(verb.Missing ? TextEntry(*verb.Missing) : std::string_view{});
  reporter_.Report(TReportKind::Refusal,
                   FormatText(txNeedsArgument, {std::string(verb.Name), missing}));
  return TAnswer::Refused;
}

void TBatchPrompter::Inform(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) reporter_.Report(TReportKind::Progress, line);
}

bool TBatchPrompter::GoOn(const std::string& statement) {
  reporter_.Report(TReportKind::Progress, statement);
  return true;
}
