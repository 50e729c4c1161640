// Streams: TStream is a positioned byte stream with a sticky error state;
// TDosStream is one on a POSIX file descriptor, opened in the DOS modes.
#pragma once

#include <fcntl.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

class TWriteBehindSender;

// Open modes, with the numbers of the DOS calls they stand for.
constexpr std::uint16_t stCreate = 0x3C00;     // create, or cut an existing file to 0 bytes
                                               // (never one reached through a symbolic link)
constexpr std::uint16_t stOpenRead = 0x3D00;   // open an existing file read-only
constexpr std::uint16_t stOpenWrite = 0x3D01;  // open an existing file write-only
constexpr std::uint16_t stOpen = 0x3D02;       // open an existing file for reading and writing
constexpr std::uint16_t stCreateNew = 0x5B00;  // create a new file; fails if one exists
// A new file that takes the place of the path only at Commit: whatever stood
// there is replaced whole, never written into, and stays as it was when the
// writing fails. Only a regular file (or nothing) may stand at the path.
constexpr std::uint16_t stReplace = 0x3C80;

// A stream's state: stOk, or the kind of its first failure, with the DOS
// stream's numbers.
enum class TStreamStatus : std::int8_t {
  stOk = 0,
  stError = -1,       // access error (a bad seek, an unknown mode)
  stInitError = -2,   // the file could not be opened or created
  stReadError = -3,   // a read failed or went past the end
  stWriteError = -4,  // a write failed (disk full, file too large)
};
using enum TStreamStatus;

// Once Status is not stOk the stream ignores reads (which then yield zero
// bytes), writes and seeks, until Reset.
class TStream {
 public:
  virtual ~TStream() = default;

  virtual void Read(void* buffer, std::uint32_t count) = 0;
  virtual void Write(const void* buffer, std::uint32_t count) = 0;
  virtual std::int64_t GetPos() = 0;
  virtual std::int64_t GetSize() = 0;
  virtual void Seek(std::int64_t pos) = 0;
  // Cuts the stream at the current position.
  virtual void Truncate() = 0;
  virtual void Flush() {}

  // Hints for copying a large member. They change no bytes and report no
  // errors; a stream without a file behind it ignores them.
  // The stream is about to be read in order from its position on.
  virtual void AdviseSequential() {}
  // Space for the next length bytes, when they are appended at the file's end:
  // reserved at once instead of block by block. What stays unwritten is given
  // back when the stream closes, so the file ends up exactly as long as written.
  virtual void Reserve(std::int64_t length) { (void)length; }
  // What is written from now on will be flushed: it goes to disk as it comes,
  // so that a flush has little left to wait for. The disk is fed from a
  // thread of the stream's own, so that the writes go on meanwhile.
  virtual void WriteBehind() {}

  // The open file behind the stream, for a copy the kernel makes between two
  // files (CopyFrom); -1 for a stream without one.
  virtual int FileHandle() const { return -1; }
  // Has the kernel move up to count bytes from the source's position to this
  // stream's (copy_file_range: the file system shares the blocks where it can,
  // and copies them without passing them through this process where it
  // cannot), both positions advancing by what moved. Returns the bytes moved:
  // fewer than count with Status stOk when the kernel takes no part, or no
  // further part, of this copy (no file behind one of the streams, two file
  // systems, a pipe, the source's end reached); the caller then moves the rest
  // through Read and Write. A failure of the copy is a write error.
  virtual std::int64_t CopyFrom(TStream& source, std::int64_t count) {
    (void)source;
    (void)count;
    return 0;
  }

  // Clears the error state.
  void Reset() {
    Status = stOk;
    ErrorInfo = 0;
  }

  TStreamStatus Status = stOk;
  int ErrorInfo = 0;  // errno of the failure, 0 when there was none (as for a read past the end)
  // The errno of the latest failure that gave one, kept through Reset: the
  // cause of a failure its owner has already cleared to go on.
  int LastCause = 0;

 protected:
  // Records the first failure; later ones do not overwrite it.
  void Error(TStreamStatus status, int info);
};

// A stream on a file. Flush also syncs the file's data to disk, with its size
// (fdatasync: its times may follow later). A write beyond the process's
// file-size limit is a write error (EFBIG), not the end of the program.
class TDosStream : public TStream {
 public:
  TDosStream(const std::string& fileName, std::uint16_t mode);
  // For stReplace only: the file named name in the open folder folderFd,
  // which must stay open while the stream lives. Reaching the folder through
  // its descriptor costs no lookup of its path, and a folder moved or swapped
  // for a link meanwhile is still the one written into.
  TDosStream(int folderFd, const std::string& name, std::uint16_t mode);
  ~TDosStream() override;
  TDosStream(const TDosStream&) = delete;
  TDosStream& operator=(const TDosStream&) = delete;

