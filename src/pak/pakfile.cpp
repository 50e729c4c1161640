#include "pak/pakfile.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>
#include <sys/resource.h>

#include "pak/pakdirectory.h"

namespace {

constexpr std::int64_t int32Max = std::numeric_limits<std::int32_t>::max();

bool IsEmptyArchive(const TPakHeader& header) {
  return header.Magic == pakMagic && header.DirOffset == static_cast<std::int32_t>(pakHeaderSize) &&
         header.DirLength == 0;
}

}  // namespace

TPakFile::TPakFile(std::unique_ptr<TStream> stream, std::int64_t basePos)
    : stream_(std::move(stream)), basePos_(basePos) {
  // Whatever is written to the archive is synced at write-back.
  stream_->WriteBehind();
}

// A write-back that fails here has nobody left to tell; the file still holds
// the archive as it was before the session.
TPakFile::~TPakFile() { static_cast<void>(Flush()); }

std::unique_ptr<TPakFile> TPakFile::Init(std::unique_ptr<TStream> stream, TPakError* error) {
  TPakError ignored = pakOk;
  TPakError& outcome = error != nullptr ? *error : ignored;
  outcome = pakOk;
  if (!stream || stream->Status != stOk) {
    outcome = pakReadError;
    return nullptr;
  }
  const std::int64_t basePos = stream->GetPos();
  std::unique_ptr<TPakFile> pak(new (std::nothrow) TPakFile(std::move(stream), basePos));
  if (!pak) {
    outcome = pakNoMemory;
    return nullptr;
  }
  const std::int64_t size = pak->ArchiveSize();
  if (size < 0) {
    outcome = pakReadError;
    return nullptr;
  }
  if (size == 0) {
    pak->modified_ = true;
    return pak;
  }
  outcome = pak->LoadExisting();
  if (outcome != pakOk) return nullptr;
  return pak;
}

// Reads and checks the header and loads the directory. Whatever it reads from
// disk is range-checked against the file's size before anything is allocated.
TPakError TPakFile::LoadExisting() {
  const std::int64_t size = ArchiveSize();
  if (size < static_cast<std::int64_t>(pakHeaderSize)) {
    // A short file of some other kind: refused, so that its bytes survive.
    return pakInvalid;
  }
  std::array<unsigned char, pakHeaderSize> bytes{};
  stream_->Seek(basePos_);
  stream_->Read(bytes.data(), bytes.size());
  if (stream_->Status != stOk) {
    return pakReadError;
  }
  header_ = DecodeHeader(bytes.data());
  diskHeader_ = bytes;
  if (size == static_cast<std::int64_t>(pakHeaderSize)) {
    // Only the empty archive is that short; it is started anew and rewritten.
    if (!IsEmptyArchive(header_)) {
      return pakInvalid;
    }
    modified_ = true;
    return pakOk;
  }
  const std::int64_t count = StoredEntryCount(header_, size);
  if (count < 0) return pakInvalid;
  if (!CheckMemory(header_.DirLength)) return pakNoMemory;
  stream_->Seek(basePos_ + header_.DirOffset);
  if (const TPakError read = index_.ReadEntries(*stream_, count); read != pakOk) return read;
  diskDirectory_ = {header_.DirOffset, count * static_cast<std::int64_t>(pakEntrySize)};
  index_.ForEach([this](const TPakEntry& entry) { memberBytes_ += std::max(entry.Length, 0); });
  return pakOk;
}

std::int64_t TPakFile::ArchiveSize() {
  const bool wasOk = stream_->Status == stOk;
  const std::int64_t size = stream_->GetSize();
  // A size that could not be learned leaves no error in the stream: the
  // caller gives up on its own, and a write-back after it must not meet a
  // sticky error halfway (an error from before is the caller's to see).
  if (size < 0 && wasOk) stream_->Reset();
  knownSize_ = size < 0 ? -1 : std::max<std::int64_t>(0, size - basePos_);
  return knownSize_;
}

std::int64_t TPakFile::LargestAllocatableBlock() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  std::int64_t largest = pages > 0 && pageSize > 0 ? std::int64_t{pages} * pageSize
                                                   : std::numeric_limits<std::int64_t>::max();
  for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit limit{};
    if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
      largest = std::min<std::int64_t>(largest, static_cast<std::int64_t>(limit.rlim_cur));
  }
  return largest;
}

