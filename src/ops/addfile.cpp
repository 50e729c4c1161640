#include "ops/addfile.h"

#include <memory>

#include "runtime/stream.h"
#include "ops/messages.h"
#include "ops/pakreport.h"
#include "pak/membername.h"
#include "pak/pakerror.h"
#include "ui/pakwindow.h"

namespace {

// Message table entries.
constexpr int addingEntry = 1;
constexpr int cantOpenEntry = 2;

}  // namespace

void AddFile(const std::string& dosName, const std::string& pakName, TPakWindow& window) {
  const TCleanName member = CleanMemberName(pakName);
  WriteMsgLn(FormatMsg(MsgTable(addingEntry), {dosName, member.Name}));
  if (member.Status != pakOk) {
    // Refused whole: a cut name could replace another member of the same first
    // 56 bytes, and an unsafe one is what extractors write outside their folder.
    ReportPakError(member.Status, member.Name);
    return;
  }
  // A named pipe, like a folder, is refused by the stream.
  auto source = std::make_unique<TDosStream>(dosName, stOpenRead);
  if (source->Status != stOk) {
    // Two blanks before the colon: this line raises no error box.
    WriteMsgLn(FormatMsg(MsgTable(cantOpenEntry), {dosName}));
    return;
  }
  window.PakFile->Add(DosToPakName(member.Name), source.get());
  // A failed write, or an archive that would grow too large, is the
  // archive's; anything else is the file's.
  if (PakError != pakOk)
    ReportPakError(PakError, PakError == pakWriteError || PakError == pakTooLarge ? window.FileName : dosName);
  source.reset();  // closes the file
  // Shown anew whether or not the add went through: the new member at its place.
  window.ListBox->NewList(&window.PakFile->Index());
}
