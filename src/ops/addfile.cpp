#include "ops/addfile.h"

#include <filesystem>
#include <memory>

#include "framework/runtime/stream.h"
#include "ops/messages.h"
#include "ops/pakreport.h"
#include "pak/pakerror.h"
#include "ui/pakwindow.h"

namespace {

// Message table entries.
constexpr int addingEntry = 1;
constexpr int cantOpenEntry = 2;

}  // namespace

void AddFile(const std::string& dosName, const std::string& pakName, TPakWindow& window) {
  WriteMsgLn(FormatMsg(MsgTable(addingEntry), {dosName, pakName}));
  // A named pipe is not opened: that waits for a writer, which may never come,
  // and a pipe reports no size, so nothing of it could be added anyway.
  std::error_code error;
  std::unique_ptr<TDosStream> source;
  if (!std::filesystem::is_fifo(dosName, error))
    source = std::make_unique<TDosStream>(dosName, stOpenRead);
  if (!source || source->Status != stOk) {
    // Two blanks before the colon: this line raises no error box.
    WriteMsgLn(FormatMsg(MsgTable(cantOpenEntry), {dosName}));
    return;
  }
  window.PakFile->Add(DosToPakName(pakName), source.get());
  // A failed write is the archive's; anything else is the file's.
  if (PakError != pakOk)
    ReportPakError(PakError, PakError == pakWriteError ? window.FileName : dosName);
  source.reset();  // closes the file
  // Shown anew whether or not the add went through: the new member at its place.
  window.ListBox->NewList(&window.PakFile->Index());
}