  void Read(void* buffer, std::uint32_t count) override;
  void Write(const void* buffer, std::uint32_t count) override;
  std::int64_t GetPos() override;
  std::int64_t GetSize() override;
  void Seek(std::int64_t pos) override;
  void Truncate() override;
  void Flush() override;
  void AdviseSequential() override;
  void Reserve(std::int64_t length) override;
  void WriteBehind() override;
  int FileHandle() const override { return handle_; }
  std::int64_t CopyFrom(TStream& source, std::int64_t count) override;
  // Takes the file's exclusive lock without waiting, so that two programs
  // never write one file at the same time; false when another holds it. A
  // file system without locks lets everyone in. The lock goes at close.
  // Holding it, the stream gives back space allocated behind the end of the
  // file: what a writer that was killed had reserved and never filled.
  bool Lock();
  // For stReplace: puts the new file in the path's place. A regular file that
  // stands there is replaced by rename, unless mayReplace (when given) says
  // no; anything else there is refused. False when that fails or the stream
  // already holds an error: Status is then stInitError when the path may not
  // be replaced (ErrorInfo EISDIR, ELOOP, ESPIPE or ENODEV for what stands
  // there, EBUSY for mayReplace's no), a write error otherwise. A stream
  // closed without Commit leaves no file. For other modes only reports
  // whether the stream is without error.
  bool Commit(const std::function<bool()>& mayReplace = {});
  // For stReplace: Commit's first step alone, which looks at nothing and asks
  // nobody, so any thread may take it: gives the new file the path's name
  // when nothing has it. False when the name is taken, the stream staying as
  // it was for Commit to replace what stands there, or when that fails
  // (Status then tells).
  bool CommitUnderNewName();

 private:
  // With write-behind on, has the disk start writing the run of bytes just
  // written once it is a few MiB long.
  void SendWritten(std::int64_t writeStart);
  void OpenReplacement(const std::string& path);
  // For stReplace: links the file without a name under name; false with errno
  // set when that fails (EEXIST: the name is taken).
  bool LinkUnder(const std::string& name);
  // For stReplace: gives the new file the path's name when nothing has it;
  // false with errno set otherwise (EEXIST: something may stand there).
  bool PlaceUnderNewName();
  void GiveBackSpaceBehindTheEnd();

  // For stReplace: the folder the names below are taken in (AT_FDCWD: the
  // current one), the path the file takes at Commit, and the temporary name
  // it was written under (empty for a file without a name, made with O_TMPFILE).
  int folder_ = AT_FDCWD;
  std::string target_;
  std::string temporary_;
  bool committed_ = false;

  // Serves a small read that goes on where the last read ended from the
  // read-ahead window, filling it with one read of the file when needed; false
  // when the read is to go to the file (nothing was read then).
  bool ReadAhead(unsigned char* bytes, std::uint32_t count);

  int handle_ = -1;
  std::int64_t pos_ = 0;
  // The read-ahead window: readAheadSize bytes of the file from aheadPos_, of
  // which aheadLength_ are held. Many small members that lie in order in an
  // archive are then read with one call instead of one each. Any write or cut
  // empties it.
  static constexpr std::uint32_t readAheadSize = 512 * 1024;
  static constexpr std::uint32_t readAheadLimit = 64 * 1024;  // larger reads go to the file
  std::unique_ptr<unsigned char[]> ahead_;
  std::int64_t aheadPos_ = 0;
  std::uint32_t aheadLength_ = 0;
  std::int64_t lastReadEnd_ = -1;
  bool reserved_ = false;  // space was reserved, to be given back at close if unfilled
  bool sequential_ = false;
  bool writeBehind_ = false;
  // The run of consecutive bytes written but not yet sent to disk.
  std::int64_t unsentFrom_ = 0;
  std::int64_t unsentEnd_ = 0;
  // Started at the first run sent; the stream sends itself when no thread
  // could be started. Ends before the file is closed.
  std::unique_ptr<TWriteBehindSender> sender_;
  bool senderFailed_ = false;
};

// Removes from the folder at path (from the open folder folderFd) the temporaries that a replacing
// stream of a process that is gone left there (killed between naming its new file and renaming it
// over the old one): regular files named ".NAME.pakdesk-PID-N.part" whose PID runs no process.
// Those of running processes stay, this one's too.
void RemoveLeftoverTemporaries(int folderFd, const std::string& path = ".");

// Opens a C stream on path, to read ("rb") or to write ("wb", created or
// emptied), only when a regular file stands there, or, to write, nothing yet:
// a pipe would wait for its other end for ever and a device might never end.
// Null with errno set when it fails; one of the errors IsNotAFileError names
// when something other than a regular file stands at path.
std::FILE* OpenRegularFile(const std::string& path, bool forWriting);
// The errors that say a path holds a folder, a pipe, a device or a link.
constexpr bool IsNotAFileError(int error) {
  return error == EISDIR || error == ESPIPE || error == ENODEV || error == ELOOP;
}
