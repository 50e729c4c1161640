#include "ops/pakreport.h"

#include "ops/messages.h"
#include "pak/pakerror.h"

namespace {

// Message table entries: the "Error : %s" format and the first error code text.
constexpr int errorFormatEntry = 3;
constexpr int errorTextEntry = 9;

}  // namespace

void ReportPakError(std::uint16_t code, const std::string& file) {
  const std::string text(MsgTable(errorTextEntry + code));
  if (code <= pakNotFound) {
    WriteMsgLn(FormatMsg(MsgTable(errorFormatEntry), {text}));
  } else {
    WriteMsgLn(FormatMsg(TextEntry(txErrorInFile), {text, file}));
  }
}