bool TPakFile::CheckMemory(std::int64_t size) { return size < LargestAllocatableBlock(); }

TPakError TPakFile::Flush() {
  if (!modified_) return pakOk;
  // The directory goes where nothing on disk refers to (DirectoryPlace); the
  // header that points at it is written only once it is on disk.
  const std::int64_t size = ArchiveSize();
  const std::int64_t directoryPos = DirectoryPlace(size);
  if (directoryPos < 0) {
    // Without the size there is no telling where the end is: nothing is
    // written, nothing cut.
    return pakReadError;
  }
  const std::int64_t directoryLength = std::int64_t{index_.Count()} * pakEntrySize;
  if (directoryPos + directoryLength > int32Max) {
    return pakTooLarge;
  }
  const TPakHeader before = header_;
  header_.DirOffset = static_cast<std::int32_t>(directoryPos);
  header_.DirLength = static_cast<std::int32_t>(directoryLength);
  if (!WriteDirectoryAt(directoryPos)) {
    // What part of the directory got written behind the end is given back,
    // so that a retry needs no more room than this try did; a gap's bytes
    // were nobody's.
    if (directoryPos < size) {
      stream_->Reset();
      header_ = before;
    } else {
      TakeBackFrom(size);
    }
    return pakWriteError;
  }
  WriteHeader(header_);
  stream_->Flush();
  if (stream_->Status != stOk) {
    stream_->Reset();
    return pakWriteError;
  }
  modified_ = false;
  // What the old directory and the members released since referred to is
  // unused now.
  const TPakExtent oldDirectory = diskDirectory_;
  diskDirectory_ = {directoryPos, directoryLength};
  EncodeHeader(header_, diskHeader_.data());
  released_.clear();
  space_.reset();
  if (directoryPos < size && oldDirectory.Length > 0 && oldDirectory.End() == size)
    CutOldDirectory(oldDirectory);
  return pakOk;
}

void TPakFile::CutOldDirectory(const TPakExtent& oldDirectory) {
  // The new directory went into a gap, and the old one ended the file: its
  // bytes are this program's, nothing names them, and no other program's
  // data lies behind them, so they go. The next write-back then finds the
  // end where this one found it, and two places of the directory take turns.
  std::int64_t cut = oldDirectory.Position;
  try {
    cut = std::max(cut, ExtentsEnd(ReferencedExtents()));
  } catch (const std::bad_alloc&) {
    return;
  }
  if (cut >= oldDirectory.End()) return;
  stream_->Seek(basePos_ + cut);
  stream_->Truncate();
  // A cut that failed leaves unused bytes, no damage.
  stream_->Reset();
  ArchiveSize();
}

bool TPakFile::DirectoryOnDiskUnchanged() {
  std::array<unsigned char, pakHeaderSize> header{};
  const std::int64_t size = ArchiveSize();
  if (size < static_cast<std::int64_t>(pakHeaderSize)) {
    // A file that held no header still holds none.
    return size >= 0 && diskHeader_ == header;
  }
  stream_->Seek(basePos_);
  stream_->Read(header.data(), header.size());
  if (stream_->Status != stOk || header != diskHeader_) {
    stream_->Reset();
    return false;
  }
  if (diskDirectory_.Length == 0) return true;
  if (modified_) return false;
  // The same header may name another directory written over the old one's
  // bytes, once those were free: the entries are read again, a chunk at a
  // time, and their digest compared with the index's, in whatever order
  // either holds them.
  const std::int64_t count = diskDirectory_.Length / pakEntrySize;
  if (count != index_.Count()) return false;
  std::uint64_t expected = 0;
  std::array<unsigned char, pakEntrySize> bytes{};
  for (const TPakEntry& entry : index_.Entries()) {
    EncodeEntry(entry, bytes.data());
    expected += StoredEntryDigest(bytes.data());
  }
  const std::optional<std::uint64_t> found =
      StoredDirectoryDigest(*stream_, basePos_ + diskDirectory_.Position, count);
  return found == expected;
}

std::vector<TPakExtent> TPakFile::ReferencedExtents() const {
  std::vector<TPakExtent> extents;
  extents.reserve(static_cast<std::size_t>(index_.Count()) + released_.size() + held_.size() + 2);
  extents.push_back({0, static_cast<std::int64_t>(pakHeaderSize)});
  extents.push_back(diskDirectory_);
  index_.ForEach([&extents](const TPakEntry& entry) {
    if (entry.Length > 0) extents.push_back({entry.Position, entry.Length});
  });
  extents.insert(extents.end(), released_.begin(), released_.end());
  extents.insert(extents.end(), held_.begin(), held_.end());
  return extents;
}

