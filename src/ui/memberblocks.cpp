/*
 * Serves byte ranges of a member from a single cached block, or from a string held whole when
 * there is no archive. Read joins the pieces that BlockAt returns, and a piece stays valid until
 * BlockAt loads another block.
 */
#include "ui/memberblocks.h"

#include <algorithm>
#include <climits>

TMemberBlocks::TMemberBlocks(std::string bytes) : held_(std::move(bytes)) {
  entry_.Length = static_cast<std::int32_t>(std::min<std::size_t>(held_.size(), INT32_MAX));
}

std::span<const std::uint8_t> TMemberBlocks::BlockAt(std::int64_t offset) {
  if (archive_ == nullptr) {
    if (offset < 0 || static_cast<std::uint64_t>(offset) >= held_.size()) return {};
    return std::span(reinterpret_cast<const std::uint8_t*>(held_.data()), held_.size())
        .subspan(static_cast<std::size_t>(offset));
  }
  // Offset 70000 falls in the block at 65536, 4464 bytes in.
  const std::int64_t start = offset - offset % BlockSize;
  if (start != blockStart_) {
    block_.resize(BlockSize);
    const TPakResult<std::uint32_t> read =
        archive_->ReadRange(entry_, start, block_.data(), BlockSize);
    if (!read.Ok()) {
      // Dropping the block makes the next call try the read again; error_ stays set even if that
      // succeeds.
      error_ = read.Error;
      block_.clear();
      blockStart_ = -1;
      return {};
    }
    block_.resize(read.Value);
    blockStart_ = start;
  }
  const auto within = static_cast<std::size_t>(offset - start);
  if (within >= block_.size()) return {};
  return std::span<const std::uint8_t>(block_).subspan(within);
}

std::vector<std::uint8_t> TMemberBlocks::Read(std::int64_t offset, std::size_t count) {
  std::vector<std::uint8_t> bytes;
  if (offset < 0) return bytes;
  // An offset past the end makes the difference negative, which clamps to a count of 0.
  count = static_cast<std::size_t>(
      std::clamp<std::int64_t>(Size() - offset, 0, static_cast<std::int64_t>(count)));
  bytes.reserve(count);
  while (bytes.size() < count) {
    const auto part = BlockAt(offset + static_cast<std::int64_t>(bytes.size()));
    if (part.empty()) break;
    const std::size_t take = std::min(part.size(), count - bytes.size());
    bytes.insert(bytes.end(), part.begin(), part.begin() + static_cast<std::ptrdiff_t>(take));
  }
  return bytes;
}
