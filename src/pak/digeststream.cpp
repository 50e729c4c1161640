/*
 * Feeds written bytes to a SHA-256 context while counting them, and gives the digest as hex text.
 * Hex finalizes the context, so Restart must come before the next Write; an error in Status turns
 * Write and Hex away.
 */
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
  std::string hex(2 * std::size_t{length}, '0');
  // The high half of each byte comes first: 0xA7 becomes "a7".
  for (unsigned int i = 0; i < length; ++i) {
    hex[2 * i] = digits[digest[i] >> 4];
    hex[2 * i + 1] = digits[digest[i] & 0x0F];
  }
  return hex;
}

void TDigestStream::Restart() {
  Reset();
  size_ = 0;
#if OPENSSL_VERSION_NUMBER >= 0x30000000L
  // The digest the context already holds, not looked up again by its name.
  const int begun = context_ ? EVP_DigestInit_ex2(context_.get(), nullptr, nullptr) : 0;
#else
  const int begun = context_ ? EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) : 0;
#endif
  // A context that was never made leaves begun at 0, so the error is set again after Reset.
  if (begun != 1) Error(stWriteError, 0);
}