std::vector<TPakExtent> TPakFile::Gaps(std::int64_t archiveSize) const {
  // Only gaps before the last byte in use: what lies behind it may be data
  // another program is appending, and is left to Compact.
  const std::vector<TPakExtent> referenced = ReferencedExtents();
  const std::int64_t end = std::min(ExtentsEnd(referenced), std::max<std::int64_t>(archiveSize, 0));
  return FreeStretches(referenced, static_cast<std::int64_t>(pakHeaderSize), end);
}

TPakSpace& TPakFile::Space() {
  if (!space_) {
    // The gap the directory takes at write-back (DirectoryPlace) is kept for
    // it, with room for a few more entries: a member placed there would send
    // the directory behind the end. Members get what it holds beyond that
    // last, so that they need not go behind the directory on disk and keep
    // it from being cut. The gap behind the directory on disk is kept too:
    // with that directory's place it makes the place of the one after next.
    std::vector<TPakExtent> gaps = Gaps(ArchiveSize());
    if (diskDirectory_.Length > 0)
      std::erase_if(gaps,
                    [this](const TPakExtent& gap) { return gap.Position == diskDirectory_.End(); });
    TPakExtent directoryGap;
    if (const auto directory = BestFit(gaps, std::int64_t{index_.Count()} * pakEntrySize);
        directory != gaps.end()) {
      directoryGap = *directory;
      gaps.erase(directory);
    }
    space_.emplace(gaps, directoryGap);
  }
  return *space_;
}

std::int64_t TPakFile::TailPlace(std::int64_t size) const {
  if (diskDirectory_.Length <= 0 || diskDirectory_.End() != size) return -1;
  std::int64_t start = pakHeaderSize;
  for (const TPakExtent& extent : ReferencedExtents()) {
    if (extent.Length <= 0 ||
        (extent.Position == diskDirectory_.Position && extent.Length == diskDirectory_.Length))
      continue;
    start = std::max(start, std::min(extent.End(), diskDirectory_.Position));
  }
  return start;
}

std::int64_t TPakFile::DirectoryPlace() { return DirectoryPlace(ArchiveSize()); }

std::int64_t TPakFile::DirectoryPlace(std::int64_t size) const {
  // The smallest gap that holds the directory: as a rule the place of the
  // directory before the one on disk, which nothing names since the header
  // names the one on disk. Else behind the last byte of the file, where
  // nothing live lies: behind this session's members, and behind whatever
  // another program appended to the file meanwhile.
  if (size < 0) return -1;
  const std::int64_t length = std::int64_t{index_.Count()} * pakEntrySize;
  std::int64_t behind = std::max<std::int64_t>(header_.DirOffset, size);
  if (length > 0) {
    try {
      const std::vector<TPakExtent> gaps = Gaps(size);
      if (const auto best = BestFit(gaps, length); best != gaps.end()) return best->Position;
      // A longer directory than the one that ends the file goes far enough
      // behind it that the two places, with the free bytes in front of
      // them, hold the next one.
      if (const std::int64_t room = DirectoryRoom(length);
          room > 0 && length > diskDirectory_.Length)
        if (const std::int64_t tail = TailPlace(size); tail >= 0)
          behind = std::max(behind, tail + room);
    } catch (const std::bad_alloc&) {
      // Behind the end needs no list of gaps.
    }
  }
  return behind;
}

void TPakFile::ReserveReleases(std::size_t count) {
  released_.reserve(released_.size() + count);
  if (HistoryLives()) held_.reserve(held_.size() + count);
}

void TPakFile::Release(const TPakEntry& entry) {
  memberBytes_ -= std::max(entry.Length, 0);
  if (entry.Length <= 0) return;
  released_.push_back({entry.Position, entry.Length});
  // A directory of the history may name the bytes after write-back too.
  if (HistoryLives()) held_.push_back({entry.Position, entry.Length});
}

void TPakFile::Edited() {
  ++edits_;
  heldBytes_.reset();
  modified_ = true;
}

