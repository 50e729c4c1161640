/*
 * Passes the Extract wording and two layout numbers to TTransferDialog's constructor and adds no
 * behaviour of its own.
 */
#include "ui/extractdialog.h"

#include "ops/messages.h"

namespace {

constexpr int labelRight = 17;
constexpr int extractButtonExtra = 5;

}  // namespace

TExtractDialog::TExtractDialog()
    : TTransferDialog(TextEntry(txExtractTitle), TextEntry(txExtractPakLabel),
                      TextEntry(txExtractDosLabel), labelRight, TextEntry(txExtractButton),
                      extractButtonExtra) {}
