#include "ops/listing.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "ops/messages.h"
#include "runtime/displaytext.h"

namespace {

// Bytes, and cells on the screen, of the name column of a list line.
constexpr std::size_t listNameWidth = 56;
// The width of each number column.
constexpr std::size_t listNumberWidth = 8;
// Lines are written once they fill this much.
constexpr std::size_t listingRun = 64 * 1024;

// A blank, then the number right-aligned in its column (wider when it needs).
void AppendNumberColumn(std::string& out, std::int32_t value) {
  char digits[16];
  const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), value);
  (void)error;  // 16 characters hold every 32-bit number
  const auto length = static_cast<std::size_t>(end - digits);
  out.append(1 + (length < listNumberWidth ? listNumberWidth - length : 0), ' ');
  out.append(digits, length);
}

}  // namespace

std::string PakListLine(const TPakEntry& entry) {
  return NameColumnInCells(
      FormatText(txListLine, {PakToDosName(entry.Name), entry.Position, entry.Length}));
}

std::string NameColumnInCells(std::string line) {
  if (line.size() >= listNameWidth) {
    const int cells = TextWidth(std::string_view(line).substr(0, listNameWidth));
    line.insert(listNameWidth, static_cast<std::size_t>(static_cast<int>(listNameWidth) - cells),
                ' ');
  }
  return line;
}

void AppendListLine(std::string& out, const TPakEntry& entry) {
  const char* name = entry.Name.data();
  const std::size_t length = ::strnlen(name, entry.Name.size());
  // A name of printable ASCII is one cell a byte and needs no escapes; any
  // other takes the general way.
  const bool plain = std::all_of(name, name + length, [](char c) { return c >= 0x20 && c < 0x7F; });
  if (!plain) {
    out += EscapeForTerminal(PakListLine(entry));
    out += '\n';
    return;
  }
  out.append(name, length);
  out.append(listNameWidth - length, ' ');
  AppendNumberColumn(out, entry.Position);
  AppendNumberColumn(out, entry.Length);
  out += '\n';
}

void WriteListing(const TPakIndex& index, std::ostream& out) {
  std::string run;
  run.reserve(listingRun + 512);
  for (int i = 0; i < index.Count(); ++i) {
    AppendListLine(run, index.At(i));
    if (run.size() >= listingRun) {
      out.write(run.data(), static_cast<std::streamsize>(run.size()));
      run.clear();
    }
  }
  out.write(run.data(), static_cast<std::streamsize>(run.size()));
}