std::int64_t TPakFile::UnusedBytes() {
  const std::int64_t size = ArchiveSize();
  // Until write-back the new directory has no place in the file yet; it will
  // go behind its last byte.
  const std::int64_t directory = modified_ ? 0 : diskDirectory_.Length;
  if (paddingEdits_ != edits_ || paddingDirectory_.Position != diskDirectory_.Position ||
      paddingDirectory_.Length != directory) {
    try {
      std::vector<TPakExtent> members;
      members.reserve(static_cast<std::size_t>(index_.Count()));
      index_.ForEach([&members](const TPakEntry& entry) {
        members.push_back({entry.Position, entry.Length});
      });
      paddingBytes_ = AlignmentPadding(members, {{0, static_cast<std::int64_t>(pakHeaderSize)},
                                                 {diskDirectory_.Position, directory}});
    } catch (const std::bad_alloc&) {
      paddingBytes_ = 0;
    }
    paddingEdits_ = edits_;
    paddingDirectory_ = {diskDirectory_.Position, directory};
  }
  return std::max<std::int64_t>(0, size - static_cast<std::int64_t>(pakHeaderSize) - memberBytes_ -
                                       directory - paddingBytes_);
}

TPakError TPakFile::Delete(const TPakName& name) {
  int first = 0;
  const int held = index_.CountOf(name, first);
  if (held == 0) return pakNotFound;
  try {
    ReserveReleases(static_cast<std::size_t>(held));
  } catch (const std::bad_alloc&) {
    return pakNoMemory;
  }
  // Every entry of the name goes, as a foreign archive may hold several.
  for (int i = 0; i < held; ++i) {
    Release(index_.At(first));
    index_.AtDelete(first);
  }
  header_.DirLength = index_.Count() * static_cast<std::int32_t>(pakEntrySize);
  Edited();
  return pakOk;
}

TPakResult<int> TPakFile::DeleteIf(const std::function<bool(const TPakEntry&)>& selects) {
  std::vector<TPakEntry> removed;
  try {
    removed = index_.RemoveIf(selects);
    ReserveReleases(removed.size());
  } catch (const std::bad_alloc&) {
    if (!removed.empty()) {
      // Room for the released places ran out after the entries left: they come back.
      for (const TPakEntry& entry : removed) index_.Insert(entry);
    }
    return {0, pakNoMemory};
  }
  for (const TPakEntry& entry : removed) Release(entry);
  if (!removed.empty()) {
    header_.DirLength = index_.Count() * static_cast<std::int32_t>(pakEntrySize);
    Edited();
  }
  return {static_cast<int>(removed.size()), pakOk};
}

TPakError TPakFile::Rename(const std::vector<std::pair<TPakName, TPakName>>& renames) {
  try {
    std::vector<TPakName> oldNames;
    std::vector<TPakName> newNames;
    oldNames.reserve(renames.size());
    newNames.reserve(renames.size());
    for (const auto& [oldName, newName] : renames) {
      if (!index_.Find(oldName)) return pakNotFound;
      oldNames.push_back(oldName);
      newNames.push_back(newName);
    }
    std::sort(oldNames.begin(), oldNames.end());
    std::sort(newNames.begin(), newNames.end());
    // A member renamed twice is not there for the second.
    if (std::adjacent_find(oldNames.begin(), oldNames.end()) != oldNames.end()) return pakNotFound;
    if (std::adjacent_find(newNames.begin(), newNames.end()) != newNames.end()) return pakNameTaken;
    for (const TPakName& name : newNames) {
      if (index_.Find(name) && !std::binary_search(oldNames.begin(), oldNames.end(), name))
        return pakNameTaken;
    }
    index_.Rename(renames);
  } catch (const std::bad_alloc&) {
    return pakNoMemory;
  }
  if (!renames.empty()) Edited();
  return pakOk;
}

void TPakFile::WriteEmptyHeaderIfMissing(std::int64_t archiveSize) {
  if (archiveSize >= static_cast<std::int64_t>(pakHeaderSize)) return;
  // A new archive gets the empty header before its first member, so that the
  // file is an archive even if the session never gets to write back.
  WriteHeader(TPakHeader{});
}

void TPakFile::WriteHeader(const TPakHeader& header) {
  std::array<unsigned char, pakHeaderSize> bytes{};
  EncodeHeader(header, bytes.data());
  stream_->Seek(basePos_);
  stream_->Write(bytes.data(), bytes.size());
}

