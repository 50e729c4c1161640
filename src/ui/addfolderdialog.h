// TAddFolderDialog asks for the folder to add and the member folder (prefix)
// its files go under, each line with its history list; an empty prefix puts
// them at the root. Its data record is a TTransferRecord.
#pragma once

#include <cstdint>

#include "ui/transferdialog.h"

// The history lists of its two lines; the folder's is the one of the file
// dialog that chooses it.
constexpr std::uint8_t addFolderHistoryId = 22;
constexpr std::uint8_t addPrefixHistoryId = 23;

class TAddFolderDialog : public TTransferDialog {
 public:
  TAddFolderDialog();
};
