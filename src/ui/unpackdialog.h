// TUnpackDialog asks for the pattern of the members to unpack and the folder
// to unpack them into, each line with its history list. Its data record is a
// TTransferRecord.
#pragma once

#include <cstdint>

#include "ui/transferdialog.h"

// The history lists of its two lines.
constexpr std::uint8_t unpackPatternHistoryId = 20;
constexpr std::uint8_t unpackFolderHistoryId = 21;

class TUnpackDialog : public TTransferDialog {
 public:
  TUnpackDialog();
};
