// Fixtures for the engine's tests: a temporary folder, whole-file reads and
// writes, archives assembled byte by byte without the engine, and a memory
// stream that records its writes and can be made to fail.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "pak/pakformat.h"
#include "runtime/stream.h"

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string Path(const std::string& name) const { return (root_ / name).string(); }

 private:
  std::filesystem::path root_;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
// What the file system holds for the file, space reserved behind its end included.
std::int64_t AllocatedBytes(const std::string& path);

std::string Int32Bytes(std::int32_t value);
std::string HeaderBytes(const char* magic, std::int32_t dirOffset, std::int32_t dirLength);
std::string EntryBytes(const std::string& name, std::int32_t position, std::int32_t length);

struct TMember {
  std::string name;
  std::string data;
};
// Header, the members' data in the given order, and their directory in the
// given order: what another producer could have written.
std::string BuildArchive(const std::vector<TMember>& members);

// Archives laid out piece by piece: members and gaps in the order given.
using TMembers = std::map<std::string, std::string>;
struct TPiece {
  std::string name;  // empty for a gap
  std::string data;
};
// A gap of filler bytes.
TPiece Gap(std::size_t length);
// Header, the pieces in order, and the directory of the members (in the order
// given) behind them, or in front of them when directoryFirst.
std::string LayOut(const std::vector<TPiece>& pieces, bool directoryFirst = false);
TMembers MembersOf(const std::vector<TPiece>& pieces);
// Empty when the bytes are a valid archive holding exactly these members (by
// name and bytes), else what is wrong.
std::string ArchiveProblem(const std::string& bytes, const TMembers& members);

// Where the members of a compacted archive end: each follows the one before
// it packed, or a large one on the next 4 KiB block with zeros in front of it;
// -1 when one does not.
std::int64_t CompactedEnd(const std::string& bytes);

// Text of a name field, for readable failures.
std::string NameText(const TPakName& name);

class TMemoryStream : public TStream {
 public:
  explicit TMemoryStream(std::string bytes = {}) : data(std::move(bytes)) {}

  void Read(void* buffer, std::uint32_t count) override;
  void Write(const void* buffer, std::uint32_t count) override;
  std::int64_t GetPos() override { return pos; }
  std::int64_t GetSize() override;
  void Seek(std::int64_t to) override { pos = to; }
  void Truncate() override { data.resize(static_cast<std::size_t>(pos)); }

  std::string data;
  std::int64_t pos = 0;
  std::vector<std::uint32_t> reads;
  std::vector<std::uint32_t> writes;
  // A write that would make the data longer than this fails (a full disk).
  std::size_t capacity = SIZE_MAX;
  // Reads fail once this many bytes have been read.
  std::int64_t readableBytes = INT64_MAX;
  // The size check of this number (the first is 0) fails, as fstat may where a
  // network or FUSE file system reports an error.
  std::int64_t failingSizeCheck = -1;
  std::int64_t sizeChecks = 0;
};
