/*
 * Supplies the texts, layout numbers and history lists from which the base class builds the
 * dialog.
 */
#include "ui/addfolderdialog.h"

#include "ops/messages.h"

namespace {

constexpr int labelRight = 17;
constexpr int addButtonExtra = 8;

}  // namespace

// The history ids keep the labels' order, folder before prefix.
TAddFolderDialog::TAddFolderDialog()
    : TTransferDialog(TextEntry(txAddFolderTitle), TextEntry(txAddFolderLabel),
                      TextEntry(txAddPrefixLabel), labelRight, TextEntry(txAddButton),
                      addButtonExtra, TTransferHistories{addFolderHistoryId, addPrefixHistoryId}) {}