bool TPakFile::WriteDirectoryAt(std::int64_t position) {
  stream_->Seek(basePos_ + position);
  index_.WriteEntries(*stream_);
  stream_->Flush();
  return stream_->Status == stOk;
}

void TPakFile::TakeBackFrom(std::int64_t position) {
  stream_->Reset();
  // Nothing is cut that the header and directory on disk (or what this
  // session added before) still refer to, whatever position a failure left.
  position = std::max(position, diskDirectory_.End());
  for (const TPakExtent& extent : released_) position = std::max(position, extent.End());
  index_.ForEach([&position](const TPakEntry& entry) {
    if (entry.Length > 0)
      position = std::max(position, std::int64_t{entry.Position} + entry.Length);
  });
  // A file that is no longer than that holds nothing of the failed write, and
  // cutting it there would lengthen it.
  if (ArchiveSize() > position) {
    stream_->Seek(basePos_ + position);
    stream_->Truncate();
    knownSize_ = position;
  }
  stream_->Reset();
}

TPakError TPakFile::Add(const TPakName& name, TStream* source) {
  if (!source) return pakOk;
  const std::int64_t sourceSize = source->GetSize();
  const std::int64_t sourcePos = source->GetPos();
  const std::int64_t archiveSize = ArchiveSize();
  if (sourceSize < 0 || sourcePos < 0 || archiveSize < 0) return pakReadError;
  const std::int64_t length = std::max<std::int64_t>(0, sourceSize - sourcePos);
  TPlacement placement;
  const TPakError placed =
      Place(name, length, archiveSize, header_.DirOffset, index_.Count(), 0, placement);
  if (placed != pakOk) return placed;
  WriteEmptyHeaderIfMissing(archiveSize);
  WritePadding(placement);
  stream_->Seek(basePos_ + placement.Position);
  const TPakError copied = CopyBlocks(*source, *stream_, pakCopyBlockSize, length);
  if (copied != pakOk || stream_->Status != stOk) {
    TakeBackPlaced(placement);
    return copied != pakOk ? copied : pakWriteError;
  }
  Enter(name, placement);
  return pakOk;
}

TPakError TPakFile::Place(const TPakName& name, std::int64_t length, std::int64_t archiveSize,
                          std::int64_t dirOffset, int entries, std::size_t releasing,
                          TPlacement& placement) {
  // New data goes into the smallest gap that holds it, or behind everything in
  // the file; never over bytes the directory on disk refers to.
  placement = TPlacement{};
  placement.Length = length;
  int first = 0;
  placement.Held = index_.CountOf(name, first);
  try {
    index_.Reserve(entries + 1);
    ReserveReleases(releasing + static_cast<std::size_t>(placement.Held));
    // The directory's gap keeps room for the directory as it will be after
    // this member, and a few entries more.
    placement.Position =
        Space().Take(length, (entries - placement.Held + 1 + directorySlackEntries) *
                                 std::int64_t{pakEntrySize});
  } catch (const std::bad_alloc&) {
    return pakNoMemory;
  }
  const std::int64_t entriesAfter = entries - placement.Held + 1;
  placement.IntoGap = placement.Position >= 0;
  if (!placement.IntoGap) {
    placement.FileEnd = std::max({dirOffset, archiveSize, std::int64_t{pakHeaderSize}});
    placement.PaddingFrom = placement.FileEnd;
    if (const std::int64_t room = DirectoryRoom(entriesAfter * pakEntrySize);
        room > 0 && placement.Held == 0 && length > 0) {
      // A new name lengthens the directory. Behind the directory on disk,
      // where that ends the file, the member leaves room for the
      // directory's place to grow into (DirectoryRoom), so that the place
      // does not stay behind between the members as unused bytes. The room
      // is not written: the file has a hole there.
      try {
        if (const std::int64_t tail = TailPlace(archiveSize); tail >= 0)
          placement.PaddingFrom = std::max(placement.PaddingFrom, tail + room);
      } catch (const std::bad_alloc&) {
        // Then without the room.
      }
    }
    placement.Position = MemberPlaceFrom(placement.PaddingFrom, length);
  }
  const std::int64_t end = std::max(archiveSize, placement.Position + length);
  if (end + entriesAfter * static_cast<std::int64_t>(pakEntrySize) > int32Max) {
    space_.reset();
    return pakTooLarge;
  }
  return pakOk;
}

