#include "pak/paklisting.h"

#include <algorithm>

#include "pak/digeststream.h"
#include "pak/pakdirectory.h"
#include "pak/pakerror.h"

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
      if (error != pakOk && error != pakBadMember) return error;
    }
    listing.MemberBytes += std::max(0, entry.Length);
    listing.Members.push_back(std::move(member));
  }
  listing.FileSize = directory.FileSize;
  listing.UnusedBytes = UnusedBytes(directory);
  return pakOk;
}
