// TPakFile: one open PAK archive. It owns the stream that holds the archive and
// the directory index, adds and extracts members, and writes header and
// directory back when it is destroyed.
//
// The file stays a valid archive at every moment: new member data goes only
// into bytes that the directory on disk does not refer to (behind the last byte
// of the file, or into a gap that no member on disk holds), and write-back puts
// the new directory into such a gap or behind the last byte, syncs, and only
// then rewrites the 12-byte header and syncs again. An interrupted session
// leaves the archive as it was before the session. Since all that is written
// gets synced, the archive's stream writes behind.
//
// A member deleted or replaced in this session keeps its bytes until
// write-back, since the directory on disk still refers to them; only then do
// they become unused space, which later additions may fill and Compact gives
// back. While the undo history holds a directory that names them, they stay
// put after write-back too (held), until the history ends.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "pak/pakerror.h"
#include "pak/pakformat.h"
#include "pak/pakindex.h"
#include "pak/pakspace.h"
#include "runtime/stream.h"

// Member data moves between streams in blocks of this size (the progress window
// counts them), read and written in runs of copyRunBlocks blocks: 520,192 bytes,
// exactly 127 pages of copyPageSize bytes.
constexpr std::uint16_t pakCopyBlockSize = 65024;
constexpr int copyRunBlocks = 8;
constexpr std::int64_t copyPageSize = 4096;
// A copy the kernel makes between two files goes in runs of this size, so that
// the progress of a large member moves every run.
constexpr std::int64_t kernelCopyRun = std::int64_t{8} << 20;

// What Compact reports while it moves members into place.
class TPakCompactProgress {
 public:
  virtual ~TPakCompactProgress() = default;
  // Once, before the first copy: the members and bytes that are not in place.
  virtual void Start(int members, std::int64_t bytes) = 0;
  // After every block copied into place: the members and bytes in place so far.
  virtual void Moved(int members, std::int64_t bytes) = 0;
  // Asked after each round, once the archive on disk is whole again: true
  // ends the compaction there, what is done staying done.
  virtual bool ShouldStop() { return false; }
};

// A member to add from bytes in memory, with the outcome AddMembers gave it.
struct TPakNewMember {
  TPakName Name{};
  const unsigned char* Bytes = nullptr;
  std::int64_t Length = 0;
  TPakError Outcome = pakOk;  // as Add's
  bool Replaced = false;      // the name was held before
};

class TPakFile {
 public:
  // Opens the archive that starts at the stream's current position, or starts a
  // new empty one when the stream holds nothing there or exactly the 12-byte empty
  // archive. Returns an empty pointer when the stream holds no valid archive
  // (error, when given, says why: pakInvalid, pakNoMemory or pakReadError);
  // nothing has been written then and the stream is closed. On success error
  // is pakOk.
  static std::unique_ptr<TPakFile> Init(std::unique_ptr<TStream> stream,
                                        TPakError* error = nullptr);
  // Writes back (Flush) and closes the stream.
  ~TPakFile();
  TPakFile(const TPakFile&) = delete;
  TPakFile& operator=(const TPakFile&) = delete;

  // Writes directory and header back when they changed. Returns pakOk, or
  // pakWriteError (or pakTooLarge, when the file has grown past what 32-bit
  // offsets reach, or pakReadError, when the file's size could not be learned
  // and nothing was written) when that failed; the file then still holds the
  // archive as it was before, and a later Flush tries again.
  TPakError Flush();
  // The errno the system gave for the archive stream's latest failure (0 for
  // none): what a pakWriteError of the archive was caused by.
  int LastStreamCause() const { return stream_->LastCause; }

  // Whether a directory of size bytes may be loaded: size must be smaller than the
  // largest block that can be allocated (false stands for pakNoMemory).
  static bool CheckMemory(std::int64_t size);
  // The measure CheckMemory uses: physical memory, or a lower address-space or
  // data-size limit of the process.
  static std::int64_t LargestAllocatableBlock();