void TPakFile::TakeBackPlaced(const TPlacement& placement) {
  // A gap's bytes were nobody's; what went behind the end is cut off again.
  if (placement.IntoGap)
    stream_->Reset();
  else
    TakeBackFrom(placement.FileEnd);
  space_.reset();
}

void TPakFile::Enter(const TPakName& name, const TPlacement& placement,
                     std::vector<TPakEntry>* fresh) {
  memberBytes_ += placement.Length;
  int first = 0;
  const int held = index_.CountOf(name, first);
  if (held > 0) {
    // One entry of the name stays, with the new data; any others that a
    // foreign archive held under it go.
    TPakEntry& kept = index_.At(first);
    for (int i = 0; i < held; ++i) Release(index_.At(first + i));
    kept.Position = static_cast<std::int32_t>(placement.Position);
    kept.Length = static_cast<std::int32_t>(placement.Length);
    for (int i = 1; i < held; ++i) index_.AtDelete(first + 1);
  } else {
    TPakEntry entry;
    entry.Name = name;
    entry.Position = static_cast<std::int32_t>(placement.Position);
    entry.Length = static_cast<std::int32_t>(placement.Length);
    if (fresh)
      fresh->push_back(entry);
    else
      index_.Insert(entry);
  }
  if (!placement.IntoGap)
    header_.DirOffset = static_cast<std::int32_t>(placement.Position + placement.Length);
  header_.DirLength = index_.Count() * static_cast<std::int32_t>(pakEntrySize);
  Edited();
}

void TPakFile::WritePadding(const TPlacement& placement) {
  if (placement.IntoGap || placement.Position <= placement.PaddingFrom) return;
  static constexpr std::array<unsigned char, memberBlock> zeros{};
  stream_->Seek(basePos_ + placement.PaddingFrom);
  stream_->Write(zeros.data(),
                 static_cast<std::uint32_t>(placement.Position - placement.PaddingFrom));
}

TPakError TPakFile::AddBytes(const TPakName& name, const unsigned char* bytes,
                             std::int64_t length) {
  const std::int64_t archiveSize = ArchiveSize();
  if (archiveSize < 0) return pakReadError;
  TPlacement placement;
  const TPakError placed =
      Place(name, length, archiveSize, header_.DirOffset, index_.Count(), 0, placement);
  if (placed != pakOk) return placed;
  WriteEmptyHeaderIfMissing(archiveSize);
  WritePadding(placement);
  WriteBytes(placement.Position, bytes, length);
  if (stream_->Status != stOk) {
    TakeBackPlaced(placement);
    return pakWriteError;
  }
  Enter(name, placement);
  return pakOk;
}

void TPakFile::WriteBytes(std::int64_t position, const unsigned char* bytes, std::int64_t length) {
  // In runs as CopyBlocks writes them: every run but the first on a page.
  const std::int64_t runSize = std::int64_t{pakCopyBlockSize} * copyRunBlocks;
  stream_->Seek(basePos_ + position);
  for (std::int64_t done = 0; done < length && stream_->Status == stOk;) {
    const std::int64_t run = runSize - (position + done) % copyPageSize;
    const auto n = static_cast<std::uint32_t>(std::min(run, length - done));
    stream_->Write(bytes + done, n);
    done += n;
  }
}

void TPakFile::AddMembers(std::span<TPakNewMember> members) {
  for (std::size_t done = 0; done < members.size();) done += AddRun(members.subspan(done));
}

