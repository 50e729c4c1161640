/*
 * Walks an archive's members in index order, hands each to a callback, with a SHA-256 of its bytes
 * when asked for, and counts the totals. One route goes over an open archive's index; the other,
 * TStoredListing, reads the directory from disk in chunks. Both report through ListedMember, so a
 * member looks the same on either route. On the stored route Open comes first, then Survey, which
 * counts the totals, sums the digest and decides whether the stored order can stand in for the
 * index's. The listing and the comparison with the disk rest on what Survey left.
 */
#include "pak/paklisting.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <utility>

#include "pak/digeststream.h"
#include "pak/pakdirectory.h"
#include "pak/pakerror.h"

namespace {

// Writes a member's bytes into a stream: pakOk, pakBadMember (bytes outside
// the file), or the copy's error.
using TMemberExtract = std::function<TPakError(const TPakEntry&, TStream&)>;

// Calls each with a member's entry and, where digest is given, the SHA-256
// of its bytes (begun anew in digest) when they lie inside the file.
TPakError ListedMember(const TPakEntry& entry, TDigestStream* digest, const TMemberExtract& extract,
                       const std::function<void(const TListedMember&)>& each) {
  TListedMember member{entry, std::nullopt};
  if (digest) {
    digest->Restart();
    if (digest->Status != stOk) return pakNoMemory;
    const TPakError extracted = extract(entry, *digest);
    // pakBadMember passes both branches: the member still goes to the callback, without a hash,
    // and the walk goes on. Another error returns before the callback sees this member.
    if (extracted == pakOk) {
      member.Sha256 = digest->Hex();
      if (!member.Sha256) return pakNoMemory;
    } else if (extracted != pakBadMember) {
      return extracted;
    }
  }
  each(member);
  return pakOk;
}

// The digest stream for a walk: one for all its members, or none without hashes.
std::unique_ptr<TDigestStream> DigestFor(bool hashes) {
  return hashes ? std::make_unique<TDigestStream>() : nullptr;
}

// Whether one stored name sorts before another as the index orders them.
bool NameBefore(const unsigned char* a, const unsigned char* b) {
  // memcmp takes the bytes as unsigned and does not stop at a NUL, which is the order of
  // TPakIndex::Compare. If the two differed, Survey would accept directories whose order is not
  // the index's.
  return std::memcmp(a, b, pakNameSize) < 0;
}

}  // namespace

TPakTotals ListingTotals(TPakFile& pak) {
  TPakTotals totals;
  const TPakHeader header = PakFileHeader(pak, totals.FileSize);
  const std::vector<TPakEntry>& entries = pak.Index().Entries();
  totals.Members = static_cast<std::int64_t>(entries.size());
  // A negative length counts as 0 instead of lowering the sum: lengths 100, -5 and 20 add up to
  // 120.
  for (const TPakEntry& entry : entries) totals.MemberBytes += std::max(0, entry.Length);
  totals.UnusedBytes = UnusedBytes(header, entries, totals.FileSize);
  return totals;
}

TPakError ForEachListedMember(TPakFile& pak, bool hashes,
                              const std::function<void(const TListedMember&)>& each) {
  const std::unique_ptr<TDigestStream> digest = DigestFor(hashes);
  const auto extract = [&pak](const TPakEntry& entry, TStream& to) {
    return pak.Extract(entry, to);
  };
  for (const TPakEntry& entry : pak.Index().Entries())
    if (const TPakError listed = ListedMember(entry, digest.get(), extract, each); listed != pakOk)
      return listed;
  return pakOk;
}

TPakError ListPakFile(TPakFile& pak, bool hashes, TPakListing& listing) {
  listing = TPakListing{};
  listing.Totals = ListingTotals(pak);
  // The totals are counted first so that this reserve knows the number of members. When the walk
  // below fails, the listing keeps the members reached until then.
  listing.Members.reserve(static_cast<std::size_t>(listing.Totals.Members));
  return ForEachListedMember(
      pak, hashes, [&listing](const TListedMember& member) { listing.Members.push_back(member); });
}

