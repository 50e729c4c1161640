// TAddDialog asks for the DOS file to add ("Filename in DOS") and the member
// name to give it ("Filename in PAK"). Its data record is a TTransferRecord.
#pragma once

#include "ui/transferdialog.h"

class TAddDialog : public TTransferDialog {
 public:
  TAddDialog();
};
