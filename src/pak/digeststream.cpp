#include "pak/digeststream.h"

#include <array>

TDigestStream::TDigestStream() : context_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
  if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1)
    Error(stWriteError, 0);
}

void TDigestStream::Write(const void* buffer, std::uint32_t count) {
  if (Status != stOk) return;
  if (EVP_DigestUpdate(context_.get(), buffer, count) != 1) Error(stWriteError, 0);
  size_ += count;
}

std::optional<std::string> TDigestStream::Hex() {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (Status != stOk || EVP_DigestFinal_ex(context_.get(), digest.data(), &length) != 1)
    return std::nullopt;
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    hex += digits[digest[i] >> 4];
    hex += digits[digest[i] & 0x0F];
  }
  return hex;
}