std::unique_ptr<TStoredListing> TStoredListing::Open(std::unique_ptr<TStream> stream,
                                                     TPakError* error) {
  *error = pakReadError;
  if (!stream || stream->Status != stOk) return nullptr;
  std::unique_ptr<TStoredListing> listing(new TStoredListing(std::move(stream)));
  TStream& in = *listing->stream_;
  // The archive need not start at byte 0 of the stream. Positions in the header and the entries
  // count from base_, so each seek adds it.
  listing->base_ = in.GetPos();
  const std::int64_t size = in.GetSize();
  if (listing->base_ < 0 || size < 0) return nullptr;
  // With 1000 bytes in the stream and a start at 200, size_ is 800; a start beyond the end gives
  // 0.
  listing->size_ = std::max<std::int64_t>(0, size - listing->base_);
  *error = pakOk;
  // A file too short for a directory is the index's to judge (refused, or
  // the empty archive started anew).
  if (listing->size_ <= static_cast<std::int64_t>(pakHeaderSize)) return listing;
  in.Seek(listing->base_);
  in.Read(listing->headerBytes_.data(), listing->headerBytes_.size());
  if (in.Status != stOk) {
    *error = pakReadError;
    return nullptr;
  }
  listing->header_ = DecodeHeader(listing->headerBytes_.data());
  // A negative count stands for a directory that is refused. Past this check count_ is at least 0,
  // which the conversion to size_t in Survey needs.
  listing->count_ = StoredEntryCount(listing->header_, listing->size_);
  if (listing->count_ < 0) {
    *error = pakInvalid;
    return nullptr;
  }
  return listing;
}

TPakError TStoredListing::Survey(const std::function<void(const TPakEntry&)>& each) {
  // Set to true only on the last lines, so a survey that fails or breaks off leaves
  // ForEachListedMember with nothing to list.
  inNameOrder_ = false;
  if (size_ <= static_cast<std::int64_t>(pakHeaderSize)) return pakOk;
  totals_ = TPakTotals{};
  totals_.Members = count_;
  totals_.FileSize = size_;
  TUnusedSweep sweep(header_, size_);
  bool inNameOrder = true;
  bool inPositionOrder = true;
  // All zero bytes sort before or equal to every name, so the first entry passes the order check
  // without a special case.
  std::array<unsigned char, pakNameSize> last{};
  digest_ = 0;
  const TPakError read =
      ForEachStoredChunk(*stream_, base_ + header_.DirOffset, count_,
                         [&](const unsigned char* entries, std::size_t n) {
                           for (std::size_t i = 0; i < n; ++i) {
                             const unsigned char* stored = entries + i * pakEntrySize;
                             // Only a strictly smaller name breaks the order. Equal names may
                             // follow each other and keep their stored order, as they do in the
                             // index.
                             if (NameBefore(stored, last.data())) {
                               inNameOrder = false;
                               return false;
                             }
                             std::memcpy(last.data(), stored, pakNameSize);
                             // An unsigned sum wraps without harm and comes out the same in
                             // whatever order the entries are added.
                             digest_ += StoredEntryDigest(stored);
                             const TPakEntry entry = DecodeEntry(stored);
                             totals_.MemberBytes += std::max(0, entry.Length);
                             // After the first entry out of position order the sweep gets no more
                             // entries, and its result is not used.
                             if (inPositionOrder)
                               inPositionOrder = sweep.Add(entry.Position, entry.Length);
                             if (each) each(entry);
                           }
                           return true;
                         });
  // For a directory out of name order the totals and the digest cover only the entries before the
  // break, and the callback has already seen those. The caller has to ask InNameOrder() before it
  // uses any of them.
  if (read != pakOk || !inNameOrder) return read;
  if (inPositionOrder) {
    totals_.UnusedBytes = sweep.Unused();
  } else {
    // The extents alone, 8 bytes a member, sorted for the sweep.
    std::vector<TStoredExtent> extents;
    try {
      // Reserved for all entries at once, so that running out of memory shows here and adding the
      // extents in the pass below needs no further allocation.
      extents.reserve(static_cast<std::size_t>(count_));
    } catch (const std::bad_alloc&) {
      return pakNoMemory;
    }
    const TPakError gathered =
        ForEachStoredChunk(*stream_, base_ + header_.DirOffset, count_,
                           [&extents](const unsigned char* entries, std::size_t n) {
                             for (std::size_t i = 0; i < n; ++i) {
                               const TPakEntry entry = DecodeEntry(entries + i * pakEntrySize);
                               extents.emplace_back(entry.Position, entry.Length);
                             }
                             return true;
                           });
    if (gathered != pakOk) return gathered;
    totals_.UnusedBytes = UnusedBytes(header_, std::move(extents), size_);
  }
  inNameOrder_ = true;
  return pakOk;
}

