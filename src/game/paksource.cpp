/*
 * Turns a PAK archive's directory into a list of files and later reads members straight from the
 * archive. OpenPakSource opens the stream, reads and checks the directory, and has Take copy the
 * names, lengths and positions, so the directory itself can go when opening ends. Read then needs
 * only a TSourceFile, the file size noted by Take and the stream the source owns. That stream has
 * one position shared by the reads, so they must not overlap.
 */
#include "game/paksource.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "pak/pakdirectory.h"
#include "pak/pakerror.h"
#include "runtime/stream.h"

namespace {

// The copy block, as the engine's member transfer uses.
constexpr std::uint32_t blockSize = 65024;

// The order of files_ carries meaning: of equal names the stack takes the first as the winner, so
// Take has to settle it before the source is handed out.
class TPakSource final : public TStackSource {
 public:
  TPakSource(std::unique_ptr<TDosStream> stream, const std::string& path)
      : TStackSource(TSourceKind::Pak, path), stream_(std::move(stream)) {}

  // Takes the directory's entries as the reader sees them; of entries the
  // reader cannot tell apart, the one its lookup finds goes first. pakOk, or
  // pakNoMemory.
  TPakError Take(const TPakDirectory& directory, const TGameProfile& profile) {
    fileSize_ = directory.FileSize;
    files_.reserve(directory.Entries.size());
    // Entries without a name are skipped, so a file's place can differ from its entry's number: if
    // entry 0 has no name, file 0 is entry 1. FoundFirst needs this to map findings back.
    std::vector<int> entryOf;  // each file's entry
    for (int i = 0; i < static_cast<int>(directory.Entries.size()); ++i) {
      const TPakEntry& entry = directory.Entries[static_cast<std::size_t>(i)];
      std::string name = NameAsRead(entry, profile.Reader);
      if (name.empty()) continue;
      // The position is widened with its sign before the cast, so a negative one comes back
      // negative in Read and is refused there. It does not keep the archive from opening.
      files_.push_back({std::move(name), entry.Length,
                        static_cast<std::uint64_t>(std::int64_t{entry.Position})});
      entryOf.push_back(i);
    }
    // Only a bisecting lookup can find another than the first of equal names, and the costlier
    // directory check is run only if there are such names.
    if (profile.Reader.Duplicates == TDuplicateChoice::Bisection && HasEqualNames(profile))
      return FoundFirst(directory, profile, entryOf);
    return pakOk;
  }

  bool Read(const TSourceFile& file, const TByteSink& sink, std::string& error) const override {
    error.clear();
    const auto position = static_cast<std::int64_t>(file.Locator);
    // A member of no bytes has none outside the file, wherever it points.
    if (file.Size == 0) return true;
    // Checked per member at reading time, so one bad member leaves the others readable. The sum is
    // made in 64 bits.
    if (file.Size < 0 || position < 0 || position + file.Size > fileSize_) {
      error = std::string(PakErrorText(pakBadMember));
      return false;
    }
    // No larger than the member needs: 70000 bytes pass through one block of 65024, first full,
    // then with 4976.
    std::vector<char> block(std::min<std::int64_t>(file.Size, blockSize));
    // Each read sets the stream up anew and does not rely on where the last one stopped.
    stream_->Reset();
    stream_->Seek(position);
    for (std::int64_t left = file.Size; left > 0;) {
      const auto count = static_cast<std::uint32_t>(std::min<std::int64_t>(left, blockSize));
      stream_->Read(block.data(), count);
      if (stream_->Status != stOk) {
        error = std::string(PakErrorText(pakReadError));
        return false;
      }
      // The sink's stop returns false with error still empty, which callers use to tell it from a
      // failed read.
      if (!sink(std::span<const char>(block.data(), count))) return false;
      left -= count;
    }
    return true;
  }

 private:
  // Whether two files have names the reader cannot tell apart.
  bool HasEqualNames(const TGameProfile& profile) const {
    const bool ignoreCase = profile.Reader.IgnoresCase;
    // The set holds views of names in files_, which does not change while it lives.
    std::unordered_set<std::string_view, TNameHash, TNameEqual> seen(
        files_.size(), TNameHash{ignoreCase}, TNameEqual{ignoreCase});
    for (const TSourceFile& file : files_)
      if (!seen.insert(file.Name).second) return true;
    return false;
  }

  // Where a bisecting lookup finds another of equal names than the first,
  // that one moves in front of the others.
  TPakError FoundFirst(const TPakDirectory& directory, const TGameProfile& profile,
                       std::vector<int>& entryOf) {
    // Other is the entry the lookup finds, Entries the ones sharing its name. Either may be absent
    // from entryOf, having been skipped for its empty name, and a found entry already in front
    // needs no move.
    const auto moved = VerifyDirectory(directory, profile.Reader, [&](const TFinding& finding) {
      if (finding.Kind != TFindingKind::SameName || finding.Entries.empty() || finding.Other < 0)
        return;
      const auto found = std::find(entryOf.begin(), entryOf.end(), finding.Other);
      const auto first = std::find(entryOf.begin(), entryOf.end(), finding.Entries.front());
      if (found == entryOf.end() || first == entryOf.end() || found <= first) return;
      const auto at = [&](auto place) { return files_.begin() + (place - entryOf.begin()); };
      // Rotating keeps the order of the rest: with first at 2 and found at 5, files 2, 3, 4, 5
      // become 5, 2, 3, 4. entryOf is rotated the same way, as later findings are looked up in it.
      std::rotate(at(first), at(found), at(found) + 1);
      std::rotate(first, found, found + 1);
    });
    return moved.Error;
  }

  std::unique_ptr<TDosStream> stream_;
  std::int64_t fileSize_ = 0;
};

}  // namespace

std::unique_ptr<TStackSource> OpenPakSource(const std::string& file, const std::string& path,
                                            const TGameProfile& profile, std::string& error) {
  auto stream = std::make_unique<TDosStream>(file, stOpenRead);
  if (stream->Status != stOk) {
    error = std::strerror(stream->ErrorInfo);
    return nullptr;
  }
  TPakDirectory directory;
  if (const TPakError read = ReadPakDirectory(*stream, directory); read != pakOk) {
    error = std::string(PakErrorText(read));
    return nullptr;
  }
  if (!directory.DirectoryInsideFile()) {
    error = std::string(PakErrorText(pakInvalid));
    return nullptr;
  }
  auto source = std::make_unique<TPakSource>(std::move(stream), path);
  if (const TPakError taken = source->Take(directory, profile); taken != pakOk) {
    error = std::string(PakErrorText(taken));
    return nullptr;
  }
  return source;
}