std::size_t TPakFile::AddRun(std::span<TPakNewMember> members) {
  // Places the members one after another as Add would, each seeing the
  // archive as the ones before it left it, without touching the index yet;
  // names must rise, so that none is placed twice before it is entered. The
  // first that cannot be placed, or that repeats a name, ends the run.
  const std::int64_t archiveSize = ArchiveSize();
  std::vector<TPlacement> placements;
  try {
    placements.reserve(members.size());
  } catch (const std::bad_alloc&) {
    members[0].Outcome = pakNoMemory;
    return 1;
  }
  if (archiveSize >= 0) {
    std::int64_t size = archiveSize;
    std::int64_t dirOffset = header_.DirOffset;
    int entries = index_.Count();
    std::size_t releasing = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (i > 0 &&
          std::memcmp(members[i - 1].Name.data(), members[i].Name.data(), pakNameSize) >= 0)
        break;
      TPlacement placement;
      const TPakError placed =
          Place(members[i].Name, members[i].Length, size, dirOffset, entries, releasing, placement);
      if (placed != pakOk) {
        if (i == 0) {
          members[0].Outcome = placed;
          return 1;
        }
        // Placed again on its own, after the ones before it are in.
        space_.reset();
        break;
      }
      if (!placement.IntoGap) {
        dirOffset = placement.Position + placement.Length;
        size = std::max(size, placement.Position + placement.Length);
      }
      entries = entries - placement.Held + 1;
      releasing += static_cast<std::size_t>(placement.Held);
      placements.push_back(placement);
    }
  }
  if (placements.empty()) {
    members[0].Outcome = pakReadError;
    return 1;
  }
  WriteEmptyHeaderIfMissing(archiveSize);
  if (!WritePlaced(members, placements)) {
    // What this run wrote behind the end is cut off again, and its members
    // are added one at a time, so that each meets the outcome it would have
    // met on its own.
    stream_->Reset();
    for (const TPlacement& placement : placements) {
      if (placement.IntoGap) continue;
      TakeBackFrom(placement.FileEnd);
      break;
    }
    space_.reset();
    for (std::size_t i = 0; i < placements.size(); ++i) {
      int first = 0;
      members[i].Replaced = index_.CountOf(members[i].Name, first) > 0;
      members[i].Outcome = AddBytes(members[i].Name, members[i].Bytes, members[i].Length);
    }
    return placements.size();
  }
  // The run's new names go into the index by one merge: inserted one by one,
  // each would move every entry behind it, and a folder whose names sort
  // before those held took time in the product of the two counts.
  std::vector<TPakEntry> fresh;
  std::vector<TPakEntry>* merged = &fresh;
  try {
    fresh.reserve(placements.size());
  } catch (const std::bad_alloc&) {
    merged = nullptr;  // inserted one by one, into room Place reserved
  }
  for (std::size_t i = 0; i < placements.size(); ++i) {
    members[i].Replaced = placements[i].Held > 0;
    members[i].Outcome = pakOk;
    Enter(members[i].Name, placements[i], merged);
  }
  if (!fresh.empty()) {
    index_.InsertRun(fresh);
    header_.DirLength = index_.Count() * static_cast<std::int32_t>(pakEntrySize);
  }
  return placements.size();
}

bool TPakFile::WritePlaced(std::span<const TPakNewMember> members,
                           const std::vector<TPlacement>& placements) {
  // The members behind the end lie one behind another: their bytes go out in
  // runs as CopyBlocks writes them, every run but the first starting on a
  // page. A member for a gap is written at its place on its own.
  const std::int64_t runSize = std::int64_t{pakCopyBlockSize} * copyRunBlocks;
  if (!runBuffer_) {
    runBuffer_.reset(new (std::nothrow) unsigned char[static_cast<std::size_t>(runSize)]);
    if (!runBuffer_) return false;
  }
  std::int64_t runStart = -1;
  std::int64_t runLength = 0;
  const auto sendRun = [&] {
    if (runLength > 0) {
      stream_->Seek(basePos_ + runStart);
      stream_->Write(runBuffer_.get(), static_cast<std::uint32_t>(runLength));
    }
    runStart += runLength;
    runLength = 0;
  };
  for (std::size_t i = 0; i < placements.size() && stream_->Status == stOk; ++i) {
    const TPlacement& placement = placements[i];
    const unsigned char* bytes = members[i].Bytes;
    if (placement.IntoGap) {
      WriteBytes(placement.Position, bytes, placement.Length);
      continue;
    }
    if (runStart < 0 || placement.PaddingFrom != runStart + runLength) {
      sendRun();
      runStart = placement.PaddingFrom;
    }
    // The zeros in front of an aligned member, then its bytes.
    const auto append = [&](const unsigned char* from, std::int64_t length, bool zeros) {
      for (std::int64_t done = 0; done < length && stream_->Status == stOk;) {
        const std::int64_t room = runSize - runStart % copyPageSize - runLength;
        const std::int64_t n = std::min(room, length - done);
        if (zeros)
          std::memset(runBuffer_.get() + runLength, 0, static_cast<std::size_t>(n));
        else
          std::memcpy(runBuffer_.get() + runLength, from + done, static_cast<std::size_t>(n));
        runLength += n;
        done += n;
        if (runLength == runSize - runStart % copyPageSize) sendRun();
      }
    };
    append(nullptr, placement.Position - placement.PaddingFrom, true);
    append(bytes, placement.Length, false);
  }
  if (stream_->Status == stOk) sendRun();
  return stream_->Status == stOk;
}

