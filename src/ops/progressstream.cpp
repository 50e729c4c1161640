#include "ops/progressstream.h"

#include "pak/pakfile.h"

void TProgressStream::Write(const void* buffer, std::uint32_t count) {
  // Before each block of the run: the bytes written so far, so a copy never
  // shows a full bar. The stream counts them itself (the file is written from
  // its start, so its position is its size); asking the file would cost a
  // system call per block.
  const std::int64_t written = GetPos();
  if (written >= 0) {
    for (std::uint32_t block = 0; block < count; block += pakCopyBlockSize)
      reporter_.ProgressValue(written + block);
  }
  TDosStream::Write(buffer, count);
}

std::int64_t TProgressStream::CopyFrom(TStream& source, std::int64_t count) {
  // One report a run: the kernel's copy of it is one call.
  const std::int64_t written = GetPos();
  if (written >= 0 && source.FileHandle() >= 0) reporter_.ProgressValue(written);
  return TDosStream::CopyFrom(source, count);
}
