/*
 * Builds a listing by walking the directory's entries and, when hashes are asked for, extracting
 * each member into a stream that feeds SHA-256 and drops the bytes, so the stream never holds a
 * member's data. Trouble in the digest library is kept in that stream's Status, which MemberSha256
 * and Hex test.
 */
#include "pak/paklisting.h"

#include <algorithm>
#include <array>
#include <memory>
#include <openssl/evp.h>

#include "pak/pakdirectory.h"
#include "pak/pakerror.h"

namespace {

// A stream that takes a member's bytes and keeps only their digest.
class TDigestStream : public TStream {
 public:
  // A failed set-up is recorded as a write error, since a constructor returns nothing;
  // MemberSha256 looks for it before extracting and reports pakNoMemory.
  TDigestStream() : context_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
    if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1)
      Error(stWriteError, 0);
  }
  void Read(void*, std::uint32_t) override { Error(stReadError, 0); }
  void Write(const void* buffer, std::uint32_t count) override {
    if (Status != stOk) return;
    if (EVP_DigestUpdate(context_.get(), buffer, count) != 1) Error(stWriteError, 0);
    size_ += count;
  }
  // Position and size are both the bytes taken so far. Seek does nothing, so the bytes have to
  // arrive in order from the member's start.
  std::int64_t GetPos() override { return size_; }
  std::int64_t GetSize() override { return size_; }
  void Seek(std::int64_t) override {}
  void Truncate() override {}

  // Finalizing ends the digest, so call this once, after the last write.
  std::optional<std::string> Hex() {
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

 private:
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context_;
  std::int64_t size_ = 0;
};

}  // namespace

std::optional<std::string> MemberSha256(TPakFile& pak, const TPakEntry& entry,
                                        std::uint16_t* error) {
  std::uint16_t ignored = pakOk;
  std::uint16_t& outcome = error != nullptr ? *error : ignored;
  TDigestStream digest;
  if (digest.Status != stOk) {
    outcome = pakNoMemory;
    return std::nullopt;
  }
  outcome = pak.Extract(entry, digest);
  if (outcome != pakOk) return std::nullopt;
  std::optional<std::string> hex = digest.Hex();
  if (!hex) outcome = pakNoMemory;
  return hex;
}

std::uint16_t ListPakFile(TPakFile& pak, bool hashes, TPakListing& listing) {
  listing = TPakListing{};
  const TPakDirectory directory = PakFileDirectory(pak);
  for (const TPakEntry& entry : directory.Entries) {
    TListedMember member{entry, std::nullopt};
    if (hashes) {
      std::uint16_t error = pakOk;
      member.Sha256 = MemberSha256(pak, entry, &error);
      // A member outside the file is listed without a hash; any other failure ends the listing,
      // with FileSize and UnusedBytes still 0.
      if (error != pakOk && error != pakBadMember) return error;
    }
    // A negative length counts as 0 and cannot lower the total.
    listing.MemberBytes += std::max(0, entry.Length);
    listing.Members.push_back(std::move(member));
  }
  listing.FileSize = directory.FileSize;
  listing.UnusedBytes = UnusedBytes(directory);
  return pakOk;
}
