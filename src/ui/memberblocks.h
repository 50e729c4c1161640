// The bytes of one member of an open archive, read a block at a time as a
// viewer asks for them: the member is never read whole into memory. Or the
// bytes of a file held whole (a game folder's copy), served the same way.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pak/pakfile.h"

class TMemberBlocks {
 public:
  // Blocks are this large and start at multiples of it.
  static constexpr std::uint32_t BlockSize = 65536;

  TMemberBlocks(TPakFile& archive, const TPakEntry& entry) : archive_(&archive), entry_(entry) {}
  explicit TMemberBlocks(std::string bytes);

  std::int64_t Size() const { return entry_.Length < 0 ? 0 : entry_.Length; }
  const TPakEntry& Entry() const { return entry_; }

  // Up to count bytes from offset (fewer at the member's end). A failed read
  // yields what was read before it and leaves Error() at the engine's code.
  std::vector<std::uint8_t> Read(std::int64_t offset, std::size_t count);
  TPakError Error() const { return error_; }

 private:
  // The block that holds offset, from the last one read when it is that one.
  std::span<const std::uint8_t> BlockAt(std::int64_t offset);

  TPakFile* archive_ = nullptr;  // none: the bytes are held
  TPakEntry entry_;
  std::string held_;
  std::int64_t blockStart_ = -1;
  std::vector<std::uint8_t> block_;
  TPakError error_ = pakOk;
};
