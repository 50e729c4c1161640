/*
 * Builds a fixed-size dialog of two input lines above a default button and a Cancel button, and
 * converts the two texts to and from its record. A record keeps each text as a length byte
 * followed by its characters, so both directions hold the length to 79. The constructor creates
 * the controls and keeps pointers to the two input lines. Valid later reads these to add the texts
 * to the history lists, if the dialog was given any.
 */
#include "ui/transferdialog.h"

#include <algorithm>

#include "framework/button.h"
#include "framework/filedialog.h"
#include "framework/history.h"
#include "framework/inputline.h"
#include "framework/label.h"
#include "ops/messages.h"

namespace {

const TRect dialogBounds{15, 7, 64, 16};
constexpr int labelLeft = 2;
constexpr int inputLeft = 21;
constexpr int inputRight = 46;
constexpr int firstRow = 2;
constexpr int secondRow = 4;
constexpr int buttonTop = 6;
constexpr int buttonBottom = 8;
constexpr int okLeft = 3;
// The Cancel button's left edge is this minus the length of its text.
constexpr int cancelRightAnchor = 44;
constexpr int cancelRight = 46;
// A history's drop-down icon beside its line.
constexpr int historyWidth = 3;

// Bytes after the copied text keep what they held, so only the length byte marks where the text
// ends.
void SetField(unsigned char* field, std::string_view text) {
  const std::size_t length = std::min<std::size_t>(text.size(), TTransferRecord::maxText);
  field[0] = static_cast<unsigned char>(length);
  std::copy_n(text.begin(), length, field + 1);
}

std::string FieldText(const unsigned char* field) {
  // A length byte can say up to 255, but the field has room for 79 characters; the limit keeps the
  // read inside the array.
  const std::size_t length = std::min<std::size_t>(field[0], TTransferRecord::maxText);
  return {reinterpret_cast<const char*>(field + 1), length};
}

}  // namespace

TTransferRecord::TTransferRecord(std::string_view first, std::string_view second) {
  SetField(FirstField, first);
  SetField(SecondField, second);
}

std::string TTransferRecord::First() const { return FieldText(FirstField); }
std::string TTransferRecord::Second() const { return FieldText(SecondField); }

TTransferDialog::TTransferDialog(std::string_view title, std::string_view firstLabel,
                                 std::string_view secondLabel, int labelRight,
                                 std::string_view okTitle, int okWidthExtra,
                                 std::optional<TTransferHistories> histories)
    : TDialog(dialogBounds, title), histories_(histories) {
  Options |= ofCentered;
  Palette = dpBlueDialog;

  // With histories the line ends at 46 - 3 + 2 = 45 and its icon covers columns 45 to 47, inside
  // the 49-column dialog.
  const int right = histories ? inputRight - historyWidth + 2 : inputRight;
  // One line of the dialog: its input line, its label and, when asked for, its history list.
  const auto insertLine = [&](int row, std::string_view label,
                              std::optional<std::uint8_t> historyId) {
    // The input line comes first because the label and the history are both constructed with a
    // pointer to it.
    auto* line = new TInputLine(TRect(inputLeft, row, right, row + 1), TTransferRecord::maxText);
    Insert(line);
    Insert(new TLabel(TRect(labelLeft, row, labelRight, row + 1), label, line));
    if (historyId)
      Insert(new THistory(TRect(right, row, right + historyWidth, row + 1), line, *historyId));
    return line;
  };
  first_ =
      insertLine(firstRow, firstLabel, histories ? std::optional(histories->First) : std::nullopt);
  second_ = insertLine(secondRow, secondLabel,
                       histories ? std::optional(histories->Second) : std::nullopt);

  // This is an edge, not a width: the button is okRight - okLeft columns wide.
  const auto okRight = static_cast<int>(okTitle.size()) + okWidthExtra;
  Insert(new TButton(TRect(okLeft, buttonTop, okRight, buttonBottom), okTitle, cmOK, bfDefault));
  const std::string_view cancelTitle = TextEntry(txCancelButton);
  // A longer text grows the button to the left: 10 characters give columns 34 to 46, always two
  // more than the text.
  const auto cancelLeft = cancelRightAnchor - static_cast<int>(cancelTitle.size());
  Insert(new TButton(TRect(cancelLeft, buttonTop, cancelRight, buttonBottom), cancelTitle, cmCancel,
                     bfNormal));
  // Inserting made the last control current; the dialog opens on the first line.
  SelectNext(false);
}

bool TTransferDialog::Valid(std::uint16_t command) {
  // The base class decides first, so a refused OK leaves the histories untouched.
  if (!TDialog::Valid(command)) return false;
  if (command == cmOK && histories_) {
    if (!first_->Data.empty()) HistoryAdd(histories_->First, first_->Data);
    if (!second_->Data.empty()) HistoryAdd(histories_->Second, second_->Data);
  }
  return true;
}