  // Appends the source's bytes from its position to its end as the member name;
  // a name already held gets the new data, in one entry in place of all the
  // entries that held it. Does nothing for an absent source.
  // Returns pakOk, or pakReadError, pakWriteError, pakTooLarge or pakNoMemory,
  // in which case the archive is as it was before the call.
  TPakError Add(const TPakName& name, TStream* source);
  // Adds each member in turn from its bytes, as Add of each would: the same
  // places, entries and outcomes, and on failure the archive as that member
  // found it. Members that land one behind another at the end are written in
  // runs of copyRunBlocks blocks; a run that fails is cut off again and its
  // members are added one at a time.
  void AddMembers(std::span<TPakNewMember> members);
  // Writes the bytes of the first entry of that name at the destination's
  // position. Returns pakOk,
  // pakNotFound (nothing written), pakBadMember (its bytes lie outside the
  // archive; nothing written), pakReadError or pakWriteError.
  TPakError Extract(const TPakName& name, TStream& destination);
  // Writes the bytes of that entry (of this archive's index, or a copy of one)
  // at the destination's position, whatever its name holds; the walks over the
  // index use this, so that of two entries of one name each gives its own bytes.
  // Returns pakOk, pakBadMember (nothing written), pakReadError or
  // pakWriteError.
  TPakError Extract(const TPakEntry& entry, TStream& destination);
  // Reads up to count bytes of the entry's member from offset within it into
  // buffer, so that a viewer can show a member of any size a block at a time.
  // Yields the bytes read: count, or fewer where the member ends (0 at or past
  // its end), with pakOk; or pakBadMember (its bytes lie outside the archive,
  // or offset is negative) or pakReadError, nothing read.
  TPakResult<std::uint32_t> ReadRange(const TPakEntry& entry, std::int64_t offset, void* buffer,
                                      std::uint32_t count);
  // Reads count bytes of the archive from position (counted from its start)
  // into buffer, whatever members they belong to, so that a walk over members
  // that lie side by side reads many at once. pakOk; pakBadMember (the bytes
  // do not all lie inside the archive; nothing read) or pakReadError.
  TPakError ReadBytes(std::int64_t position, void* buffer, std::uint32_t count);

  // Removes the member (every entry of the name). Returns pakOk, pakNotFound
  // or pakNoMemory (nothing changed then).
  TPakError Delete(const TPakName& name);
  // Removes every member that selects picks and yields how many, with pakOk
  // (also when none was picked) or pakNoMemory (nothing changed).
  TPakResult<int> DeleteIf(const std::function<bool(const TPakEntry&)>& selects);
  // Gives each member named first in a pair the second name, all or none.
  // Returns pakOk; pakNotFound when a first name is not held; pakNameTaken
  // when a second name is given twice or is held by a member that keeps its
  // name; pakNoMemory. On failure nothing changed.
  TPakError Rename(const std::vector<std::pair<TPakName, TPakName>>& renames);

  // Writes back, then moves the members together from offset 12, writes the
  // directory behind the last one and cuts the file there; see pakcompact.cpp
  // for how the file stays a valid archive throughout. Yields the bytes the
  // file shrank by, with pakOk; or pakBadMember (a member's bytes lie outside
  // the file; nothing changed), pakOverlapping (members share bytes; nothing
  // changed), pakWriteError, pakReadError (a read, or the file's size,
  // failed), pakTooLarge or pakNoMemory (the file then holds every member, in
  // their old or new places, and compacting again finishes the job).
  TPakResult<std::int64_t> Compact(TPakCompactProgress* progress = nullptr);

  // The undo history of this session's edits: one whole directory per step,
  // in memory. Undo and Redo change the directory in memory, as an edit does;
  // write-back commits them. While the history lives, the bytes that any of
  // its directories names are held: no addition and no directory is written
  // over them, though UnusedBytes still counts them (Compact gives them back,
  // and ends the history first).
  //
  // Opens a step named label (the command that edits): the directory as it is
  // now is what undoing the step puts back. A step opened while one is open
  // joins it (and its EndStep closes nothing). pakOk, or pakNoMemory when it
  // cannot be kept; the edit should not go ahead then.
  TPakError BeginStep(std::string label);
  // Closes the open step: kept when the directory changed since BeginStep,
  // which drops whatever had been undone; otherwise forgotten.
  void EndStep();
  // Puts back the directory from before the last step kept (Undo) or the one
  // it undid (Redo): pakOk, or pakNotFound when there is none or pakNoMemory,
  // when nothing changed.
  TPakError Undo();
  TPakError Redo();
  // The label of the step that Undo or Redo would take, or null.
  const std::string* UndoLabel() const;
  const std::string* RedoLabel() const;
  // Steps that Undo and Redo can take.
  std::size_t UndoDepth() const { return undo_.size(); }
  std::size_t RedoDepth() const { return redo_.size(); }
  // Ends the history: nothing to undo or redo, nothing held.
  void ClearHistory();
  // Of the unused bytes, those held for the history: what Compact would give
  // back that Undo or Redo still needs.
  std::int64_t HeldBytes() const;

