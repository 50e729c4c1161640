// TProgressStream: a file stream that, before each block of pakCopyBlockSize
// bytes it writes (however many blocks one write holds), and before each run
// the kernel copies into it, reports how many bytes the file holds so far, so
// the copying code knows nothing of the display.
#pragma once

#include <cstdint>
#include <string>

#include "ops/report.h"
#include "runtime/stream.h"

class TProgressStream : public TDosStream {
 public:
  TProgressStream(const std::string& fileName, std::uint16_t mode, TReporter& reporter)
      : TDosStream(fileName, mode), reporter_(reporter) {}
  void Write(const void* buffer, std::uint32_t count) override;
  std::int64_t CopyFrom(TStream& source, std::int64_t count) override;

 private:
  TReporter& reporter_;
};
