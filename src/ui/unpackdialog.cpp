/*
 * Builds the unpack dialog purely from constructor arguments: the base class gets the texts, two
 * layout numbers and the history ids, pattern before folder.
 */
#include "ui/unpackdialog.h"

#include "ops/messages.h"

namespace {

constexpr int labelRight = 17;
constexpr int unpackButtonExtra = 5;

}  // namespace

TUnpackDialog::TUnpackDialog()
    : TTransferDialog(TextEntry(txUnpackTitle), TextEntry(txUnpackPatternLabel),
                      TextEntry(txUnpackFolderLabel), labelRight, TextEntry(txUnpackButton),
                      unpackButtonExtra,
                      TTransferHistories{unpackPatternHistoryId, unpackFolderHistoryId}) {}