  // For an archive this object only reads: whether the file still holds the
  // header and directory it was read from. Another program that wrote back or
  // compacted it meanwhile may have put other bytes where a member was read
  // (it writes only where the directory on disk names nothing, so while that
  // directory stands, what was read stands too). False also when the check
  // could not read the file.
  bool DirectoryOnDiskUnchanged();

  // The members' lengths added up.
  std::int64_t MemberBytes() const { return memberBytes_; }
  // The bytes of the file that hold neither the header, nor a member, nor the
  // directory as it will be after write-back, nor the alignment padding in
  // front of a member (pakspace.h): what Compact would give back. Data that
  // another program left behind the directory counts as unused.
  std::int64_t UnusedBytes();

  // Copies count bytes from the source's position to the destination's. Where
  // both are files the kernel copies them (TStream::CopyFrom), in runs of
  // kernelCopyRun bytes; what it does not copy goes in runs of copyRunBlocks
  // blocks of blockSize bytes, one read and one write each. Where the
  // destination's position is not on a page, the first such run is shorter by
  // as much, so that every later run starts on a page; the last run holds the
  // rest. A copy of 1 MiB or more first gives both streams its hints
  // (sequential reading, the destination's space reserved). Returns pakOk, or
  // the code of the first failed read or write (the copy stops there; a
  // failed kernel copy is a failed write), or pakNoMemory.
  static TPakError CopyBlocks(TStream& source, TStream& destination, std::uint16_t blockSize,
                              std::int64_t count);

  const TPakIndex& Index() const { return index_; }
  const TPakHeader& Header() const { return header_; }
  // Header and directory in memory differ from the file.
  bool Modified() const { return modified_; }
  // The bytes of the stream from the archive's start to its end (-1 when that
  // cannot be learned); kept in knownSize_.
  std::int64_t ArchiveSize();
  // Where write-back puts the directory as the index stands: the smallest gap
  // that holds it (so that the place of the directory before the one on disk
  // takes the next, and edits do not grow the file), else behind the end of
  // the file (where the directory grows and the one on disk ends the file,
  // far enough behind that place to leave it DirectoryRoom); -1 when the
  // file's size cannot be learned.
  std::int64_t DirectoryPlace();

 private:
  TPakFile(std::unique_ptr<TStream> stream, std::int64_t basePos);
  // pakOk, or why the stream holds no valid archive.
  TPakError LoadExisting();
  void WriteEmptyHeaderIfMissing(std::int64_t archiveSize);
  // Writes the header at the archive's start, unsynced.
  void WriteHeader(const TPakHeader& header);
  // Writes the directory at position and syncs it; whether all went well.
  bool WriteDirectoryAt(std::int64_t position);
  // Reads count bytes from position (from the archive's start), unchecked:
  // pakOk or pakReadError; the stream's error is cleared.
  TPakError ReadAt(std::int64_t position, void* buffer, std::uint32_t count);
  // Where Add puts a new member of length bytes: a gap, or behind the end of an
  // archive of archiveSize bytes whose directory is to go at dirOffset.
  // entries is the count of entries before it, releasing the entries to be
  // released before it. pakOk, pakNoMemory or pakTooLarge.
  struct TPlacement {
    // Behind the end: the end of the file in front of it, where a failed
    // write is cut off again; and where the zeros in front of an aligned
    // member begin (Position when there are none), behind the room a new
    // name's member leaves for the directory (DirectoryRoom).
    std::int64_t FileEnd = -1;
    std::int64_t PaddingFrom = -1;
    std::int64_t Position = -1;
    std::int64_t Length = 0;
    bool IntoGap = false;
    int Held = 0;  // entries of the name before
  };
  TPakError Place(const TPakName& name, std::int64_t length, std::int64_t archiveSize,
                  std::int64_t dirOffset, int entries, std::size_t releasing,
                  TPlacement& placement);
  // Enters a member whose bytes are written at its placement. A new name goes
  // into fresh when given (for InsertRun), else into the index.
  void Enter(const TPakName& name, const TPlacement& placement,
             std::vector<TPakEntry>* fresh = nullptr);
  // Writes the zeros in front of a member placed behind the end, unsynced.
  void WritePadding(const TPlacement& placement);
  // Gives back what a failed write at the placement wrote.
  void TakeBackPlaced(const TPlacement& placement);
  // Add of one member from bytes in memory.
  TPakError AddBytes(const TPakName& name, const unsigned char* bytes, std::int64_t length);
  // Writes bytes at position of the archive, in runs as CopyBlocks makes them.
  void WriteBytes(std::int64_t position, const unsigned char* bytes, std::int64_t length);
  // AddMembers of the first members that can be placed together; returns how
  // many it took (at least one).
  std::size_t AddRun(std::span<TPakNewMember> members);
  // Writes the placed members' bytes; whether all went well.
  bool WritePlaced(std::span<const TPakNewMember> members,
                   const std::vector<TPlacement>& placements);
  // Drops what a failed Add or Flush wrote from position on and clears the
  // stream's error state.
  void TakeBackFrom(std::int64_t position);
  // The stretches before the last byte in use that nothing on disk, nothing
  // in the index and nothing the history holds refers to.
  std::vector<TPakExtent> Gaps(std::int64_t archiveSize) const;
  // DirectoryPlace in a file of that size.
  std::int64_t DirectoryPlace(std::int64_t size) const;
  // After a write-back into a gap: cuts off the directory it replaced where
  // that ended the file.
  void CutOldDirectory(const TPakExtent& oldDirectory);
  // The gaps new members may fill, found on first use after a write-back.
  TPakSpace& Space();
  // Where the directory on disk ends a file of size bytes: where the free
  // bytes in front of it begin (its own position when there are none), the
  // start of the place the two make; -1 when it does not end the file (this
  // session's members or another program's data lie behind it). May throw
  // std::bad_alloc.
  std::int64_t TailPlace(std::int64_t size) const;
  // The bytes that header, index, released members and the directory on disk
  // refer to, and the bytes held for the undo history.
  std::vector<TPakExtent> ReferencedExtents() const;
  void Release(const TPakEntry& entry);
  // Room for count more released members, so that Release cannot fail.
  void ReserveReleases(std::size_t count);
  // A step is open or can be undone or redone: released bytes are held.
  bool HistoryLives() const { return open_ || !undo_.empty() || !redo_.empty(); }
  // The directory has changed: counted for the open step, if any.
  void Edited();
  // The undo history, in pakhistory.cpp: the directory of a step goes in and
  // the index's comes out; the bytes only the one that came out names are
  // held.
  // pakNoMemory, nothing changed, when that failed.
  struct TStep;
  TPakError Exchange(TStep& step);

