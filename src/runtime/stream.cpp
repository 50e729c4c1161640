#include "runtime/stream.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>

#include "runtime/writebehind.h"

void TStream::Error(TStreamStatus status, int info) {
  if (info != 0) LastCause = info;
  if (Status != stOk) return;
  Status = status;
  ErrorInfo = info;
}

namespace {

int OpenFlags(std::uint16_t mode) {
  switch (mode) {
    // What stands at the path must be the file itself: a symbolic link there
    // would have the file it points to, wherever that lies, cut and rewritten.
    case stCreate: return O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW;
    case stOpenRead: return O_RDONLY;
    case stOpenWrite: return O_WRONLY;
    case stOpen: return O_RDWR;
    case stCreateNew: return O_RDWR | O_CREAT | O_EXCL;
    default: return -1;
  }
}

// A write beyond the file-size limit (ulimit -f) raises SIGXFSZ, which by
// default ends the program on the spot: an open archive would lose what the
// session added, and nothing would say why. Ignored, the write fails with
// EFBIG and is reported as a write error, as a full disk is. A handler that
// someone else set stays.
void ReportFileSizeLimitAsWriteError() {
  static const bool once = [] {
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
      ::signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
  (void)once;
}

// The folder a path lies in, as a path to open.
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The errno that says what other than a regular file stands at a path.
int NotAFileError(mode_t mode) {
  if (S_ISDIR(mode)) return EISDIR;
  if (S_ISLNK(mode)) return ELOOP;
  if (S_ISFIFO(mode)) return ESPIPE;
  return ENODEV;  // a device or a socket
}

// A name beside path that nothing uses yet, for a file on its way to path:
// ".NAME.pakdesk-PID-N.part", which names its process, so that a later run
// can tell one whose process died (RemoveLeftoverTemporaries).
constexpr std::string_view temporaryTag = ".pakdesk-";
constexpr std::string_view temporaryEnd = ".part";

std::string TemporaryName(const std::string& path, unsigned attempt) {
  const auto slash = path.rfind('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, base) + "." + path.substr(base) + std::string(temporaryTag) +
         std::to_string(::getpid()) + "-" + std::to_string(attempt) + std::string(temporaryEnd);
}

// The process that a temporary's name names, or 0 for a name of another form.
pid_t TemporaryOwner(std::string_view name) {
  if (name.size() < 2 || name[0] != '.' || !name.ends_with(temporaryEnd)) return 0;
  name.remove_suffix(temporaryEnd.size());
  const std::size_t tag = name.rfind(temporaryTag);
  if (tag == std::string_view::npos || tag < 2) return 0;
  const std::string_view numbers = name.substr(tag + temporaryTag.size());
  const std::size_t dash = numbers.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == numbers.size()) return 0;
  const auto digits = [](std::string_view text) {
    return text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  const std::string_view pid = numbers.substr(0, dash);
  if (!digits(pid) || !digits(numbers.substr(dash + 1)) || pid.size() > 9) return 0;
  return static_cast<pid_t>(std::stol(std::string(pid)));
}

constexpr unsigned temporaryAttempts = 100;

}  // namespace

TDosStream::TDosStream(const std::string& fileName, std::uint16_t mode) {
  ReportFileSizeLimitAsWriteError();
  if (mode == stReplace) {
    OpenReplacement(fileName);
    return;
  }
  const int flags = OpenFlags(mode);
  if (flags < 0) {
    Error(stInitError, EINVAL);
    return;
  }
  // A file created here is a new regular file: nothing below applies to it.
  const bool created = (flags & O_EXCL) != 0;
  // Without O_NONBLOCK, opening a named pipe waits for the other end, which
  // may never come; files and devices do not care.
  do {
    handle_ = ::open(fileName.c_str(), flags | O_CLOEXEC | (created ? 0 : O_NONBLOCK), 0666);
  } while (handle_ < 0 && errno == EINTR);
  if (handle_ < 0) {
    Error(stInitError, errno);
    return;
  }
  if (created) return;
  // A directory opens read-only on POSIX, but it is no file to read; a pipe
  // has no positions to read or write at.
  struct stat info {};
  const bool statted = ::fstat(handle_, &info) == 0;
  if (statted && (S_ISDIR(info.st_mode) || S_ISFIFO(info.st_mode))) {
    ::close(handle_);
    handle_ = -1;
    Error(stInitError, S_ISDIR(info.st_mode) ? EISDIR : ESPIPE);
    return;
  }
  // O_NONBLOCK changes nothing for a regular file; a device is read and
  // written waiting, as any file.
  if (statted && S_ISREG(info.st_mode)) return;
  const int statusFlags = ::fcntl(handle_, F_GETFL);
  if (statusFlags >= 0) (void)::fcntl(handle_, F_SETFL, statusFlags & ~O_NONBLOCK);
}

TDosStream::TDosStream(int folderFd, const std::string& name, std::uint16_t mode) {
  ReportFileSizeLimitAsWriteError();
  if (mode != stReplace) {
    Error(stInitError, EINVAL);
    return;
  }
  folder_ = folderFd;
  OpenReplacement(name);
}

void TDosStream::OpenReplacement(const std::string& path) {
  target_ = path;
  // A file without a name leaves nothing behind if the program dies while
  // writing it; where the file system cannot make one, a temporary name does.
  // What stands at the path is looked at only at Commit, and only when the
  // name is taken: a new name costs no look.
  const std::string folder = folder_ == AT_FDCWD ? FolderOf(path) : ".";
  handle_ = ::openat(folder_, folder.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0666);
  if (handle_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    for (unsigned attempt = 0; handle_ < 0 && attempt < temporaryAttempts; ++attempt) {
      temporary_ = TemporaryName(path, attempt);
      handle_ = ::openat(folder_, temporary_.c_str(),
                         O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (handle_ < 0 && errno != EEXIST) break;
    }
    if (handle_ < 0) temporary_.clear();
  }
  if (handle_ < 0) Error(stInitError, errno);
}

bool TDosStream::LinkUnder(const std::string& name) {
  // Linking the descriptor itself is one lookup less than through its /proc
  // name; kernels that allow it only with CAP_DAC_READ_SEARCH refuse it with
  // ENOENT, and are then asked through /proc from the first success on.
  // Streams on several threads share what was learnt.
  static std::atomic<bool> descriptorLinks{true};
  if (descriptorLinks.load(std::memory_order_relaxed)) {
    if (::linkat(handle_, "", folder_, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno != ENOENT) return false;
  }
  const std::string self = "/proc/self/fd/" + std::to_string(handle_);
  if (::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) != 0) return false;
  descriptorLinks.store(false, std::memory_order_relaxed);
  return true;
}

bool TDosStream::PlaceUnderNewName() {
  if (temporary_.empty()) return LinkUnder(target_);
  if (::renameat2(folder_, temporary_.c_str(), folder_, target_.c_str(), RENAME_NOREPLACE) == 0) {
    temporary_.clear();
    return true;
  }
  // A file system that cannot rename without replacing has the path looked at.
  if (errno == EINVAL) errno = EEXIST;
  return false;
}

bool TDosStream::CommitUnderNewName() {
  if (Status != stOk) return false;
  if (target_.empty() || committed_) return true;
  if (PlaceUnderNewName()) {
    committed_ = true;
    return true;
  }
  if (errno != EEXIST) Error(stWriteError, errno);
  return false;
}

bool TDosStream::Commit(const std::function<bool()>& mayReplace) {
  if (CommitUnderNewName()) return true;
  if (Status != stOk) return false;
  // The name is taken: only a regular file there is replaced, by a rename, and
  // only when the caller agrees; a link cannot replace, so the file gets a
  // temporary name first.
  struct stat info {};
  if (::fstatat(folder_, target_.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    if (!S_ISREG(info.st_mode)) {
      Error(stInitError, NotAFileError(info.st_mode));
      return false;
    }
    if (mayReplace && !mayReplace()) {
      Error(stInitError, EBUSY);
      return false;
    }
  } else if (errno != ENOENT) {
    Error(stWriteError, errno);
    return false;
  }
  for (unsigned attempt = 0; temporary_.empty() && attempt < temporaryAttempts; ++attempt) {
    temporary_ = TemporaryName(target_, attempt);
    if (LinkUnder(temporary_)) break;
    temporary_.clear();
    if (errno != EEXIST) break;
  }
  if (temporary_.empty()) {
    Error(stWriteError, errno);
    return false;
  }
  if (::renameat(folder_, temporary_.c_str(), folder_, target_.c_str()) != 0) {
    Error(stWriteError, errno);
    return false;
  }
  temporary_.clear();
  committed_ = true;
  return true;
}

TDosStream::~TDosStream() {
  if (!temporary_.empty()) (void)::unlinkat(folder_, temporary_.c_str(), 0);
  if (handle_ < 0) return;
  // Reserved space that no write filled would stay allocated behind the end of
  // the file. Cutting at the current size gives it back, and with it what a
  // reservation of a session that was killed left there.
  sender_.reset();
  struct stat info {};
  if (reserved_ && ::fstat(handle_, &info) == 0) (void)::ftruncate(handle_, info.st_size);
  ::close(handle_);
}

void TDosStream::Read(void* buffer, std::uint32_t count) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::uint32_t done = 0;
  if (Status == stOk && !ReadAhead(bytes, count)) {
    while (done < count) {
      const ssize_t got = ::pread(handle_, bytes + done, count - done, pos_);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        Error(stReadError, got < 0 ? errno : 0);
        break;
      }
      done += static_cast<std::uint32_t>(got);
      pos_ += got;
    }
    // The rest of a large read (a member's last run of blocks) starts no
    // window: what follows it is another member's, or a gap.
    lastReadEnd_ = count < readAheadLimit ? pos_ : -1;
  } else if (Status == stOk) {
    done = count;
  }
  if (done < count) std::memset(bytes + done, 0, count - done);
}

bool TDosStream::ReadAhead(unsigned char* bytes, std::uint32_t count) {
  if (count == 0) return true;
  const auto inWindow = [&] {
    return pos_ >= aheadPos_ && pos_ + count <= aheadPos_ + aheadLength_;
  };
  if (!inWindow()) {
    // Only a small read that goes on where the last one ended fills the
    // window: reads here and there, or large ones, go straight to the file.
    if (count >= readAheadLimit || pos_ != lastReadEnd_) return false;
    if (!ahead_) ahead_ = std::make_unique<unsigned char[]>(readAheadSize);
    aheadPos_ = pos_;
    aheadLength_ = 0;
    while (aheadLength_ < readAheadSize) {
      const ssize_t got = ::pread(handle_, ahead_.get() + aheadLength_,
                                  readAheadSize - aheadLength_, aheadPos_ + aheadLength_);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      aheadLength_ += static_cast<std::uint32_t>(got);
    }
    // What the window could not take (the file's end, a failure) is read, and
    // reported, as any read.
    if (!inWindow()) return false;
  }
  std::memcpy(bytes, ahead_.get() + (pos_ - aheadPos_), count);
  pos_ += count;
  lastReadEnd_ = pos_;
  return true;
}

void TDosStream::Write(const void* buffer, std::uint32_t count) {
  if (Status != stOk) return;
  aheadLength_ = 0;  // the window may hold the bytes about to change
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  std::uint32_t done = 0;
  while (done < count) {
    const ssize_t put = ::pwrite(handle_, bytes + done, count - done, pos_);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      Error(stWriteError, put < 0 ? errno : ENOSPC);
      return;
    }
    done += static_cast<std::uint32_t>(put);
    pos_ += put;
  }
  if (writeBehind_) SendWritten(pos_ - count);
}

std::int64_t TDosStream::CopyFrom(TStream& source, std::int64_t count) {
  const int from = source.FileHandle();
  std::int64_t sourcePos = source.GetPos();
  if (Status != stOk || from < 0 || sourcePos < 0 || count <= 0) return 0;
  aheadLength_ = 0;  // the window may hold the bytes about to change
  const std::int64_t start = pos_;
  std::int64_t done = 0;
  while (done < count) {
    loff_t in = sourcePos + done;
    loff_t out = pos_;
    const ssize_t moved =
        ::copy_file_range(from, &in, handle_, &out, static_cast<std::size_t>(count - done), 0);
    if (moved < 0 && errno == EINTR) continue;
    // 0 is the source's end; the refusals say the kernel cannot copy between
    // these two files at all (two file systems, a pipe, an old kernel).
    if (moved == 0) break;
    if (moved < 0) {
      if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) break;
      Error(stWriteError, errno);
      break;
    }
    done += moved;
    pos_ += moved;
  }
  source.Seek(sourcePos + done);
  if (writeBehind_ && done > 0) SendWritten(start);
  return done;
}

