// TBatchPrompter: pakrun's prompter. Nobody can be asked, so a command that
// leaves out what a dialog would ask for is refused with an error line naming
// it ("Error : ADD needs a file to add"), unless the verb has defaults for it
// (VERIFY takes the last profile used); information goes out as lines.
#pragma once

#include <string>
#include <vector>

#include "command/prompter.h"
#include "ops/report.h"

class TBatchPrompter : public TPrompter {
 public:
  explicit TBatchPrompter(TReporter& reporter) : reporter_(reporter) {}
  TAnswer Ask(const TVerb& verb, TCommandArgs& args) override;
  void Inform(const std::vector<std::string>& lines) override;
  bool GoOn(const std::string& statement) override;

 private:
  TReporter& reporter_;
};
