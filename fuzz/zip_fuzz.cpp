// Opens arbitrary bytes as a pk3 (a zip) and reads every entry it lists:
// the reader must refuse or read, never crash, and an entry it reads whole
// must be of the size its directory gave. An entry's reading stops after
// 1 MiB, so that a small input claiming gigabytes costs no time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "game/zipsource.h"

namespace {

constexpr std::size_t readLimit = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const char> bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto source = OpenZipBytes(bytes, "fuzz.pk3", error);
  if (!source) {
    if (error.empty()) std::abort();
    return 0;
  }
  for (const TSourceFile& file : source->Files()) {
    std::int64_t read = 0;
    const bool whole = source->Read(
        file,
        [&](std::span<const char> block) {
          read += static_cast<std::int64_t>(block.size());
          return static_cast<std::size_t>(read) <= readLimit;
        },
        error);
    if (whole && read != file.Size) std::abort();
    if (!whole && read <= static_cast<std::int64_t>(readLimit) && error.empty()) std::abort();
  }
  return 0;
}