void TDosStream::SendWritten(std::int64_t writeStart) {
  constexpr std::int64_t sendSize = std::int64_t{8} << 20;
  if (writeStart != unsentEnd_) unsentFrom_ = writeStart;
  unsentEnd_ = pos_;
  if (unsentEnd_ - unsentFrom_ < sendSize) return;
  // Starting the disk's writing can block the caller until the disk's queue
  // has room, for as long as the copy of a few MiB takes: on a thread of its
  // own that time goes to the next writes instead.
  if (!sender_ && !senderFailed_) {
    sender_ = TWriteBehindSender::Start(handle_);
    senderFailed_ = !sender_;
  }
  if (sender_)
    sender_->Send(unsentFrom_, unsentEnd_);
  else
    TWriteBehindSender::SendNow(handle_, unsentFrom_, unsentEnd_);
  unsentFrom_ = unsentEnd_;
}

std::int64_t TDosStream::GetPos() { return Status == stOk ? pos_ : -1; }

std::int64_t TDosStream::GetSize() {
  if (Status != stOk) return -1;
  struct stat info {};
  if (::fstat(handle_, &info) != 0) {
    Error(stError, errno);
    return -1;
  }
  return info.st_size;
}

void TDosStream::Seek(std::int64_t pos) {
  if (Status != stOk) return;
  if (pos < 0) {
    Error(stError, EINVAL);
    return;
  }
  pos_ = pos;
}