TPakError TStoredListing::ForEachListedMember(
    bool hashes, const std::function<void(const TListedMember&)>& each) {
  // Returns pakOk without a single call, so the result alone does not tell an unlisted directory
  // from an empty one; InNameOrder() does.
  if (!inNameOrder_) return pakOk;
  const std::unique_ptr<TDigestStream> digest = DigestFor(hashes);
  // With hashes, Extract moves the position of the same stream the directory is read from, so the
  // walk over the chunks must not count on the position staying where it left it.
  const auto extract = [this](const TPakEntry& entry, TStream& to) { return Extract(entry, to); };
  TPakError listed = pakOk;
  const TPakError read =
      ForEachStoredChunk(*stream_, base_ + header_.DirOffset, count_,
                         [&](const unsigned char* entries, std::size_t n) {
                           for (std::size_t i = 0; i < n && listed == pakOk; ++i)
                             listed = ListedMember(DecodeEntry(entries + i * pakEntrySize),
                                                   digest.get(), extract, each);
                           return listed == pakOk;
                         });
  // A callback that returns false only ends the walk; the reason for it is in listed. A failed
  // read of the directory itself goes first.
  return read != pakOk ? read : listed;
}

TPakError TStoredListing::Extract(const TPakEntry& entry, TStream& destination) {
  // As TPakFile::Extract: the size known from before, looked at again only
  // for a member that ends beyond it.
  if (!MemberWithin(entry, size_)) {
    // The file may have grown since size_ was taken. If the size cannot be read, the old one
    // stays, and Reset clears the failure before the second check.
    const std::int64_t size = stream_->GetSize();
    if (size >= 0) size_ = std::max<std::int64_t>(0, size - base_);
    stream_->Reset();
    if (!MemberWithin(entry, size_)) return pakBadMember;
  }
  stream_->Seek(base_ + entry.Position);
  const TPakError copied =
      TPakFile::CopyBlocks(*stream_, destination, pakCopyBlockSize, entry.Length);
  // The copy's error is already in copied. Without the Reset, one unreadable member would leave
  // the stream in its error state for the reads that follow.
  stream_->Reset();
  return copied;
}

// Goes from cheap to costly: the size, then the header bytes, then a pass over the whole
// directory. It needs a Survey that ran to its end, since digest_ comes from there. The members'
// own bytes are not compared.
bool TStoredListing::DirectoryOnDiskUnchanged() {
  std::array<unsigned char, pakHeaderSize> header{};
  const std::int64_t size = stream_->GetSize();
  if (size < 0) {
    stream_->Reset();
    return false;
  }
  if (size - base_ < static_cast<std::int64_t>(pakHeaderSize)) return false;
  stream_->Seek(base_);
  stream_->Read(header.data(), header.size());
  // Equal header bytes mean that header_ and count_, decoded from them in Open, still describe the
  // directory that the digest below reads.
  if (stream_->Status != stOk || header != headerBytes_) {
    stream_->Reset();
    return false;
  }
  return StoredDirectoryDigest(*stream_, base_ + header_.DirOffset, count_) == digest_;
}
