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

TPakTotals ListingTotals(TPakFile& pak) {
  TPakTotals totals;
  const TPakHeader header = PakFileHeader(pak, totals.FileSize);
  const std::vector<TPakEntry>& entries = pak.Index().Entries();
  totals.Members = static_cast<std::int64_t>(entries.size());
  for (const TPakEntry& entry : entries) totals.MemberBytes += std::max(0, entry.Length);
  totals.UnusedBytes = UnusedBytes(header, entries, totals.FileSize);
  return totals;
}

TPakError ForEachListedMember(TPakFile& pak, bool hashes,
                              const std::function<void(const TListedMember&)>& each) {
  for (const TPakEntry& entry : pak.Index().Entries()) {
    TListedMember member{entry, std::nullopt};
    if (hashes) {
      TPakResult<std::string> hash = MemberSha256(pak, entry);
      if (hash.Ok())
        member.Sha256 = std::move(hash.Value);
      else if (hash.Error != pakBadMember)
        return hash.Error;
    }
    each(member);
  }
  return pakOk;
}

TPakError ListPakFile(TPakFile& pak, bool hashes, TPakListing& listing) {
  listing = TPakListing{};
  listing.Totals = ListingTotals(pak);
  listing.Members.reserve(static_cast<std::size_t>(listing.Totals.Members));
  return ForEachListedMember(
      pak, hashes, [&listing](const TListedMember& member) { listing.Members.push_back(member); });
}