void TDosStream::Truncate() {
  if (Status != stOk) return;
  aheadLength_ = 0;
  if (::ftruncate(handle_, pos_) != 0) Error(stWriteError, errno);
}

void TDosStream::Flush() {
  if (Status != stOk) return;
  if (::fdatasync(handle_) != 0) Error(stWriteError, errno);
}

void TDosStream::AdviseSequential() {
  // Once per stream: the advice holds for the whole file (a wider read-ahead).
  if (Status != stOk || sequential_) return;
  sequential_ = true;
  (void)::posix_fadvise(handle_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

void TDosStream::Reserve(std::int64_t length) {
  if (Status != stOk || length <= 0) return;
  // Only an append to a regular file: space inside a file, or on a device or a
  // pipe, is not ours to reserve.
  struct stat info {};
  if (::fstat(handle_, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != pos_) return;
  // Keeping the size, the file stays as long as what was written. A failure
  // only means the writes allocate as they go (and report a full disk); a full
  // disk may have let part of the space be reserved all the same.
  if (::fallocate(handle_, FALLOC_FL_KEEP_SIZE, pos_, length) == 0 || errno == ENOSPC)
    reserved_ = true;
}

void TDosStream::WriteBehind() {
  writeBehind_ = true;
  unsentFrom_ = unsentEnd_ = pos_;
}

bool TDosStream::Lock() {
  if (Status != stOk) return false;
  int result;
  do {
    result = ::flock(handle_, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    GiveBackSpaceBehindTheEnd();
    return true;
  }
  return errno != EWOULDBLOCK;
}

void TDosStream::GiveBackSpaceBehindTheEnd() {
  // Cutting at the size keeps every byte and frees the blocks behind the end;
  // it is done only when more is allocated than the last block holds.
  struct stat info {};
  if (::fstat(handle_, &info) != 0 || !S_ISREG(info.st_mode) || info.st_blksize <= 0) return;
  const std::int64_t block = info.st_blksize;
  const std::int64_t used = (std::int64_t{info.st_size} + block - 1) / block * block;
  if (std::int64_t{info.st_blocks} * 512 > used) (void)::ftruncate(handle_, info.st_size);
}

void RemoveLeftoverTemporaries(int folderFd, const std::string& path) {
  const int listed =
      ::openat(folderFd, path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (listed < 0) return;
  DIR* folder = ::fdopendir(listed);
  if (folder == nullptr) {
    ::close(listed);
    return;
  }
  const pid_t self = ::getpid();
  while (const dirent* entry = ::readdir(folder)) {
    const pid_t owner = TemporaryOwner(entry->d_name);
    // A process that runs (or that this one may not signal) may still be
    // about to rename its file.
    if (owner <= 0 || owner == self || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
    struct stat info {};
    if (::fstatat(listed, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
      (void)::unlinkat(listed, entry->d_name, 0);
  }
  ::closedir(folder);
}

std::FILE* OpenRegularFile(const std::string& path, bool forWriting) {
  // Looked at before it is opened, since opening a device may itself act; and
  // again once open, in case something else took the name in between.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    errno = NotAFileError(info.st_mode);
    return nullptr;
  }
  const int flags = (forWriting ? O_WRONLY | O_CREAT : O_RDONLY) | O_NONBLOCK | O_CLOEXEC;
  int handle;
  do {
    handle = ::open(path.c_str(), flags, 0666);
  } while (handle < 0 && errno == EINTR);
  if (handle < 0) return nullptr;
  int error = 0;
  if (::fstat(handle, &info) != 0)
    error = errno;
  else if (!S_ISREG(info.st_mode))
    error = NotAFileError(info.st_mode);
  else if (forWriting && ::ftruncate(handle, 0) != 0)
    error = errno;
  const int statusFlags = ::fcntl(handle, F_GETFL);
  if (error == 0 && statusFlags >= 0) (void)::fcntl(handle, F_SETFL, statusFlags & ~O_NONBLOCK);
  std::FILE* file = error == 0 ? ::fdopen(handle, forWriting ? "wb" : "rb") : nullptr;
  if (file == nullptr) {
    if (error == 0) error = errno;
    ::close(handle);
    errno = error;
  }
  return file;
}
