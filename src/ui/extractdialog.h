// TExtractDialog asks for the wildcard of the members to extract ("Files in
// PAK") and the DOS directory to put them in. Its data record is a TTransferRecord.
#pragma once

#include "ui/transferdialog.h"

class TExtractDialog : public TTransferDialog {
 public:
  TExtractDialog();
};
