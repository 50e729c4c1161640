/*
 * Passes the Add wording and two layout numbers to TTransferDialog's constructor and adds no
 * behaviour of its own.
 */
#include "ui/adddialog.h"

#include "ops/messages.h"

namespace {

constexpr int labelRight = 19;
constexpr int addButtonExtra = 8;

}  // namespace

TAddDialog::TAddDialog()
    : TTransferDialog(TextEntry(txAddTitle), TextEntry(txAddDosLabel), TextEntry(txAddPakLabel),
                      labelRight, TextEntry(txAddButton), addButtonExtra) {}
