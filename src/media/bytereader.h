// Little-endian fields read from a byte span with their bounds checked: a read
// past the end yields zero and leaves the reader failed, so a decoder reads its
// header first and checks Ok() once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

class TByteReader {
 public:
  explicit TByteReader(std::span<const std::uint8_t> bytes, std::size_t pos = 0)
      : bytes_(bytes), pos_(pos), ok_(pos <= bytes.size()) {}

  std::uint8_t U8() { return static_cast<std::uint8_t>(Take(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Take(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Take(4)); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  float F32() {
    const std::uint32_t bits = U32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // The next count bytes, or an empty span (and failed) when fewer remain.
  std::span<const std::uint8_t> Bytes(std::size_t count) {
    if (!ok_ || count > Remaining()) {
      ok_ = false;
      return {};
    }
    auto result = bytes_.subspan(pos_, count);
    pos_ += count;
    return result;
  }
  void Skip(std::size_t count) { (void)Bytes(count); }

  bool Ok() const { return ok_; }
  std::size_t Pos() const { return pos_; }
  std::size_t Remaining() const { return ok_ ? bytes_.size() - pos_ : 0; }

 private:
  std::uint64_t Take(std::size_t count) {
    auto field = Bytes(count);
    std::uint64_t value = 0;
    for (std::size_t i = field.size(); i-- > 0;) value = value << 8 | field[i];
    return value;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_;
  bool ok_;
};