  // Compaction, in pakcompact.cpp.
  struct TCompactRound;
  TPakError PlanRound(TCompactRound& round, int& parked) const;
  TPakError RunRound(TCompactRound& round, TPakCompactProgress* progress, int& membersPlaced,
                     std::int64_t& bytesPlaced);
  TPakError CutBehindLastInUse(bool last);

  std::unique_ptr<TStream> stream_;
  std::int64_t basePos_;
  TPakHeader header_;
  TPakIndex index_;
  bool modified_ = false;
  // The archive's size when it was last learned, or less: the file is at least
  // this long, since this program only shortens it where it lowers this too.
  std::int64_t knownSize_ = -1;
  std::int64_t memberBytes_ = 0;
  // Where the header on disk says the directory is, and the header's bytes
  // (all zero while the file holds none).
  TPakExtent diskDirectory_{static_cast<std::int64_t>(pakHeaderSize), 0};
  std::array<unsigned char, pakHeaderSize> diskHeader_{};
  // Members deleted or replaced since the last write-back: the directory on
  // disk still refers to their bytes.
  std::vector<TPakExtent> released_;
  std::optional<TPakSpace> space_;
  // A step of the undo history: the label of its command and the directory on
  // the other side of it (before it while it can be undone, after it while it
  // can be redone).
  struct TStep {
    std::string Label;
    std::vector<TPakEntry> Directory;
  };
  std::vector<TStep> undo_;
  std::vector<TStep> redo_;
  // The step BeginStep opened, and the count of edits when it did.
  std::optional<TStep> open_;
  std::uint64_t edits_ = 0;
  std::uint64_t editsAtOpen_ = 0;
  // Steps opened inside the open one, whose EndStep is still to come.
  int joined_ = 0;
  // Bytes a directory of the history names and the index may not: never
  // written over while the history lives. Extents may repeat and may be in
  // use by the index again (after an Undo and a Redo).
  std::vector<TPakExtent> held_;
  // HeldBytes, until the directory or the history changes.
  mutable std::optional<std::int64_t> heldBytes_;
  // AddMembers' run of bytes on their way to the end of the file.
  std::unique_ptr<unsigned char[]> runBuffer_;
  // The alignment padding in front of the members, found when UnusedBytes is
  // first asked after a change of the directory: the edit count and the
  // directory on disk it was found for, and the bytes.
  std::uint64_t paddingEdits_ = 0;
  TPakExtent paddingDirectory_{-1, 0};
  std::int64_t paddingBytes_ = 0;
};