TPakError TPakFile::Extract(const TPakName& name, TStream& destination) {
  const TPakEntry* entry = index_.Find(name);
  if (!entry) return pakNotFound;
  return Extract(*entry, destination);
}

TPakError TPakFile::Extract(const TPakEntry& entry, TStream& destination) {
  // A member of no bytes has none outside the archive, wherever it points.
  // The others are checked against the size known from before; only one that
  // ends beyond it (one added since, or a bad one) costs a look at the file.
  if (!MemberWithin(entry, knownSize_)) ArchiveSize();
  if (!MemberWithin(entry, knownSize_)) return pakBadMember;
  stream_->Seek(basePos_ + entry.Position);
  const TPakError copied = CopyBlocks(*stream_, destination, pakCopyBlockSize, entry.Length);
  // The archive stays usable for the next member whatever this copy met.
  stream_->Reset();
  return copied;
}

TPakResult<std::uint32_t> TPakFile::ReadRange(const TPakEntry& entry, std::int64_t offset,
                                              void* buffer, std::uint32_t count) {
  // Checked against the file as it is now.
  if (offset < 0 || !MemberWithin(entry, ArchiveSize())) return {0, pakBadMember};
  if (offset >= entry.Length) return {0, pakOk};
  const auto n = static_cast<std::uint32_t>(std::min<std::int64_t>(count, entry.Length - offset));
  if (ReadAt(entry.Position + offset, buffer, n) != pakOk) return {0, pakReadError};
  return {n, pakOk};
}

TPakError TPakFile::ReadBytes(std::int64_t position, void* buffer, std::uint32_t count) {
  // Checked against the size known from before; only a range that ends
  // beyond it costs a look at the file.
  const std::int64_t end = position + count;
  if (end > knownSize_) ArchiveSize();
  if (position < 0 || end > knownSize_) return pakBadMember;
  return ReadAt(position, buffer, count);
}

TPakError TPakFile::ReadAt(std::int64_t position, void* buffer, std::uint32_t count) {
  stream_->Seek(basePos_ + position);
  stream_->Read(buffer, count);
  const bool failed = stream_->Status != stOk;
  // The archive stays usable for the next read whatever this one met.
  stream_->Reset();
  return failed ? pakReadError : pakOk;
}

TPakError TPakFile::CopyBlocks(TStream& source, TStream& destination, std::uint16_t blockSize,
                               std::int64_t count) {
  if (count <= 0) return pakOk;
  if (blockSize == 0) return pakInvalid;
  std::int64_t destinationPos = destination.GetPos();
  if (destinationPos < 0) return pakWriteError;
  // A large copy reads ahead widely and reserves its space at once; for a
  // small one those calls would cost more than they save.
  constexpr std::int64_t largeCopy = std::int64_t{1} << 20;
  if (count >= largeCopy) {
    source.AdviseSequential();
    destination.Reserve(count);
  }
  // The kernel copies first, in runs that keep the progress moving; what it
  // will not copy passes through the buffer below.
  while (count > 0) {
    const std::int64_t n = std::min(kernelCopyRun, count);
    const std::int64_t moved = destination.CopyFrom(source, n);
    if (destination.Status != stOk) return pakWriteError;
    destinationPos += moved;
    count -= moved;
    if (moved < n) break;
  }
  if (count == 0) return pakOk;
  const std::int64_t runSize = std::int64_t{blockSize} * copyRunBlocks;
  const auto bufferSize = static_cast<std::size_t>(std::min(count, runSize));
  std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[bufferSize]);
  if (!buffer) return pakNoMemory;
  while (count > 0) {
    // Every run but the first starts on a page of the destination: a run that
    // is a whole number of pages then fills whole pages, which the page cache
    // keeps as large folios. Writes that start or end inside a page leave it
    // small pages, which cost more to allocate and account than the copy.
    const std::int64_t run = runSize - destinationPos % copyPageSize;
    const auto n = static_cast<std::uint32_t>(std::min(run, count));
    source.Read(buffer.get(), n);
    if (source.Status != stOk) return pakReadError;
    destination.Write(buffer.get(), n);
    if (destination.Status != stOk) return pakWriteError;
    destinationPos += n;
    count -= n;
  }
  return pakOk;
}
