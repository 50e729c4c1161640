#include "ops/treewalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

#include "pak/membername.h"
#include "pak/pakerror.h"

namespace {

std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Reads one folder after another, depth first, each through a descriptor opened
// relative to its parent's, without following a link: a link that replaces a
// folder during the walk is then refused rather than walked into.
class TTreeReader {
 public:
  TTreeReader(std::string root, std::string_view prefix, TTreeWalk& walk)
      : root_(std::move(root)), prefix_(prefix), walk_(walk) {}

  // The folder the user named may be a link; none below it is followed.
  void Read(int parentFd, const std::string& name, const std::string& below) {
    const int noFollow = below.empty() ? 0 : O_NOFOLLOW;
    const int fd = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | noFollow | O_CLOEXEC);
    if (fd < 0) {
      Unreadable(below, errno);
      return;
    }
    DIR* folder = ::fdopendir(fd);
    if (folder == nullptr) {
      Unreadable(below, errno);
      ::close(fd);
      return;
    }
    std::vector<std::string> subfolders;
    errno = 0;
    while (const dirent* entry = ::readdir(folder)) {
      const std::string entryName = entry->d_name;
      if (entryName == "." || entryName == "..") continue;
      const std::string path = below.empty() ? entryName : below + "/" + entryName;
      struct stat info {};
      if (::fstatat(fd, entryName.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        Unreadable(path, errno);
        continue;
      }
      if (S_ISDIR(info.st_mode)) {
        subfolders.push_back(entryName);
      } else if (S_ISLNK(info.st_mode)) {
        struct stat target {};
        if (::fstatat(fd, entryName.c_str(), &target, 0) != 0) {
          Skip(TTreeItemKind::NotAFile, path);
        } else if (S_ISDIR(target.st_mode)) {
          Skip(TTreeItemKind::FolderLink, path);
        } else if (S_ISREG(target.st_mode)) {
          AddFile(path, target);
        } else {
          Skip(TTreeItemKind::NotAFile, path);
        }
      } else if (S_ISREG(info.st_mode)) {
        AddFile(path, info);
      } else {
        Skip(TTreeItemKind::NotAFile, path);
      }
      errno = 0;
    }
    if (errno != 0) Unreadable(below, errno);
    for (const std::string& sub : subfolders)
      Read(fd, sub, below.empty() ? sub : below + "/" + sub);
    ::closedir(folder);
  }

 private:
  TTreeItem& Item(TTreeItemKind kind, const std::string& below) {
    TTreeItem& item = walk_.Items.emplace_back();
    item.Kind = kind;
    item.Below = below;
    item.Path =
        below.empty() || root_.empty() || root_.back() == '/' ? root_ + below : root_ + "/" + below;
    item.Member = prefix_.empty() || below.empty() ? below : prefix_ + "/" + below;
    return item;
  }
  void AddFile(const std::string& below, const struct stat& info) {
    TTreeItem& item = Item(TTreeItemKind::File, below);
    const TCleanName clean = CleanMemberName(item.Member);
    if (clean.Status != pakOk) item.Kind = TTreeItemKind::BadName;
    item.Member = clean.Name;
    item.NameStatus = clean.Status;
    item.Size = info.st_size;
    item.Device = info.st_dev;
    item.Inode = info.st_ino;
  }
  void Skip(TTreeItemKind kind, const std::string& below) { Item(kind, below); }
  void Unreadable(const std::string& below, int error) {
    Item(TTreeItemKind::Unreadable, below).Error = error;
  }

  std::string root_;
  std::string prefix_;
  TTreeWalk& walk_;
};

}  // namespace

std::string DefaultTreePrefix(std::string_view folder) {
  std::vector<std::string_view> kept;
  bool outside = !folder.empty() && folder.front() == '/';
  for (const std::string_view part : Components(folder)) {
    if (part.empty() || part == ".") continue;
    if (part == "..") outside = true;
    kept.push_back(part);
  }
  if (outside) {
    if (kept.empty() || kept.back() == "..") return {};
    return std::string(kept.back());
  }
  std::string prefix;
  for (const std::string_view part : kept) {
    if (!prefix.empty()) prefix += '/';
    prefix += part;
  }
  return prefix;
}

TTreeWalk WalkTree(const std::string& folder, std::string_view prefix) {
  TTreeWalk walk;
  std::string cleanPrefix(prefix);
  while (!cleanPrefix.empty() && (cleanPrefix.back() == '/' || cleanPrefix.back() == '\\'))
    cleanPrefix.pop_back();
  TTreeReader reader(folder, cleanPrefix, walk);
  reader.Read(AT_FDCWD, folder, {});
  // In byte order of the path below the folder; a folder's own failure (an
  // empty path) comes first.
  std::stable_sort(walk.Items.begin(), walk.Items.end(),
                   [](const TTreeItem& a, const TTreeItem& b) { return a.Below < b.Below; });
  for (const TTreeItem& item : walk.Items) {
    if (item.Kind != TTreeItemKind::File) continue;
    ++walk.Files;
    walk.Bytes += item.Size;
  }
  return walk;
}
