#include "ops/listing.h"

#include "ops/messages.h"
#include "runtime/displaytext.h"

namespace {

// Bytes, and cells on the screen, of the name column of a list line.
constexpr std::size_t listNameWidth = 56;

}  // namespace

std::string PakListLine(const TPakEntry& entry) {
  std::string line = FormatText(txListLine, {PakToDosName(entry.Name), entry.Position, entry.Length});
  // The format pads the name to 56 bytes; a name whose characters take more
  // than a byte each gets the blanks that make its column 56 cells wide too.
  if (line.size() >= listNameWidth) {
    const int cells = TextWidth(std::string_view(line).substr(0, listNameWidth));
    line.insert(listNameWidth, static_cast<std::size_t>(static_cast<int>(listNameWidth) - cells), ' ');
  }
  return line;
}
