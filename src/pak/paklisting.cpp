#include "pak/paklisting.h"

#include <algorithm>

#include "pak/digeststream.h"
#include "pak/pakdirectory.h"
#include "pak/pakerror.h"

TPakResult<std::string> MemberSha256(TPakFile& pak, const TPakEntry& entry) {
  TDigestStream digest;
  if (digest.Status != stOk) return {{}, pakNoMemory};
  if (const TPakError extracted = pak.Extract(entry, digest); extracted != pakOk)
    return {{}, extracted};
  std::optional<std::string> hex = digest.Hex();
  if (!hex) return {{}, pakNoMemory};
  return {std::move(*hex), pakOk};
}

TPakError ListPakFile(TPakFile& pak, bool hashes, TPakListing& listing) {
  listing = TPakListing{};
  const TPakDirectory directory = PakFileDirectory(pak);
  for (const TPakEntry& entry : directory.Entries) {
    TListedMember member{entry, std::nullopt};
    if (hashes) {
      TPakResult<std::string> hash = MemberSha256(pak, entry);
      if (hash.Ok())
        member.Sha256 = std::move(hash.Value);
      else if (hash.Error != pakBadMember)
        return hash.Error;
    }
    listing.MemberBytes += std::max(0, entry.Length);
    listing.Members.push_back(std::move(member));
  }
  listing.FileSize = directory.FileSize;
  listing.UnusedBytes = UnusedBytes(directory);
  return pakOk;
}
