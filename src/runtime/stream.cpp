#include "runtime/stream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

void TStream::Error(int status, int info) {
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

}  // namespace

TDosStream::TDosStream(const std::string& fileName, std::uint16_t mode) {
  ReportFileSizeLimitAsWriteError();
  const int flags = OpenFlags(mode);
  if (flags < 0) {
    Error(stInitError, EINVAL);
    return;
  }
  // Without O_NONBLOCK, opening a named pipe waits for the other end, which
  // may never come; files and devices do not care.
  do {
    handle_ = ::open(fileName.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  } while (handle_ < 0 && errno == EINTR);
  if (handle_ < 0) {
    Error(stInitError, errno);
    return;
  }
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
  const int statusFlags = ::fcntl(handle_, F_GETFL);
  if (statusFlags >= 0) (void)::fcntl(handle_, F_SETFL, statusFlags & ~O_NONBLOCK);
}

TDosStream::~TDosStream() {
  if (handle_ < 0) return;
  // Reserved space that no write filled would stay allocated behind the end of
  // the file. Cutting at the current size gives it back, and with it what a
  // reservation of a session that was killed left there.
  struct stat info {};
  if (reserved_ && ::fstat(handle_, &info) == 0) (void)::ftruncate(handle_, info.st_size);
  ::close(handle_);
}

void TDosStream::Read(void* buffer, std::uint32_t count) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::uint32_t done = 0;
  if (Status == stOk) {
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
  }
  if (done < count) std::memset(bytes + done, 0, count - done);
}

void TDosStream::Write(const void* buffer, std::uint32_t count) {
  if (Status != stOk) return;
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

void TDosStream::SendWritten(std::int64_t writeStart) {
  constexpr std::int64_t sendSize = std::int64_t{8} << 20;
  if (writeStart != unsentEnd_) unsentFrom_ = writeStart;
  unsentEnd_ = pos_;
  if (unsentEnd_ - unsentFrom_ < sendSize) return;
  // Only starts the writing; errors surface at the flush, which waits for it.
  (void)::sync_file_range(handle_, unsentFrom_, unsentEnd_ - unsentFrom_, SYNC_FILE_RANGE_WRITE);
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
  return result == 0 || errno != EWOULDBLOCK;
}
