/*
 * Walks a member's path one folder at a time from the root's descriptor and keeps the open folders
 * as a stack, so that the next path opens only the folders where it departs from the last. Place
 * runs PlaceFolder, which fills in the folder and file name, and then Look, which needs both. A
 * root that could not be opened makes every later PlaceFolder fail with the errno kept from the
 * constructor.
 */
#include "ops/desttree.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

#include "runtime/stream.h"

namespace {

// O_NOFOLLOW guards only the last component of a path, which suffices because each openat here is
// given a single name.
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

}  // namespace

std::string TPlace::PinnedPath() const {
  return "/proc/self/fd/" + std::to_string(FolderFd) + "/" + FileName;
}

TOpenFolder::~TOpenFolder() { ::close(fd_); }

TDestinationTree::TDestinationTree(const std::string& root) {
  std::error_code error;
  std::filesystem::create_directories(root, error);
  const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error_ = errno;
    return;
  }
  root_ = std::make_shared<TOpenFolder>(fd);
  RemoveLeftoverTemporaries(fd);
}

TDestinationTree::~TDestinationTree() = default;

// Both vectors shrink together, so chainNames_[i] stays the name of chain_[i].
void TDestinationTree::CloseFrom(std::size_t depth) {
  while (chain_.size() > depth) {
    chain_.pop_back();
    chainNames_.pop_back();
  }
}

TPlaceStatus TDestinationTree::Place(std::string_view path, TPlace& place) {
  const TPlaceStatus status = PlaceFolder(path, place);
  return status == TPlaceStatus::Ok ? Look(place) : status;
}

TPlaceStatus TDestinationTree::PlaceFolder(std::string_view path, TPlace& place) {
  place.Exists = false;
  if (!root_) {
    errno = error_;
    return TPlaceStatus::NotCreated;
  }
  std::vector<std::string_view> folders;
  std::size_t start = 0;
  for (std::size_t slash; (slash = path.find('/', start)) != std::string_view::npos;
       start = slash + 1)
    folders.push_back(path.substr(start, slash - start));
  place.FileName = std::string(path.substr(start));

  // After "a/b/x", the path "a/c/y" keeps a, closes b and opens c.
  std::size_t kept = 0;
  while (kept < folders.size() && kept < chainNames_.size() && chainNames_[kept] == folders[kept])
    ++kept;
  CloseFrom(kept);
  for (std::size_t depth = kept; depth < folders.size(); ++depth) {
    const int parent = depth == 0 ? root_->Fd() : chain_[depth - 1]->Fd();
    const std::string name(folders[depth]);
    int fd = ::openat(parent, name.c_str(), folderFlags);
    // A folder that stood there may hold what a run that was killed while it
    // replaced a file left behind; a new one holds nothing.
    if (fd >= 0) RemoveLeftoverTemporaries(fd);
    if (fd < 0 && errno == ENOENT) {
      // EEXIST means that something took the name since the openat above; the second openat
      // decides whether it is a folder.
      if (::mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST)
        return TPlaceStatus::NotCreated;
      fd = ::openat(parent, name.c_str(), folderFlags);
    }
    if (fd < 0) {
      // Saved because fstatat may overwrite it, and the caller reads errno after NotCreated.
      const int openError = errno;
      struct stat info {};
      if (::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode))
        return TPlaceStatus::LinkInTheWay;
      errno = openError;
      return TPlaceStatus::NotCreated;
    }
    chainNames_.push_back(name);
    chain_.push_back(std::make_shared<TOpenFolder>(fd));
  }
  place.Folder = folders.empty() ? root_ : chain_.back();
  place.FolderFd = place.Folder->Fd();
  return TPlaceStatus::Ok;
}

TPlaceStatus TDestinationTree::Look(TPlace& place) {
  struct stat info {};
  place.Exists = ::fstatat(place.FolderFd, place.FileName.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
  if (!place.Exists) return TPlaceStatus::Ok;
  place.Device = info.st_dev;
  place.Inode = info.st_ino;
  if (S_ISLNK(info.st_mode)) return TPlaceStatus::LinkInTheWay;
  if (!S_ISREG(info.st_mode)) {
    // The fstatat succeeded and left no errno, so one is set for the caller.
    errno = S_ISDIR(info.st_mode) ? EISDIR : EEXIST;
    return TPlaceStatus::NotCreated;
  }
  return TPlaceStatus::Ok;
}
