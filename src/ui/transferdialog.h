// The layout the Add and Extract dialogs share: two labelled input lines of 79
// characters, a default button and a Cancel button, in blue dialog colours,
// centred on the desktop. Their data record is TTransferRecord.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/dialog.h"

class TInputLine;

// The two texts exchanged with an Add or Extract dialog, in the input lines'
// record form: a length byte and up to 79 characters each.
struct TTransferRecord {
  static constexpr int maxText = 79;

  TTransferRecord() = default;
  // Each text is cut to maxText characters.
  TTransferRecord(std::string_view first, std::string_view second);
  std::string First() const;
  std::string Second() const;

  unsigned char FirstField[maxText + 1]{};
  unsigned char SecondField[maxText + 1]{};
};

// History lists for the two lines: the list ids, each line one shorter for its
// drop-down icon. A dialog that has them adds both texts to their lists when it
// ends with OK.
struct TTransferHistories {
  std::uint8_t First = 0;
  std::uint8_t Second = 0;
};

class TTransferDialog : public TDialog {
 public:
  bool Valid(std::uint16_t command) override;

 protected:
  // labelRight: the right edge of both labels; the default button's right edge
  // is the length of okTitle (tilde marks included) plus okWidthExtra.
  TTransferDialog(std::string_view title, std::string_view firstLabel, std::string_view secondLabel,
                  int labelRight, std::string_view okTitle, int okWidthExtra,
                  std::optional<TTransferHistories> histories = std::nullopt);

 private:
  TInputLine* first_ = nullptr;
  TInputLine* second_ = nullptr;
  std::optional<TTransferHistories> histories_;
};
