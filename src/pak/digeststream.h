// TDigestStream: a stream that takes bytes and keeps only their SHA-256
// (libcrypto), for the listings' hashes of members and of a stack's copies.
#pragma once

#include <memory>
#include <openssl/evp.h>
#include <optional>
#include <string>

#include "runtime/stream.h"

class TDigestStream : public TStream {
 public:
  TDigestStream();
  void Read(void*, std::uint32_t) override { Error(stReadError, 0); }
  void Write(const void* buffer, std::uint32_t count) override;
  std::int64_t GetPos() override { return size_; }
  std::int64_t GetSize() override { return size_; }
  void Seek(std::int64_t) override {}
  void Truncate() override {}

  // The digest of what was written, as 64 lower-case hex digits; none after
  // an error.
  std::optional<std::string> Hex();
  // Begins a new digest, of nothing yet: one stream serves member after
  // member without a context made for each.
  void Restart();

 private:
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context_;
  std::int64_t size_ = 0;
};
