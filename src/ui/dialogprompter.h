// TDialogPrompter: pakdesk's prompter. A verb's question is asked in its
// dialog: the file dialog for an archive or a script, the Add and the Extract
// dialog for a transfer. Information is shown in a box.
#pragma once

#include <string>
#include <vector>

#include "command/prompter.h"

class TDialogPrompter : public TPrompter {
 public:
  TAnswer Ask(const TVerb& verb, TCommandArgs& args) override;
  // One box, each line centred.
  void Inform(const std::vector<std::string>& lines) override;
};
