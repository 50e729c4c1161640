#include "ops/treewalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>

#include "pak/gamefolders.h"
#include "pak/membername.h"
#include "pak/pakerror.h"
#include "runtime/workpool.h"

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

// The entries of one folder looked at in one job of the pool: a few dozen, so
// that the threads share a folder and wake far less often than once an entry.
constexpr std::size_t entriesPerJob = 64;
// Folders kept open for the jobs that still look at their entries, at most.
constexpr std::size_t foldersInFlight = 32;

// Reads one folder after another, depth first, each through a descriptor opened
// relative to its parent's, without following a link: a link that replaces a
// folder during the walk is then refused rather than walked into. The folders
// are read on this thread; the status of their entries is asked on the pool's
// threads, each job listing its items on its own, and the lists are put
// together at the end.
class TTreeReader {
 public:
  TTreeReader(std::string root, std::string_view prefix, TTreeWalk& walk)
      : root_(std::move(root)), prefix_(prefix), walk_(walk) {}
  ~TTreeReader() {
    pool_.WaitAll();
    for (DIR* folder : open_) ::closedir(folder);
  }
  TTreeReader(const TTreeReader&) = delete;
  TTreeReader& operator=(const TTreeReader&) = delete;

  // The folder the user named may be a link; none below it is followed.
  void Read(int parentFd, const std::string& name, const std::string& below) {
    const int noFollow = below.empty() ? 0 : O_NOFOLLOW;
    const int fd = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | noFollow | O_CLOEXEC);
    if (fd < 0) {
      Unreadable(walk_.Items, below, errno);
      return;
    }
    DIR* folder = ::fdopendir(fd);
    if (folder == nullptr) {
      Unreadable(walk_.Items, below, errno);
      ::close(fd);
      return;
    }
    std::vector<std::string> subfolders;
    std::vector<std::string> entries;
    // The number of the last job that looks at entries of this folder, plus one.
    std::uint64_t jobs = 0;
    errno = 0;
    while (const dirent* entry = ::readdir(folder)) {
      const std::string entryName = entry->d_name;
      if (entryName == "." || entryName == "..") continue;
      if (entry->d_type == DT_DIR) {
        // Opened without following a link: what is no folder by then is
        // refused there.
        subfolders.push_back(entryName);
      } else if (entry->d_type == DT_UNKNOWN) {
        // A file system that does not say the kind: asked here, since a
        // folder is to be walked.
        struct stat info {};
        const bool known = ::fstatat(fd, entryName.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
        if (known && S_ISDIR(info.st_mode))
          subfolders.push_back(entryName);
        else
          Look(fd, below, {entryName}, walk_.Items);
      } else {
        entries.push_back(entryName);
        if (entries.size() == entriesPerJob) jobs = LookOnThePool(fd, below, entries) + 1;
      }
      errno = 0;
    }
    if (errno != 0) Unreadable(walk_.Items, below, errno);
    if (!entries.empty()) jobs = LookOnThePool(fd, below, entries) + 1;
    // The threads start on this folder's entries while its subfolders are read.
    if (jobs > 0) pool_.Start();
    for (const std::string& sub : subfolders)
      Read(fd, sub, below.empty() ? sub : below + "/" + sub);
    Release(folder, jobs);
  }

  // Every job done, the items of all in one list.
  void Finish() {
    pool_.WaitAll();
    for (std::vector<TTreeItem>& items : jobItems_)
      std::move(items.begin(), items.end(), std::back_inserter(walk_.Items));
    jobItems_.clear();
  }

 private:
  // Hands the status calls of the entries to the pool, which lists their
  // items in a list of the job's own; returns the job's number.
  std::uint64_t LookOnThePool(int fd, const std::string& below, std::vector<std::string>& entries) {
    std::vector<TTreeItem>& items = jobItems_.emplace_back();
    const std::uint64_t job = pool_.Submit(
        [this, fd, below, names = std::move(entries), &items] { Look(fd, below, names, items); });
    entries.clear();
    return job;
  }

  // Closes the folder once no job looks at its entries any more (jobs: the
  // number of its last job plus one, 0 for none); a few wait.
  void Release(DIR* folder, std::uint64_t jobs) {
    if (jobs == 0) {
      ::closedir(folder);
    } else {
      open_.push_back(folder);
      openJobs_.push_back(jobs - 1);
    }
    if (open_.size() > foldersInFlight) pool_.WaitFor(openJobs_.front());
    const std::uint64_t finished = pool_.Finished();
    while (!open_.empty() && openJobs_.front() < finished) {
      ::closedir(open_.front());
      open_.pop_front();
      openJobs_.pop_front();
    }
  }

  // The items of the entries of the folder at fd (below the root at below).
  // Touches nothing but items: it runs on the pool's threads.
  void Look(int fd, const std::string& below, const std::vector<std::string>& names,
            std::vector<TTreeItem>& items) const {
    for (const std::string& entryName : names) {
      const std::string path = below.empty() ? entryName : below + "/" + entryName;
      struct stat info {};
      if (::fstatat(fd, entryName.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        Unreadable(items, path, errno);
      } else if (S_ISDIR(info.st_mode)) {
        // It became a folder after its folder was read: too late to walk.
        Unreadable(items, path, EISDIR);
      } else if (S_ISLNK(info.st_mode)) {
        struct stat target {};
        if (::fstatat(fd, entryName.c_str(), &target, 0) != 0) {
          Item(items, TTreeItemKind::NotAFile, path);
        } else if (S_ISDIR(target.st_mode)) {
          Item(items, TTreeItemKind::FolderLink, path);
        } else if (S_ISREG(target.st_mode)) {
          AddFile(items, path, target);
        } else {
          Item(items, TTreeItemKind::NotAFile, path);
        }
      } else if (S_ISREG(info.st_mode)) {
        AddFile(items, path, info);
      } else {
        Item(items, TTreeItemKind::NotAFile, path);
      }
    }
  }

  TTreeItem& Item(std::vector<TTreeItem>& items, TTreeItemKind kind,
                  const std::string& below) const {
    TTreeItem& item = items.emplace_back();
    item.Kind = kind;
    item.Below = below;
    item.Path =
        below.empty() || root_.empty() || root_.back() == '/' ? root_ + below : root_ + "/" + below;
    item.Member = prefix_.empty() || below.empty() ? below : prefix_ + "/" + below;
    return item;
  }
  void AddFile(std::vector<TTreeItem>& items, const std::string& below,
               const struct stat& info) const {
    TTreeItem& item = Item(items, TTreeItemKind::File, below);
    const TCleanName clean = CleanMemberName(item.Member);
    if (clean.Status != pakOk) item.Kind = TTreeItemKind::BadName;
    item.Member = clean.Name;
    item.NameStatus = clean.Status;
    item.Size = info.st_size;
    item.Device = info.st_dev;
    item.Inode = info.st_ino;
  }
  void Unreadable(std::vector<TTreeItem>& items, const std::string& below, int error) const {
    Item(items, TTreeItemKind::Unreadable, below).Error = error;
  }

  const std::string root_;
  const std::string prefix_;
  TTreeWalk& walk_;
  // The jobs' lists, in a deque so that each stays where its job writes it.
  std::deque<std::vector<TTreeItem>> jobItems_;
  // Folders still open for their jobs, with the number of each one's last job.
  std::deque<DIR*> open_;
  std::deque<std::uint64_t> openJobs_;
  // Made last, so that it is ended first: no job outlives what it uses.
  TWorkPool pool_;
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

std::string OfferedTreePrefix(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code statusError;
    if (it->is_directory(statusError) ? IsEngineRootFolder(name)
                                      : IsEngineRootFile(name) && it->is_regular_file(statusError))
      return {};
  }
  // "." and ".." are named by the folder they stand for.
  const std::string own = fs::weakly_canonical(fs::absolute(folder, error), error).filename();
  return error ? DefaultTreePrefix(folder) : DefaultTreePrefix(own);
}

TTreeWalk WalkTree(const std::string& folder, std::string_view prefix) {
  TTreeWalk walk;
  std::string cleanPrefix(prefix);
  while (!cleanPrefix.empty() && (cleanPrefix.back() == '/' || cleanPrefix.back() == '\\'))
    cleanPrefix.pop_back();
  {
    TTreeReader reader(folder, cleanPrefix, walk);
    reader.Read(AT_FDCWD, folder, {});
    reader.Finish();
  }
  // In byte order of the path below the folder; a folder's own failure (an
  // empty path) comes first.
  std::stable_sort(walk.Items.begin(), walk.Items.end(),
                   [](const TTreeItem& a, const TTreeItem& b) { return a.Below < b.Below; });
  // Two files that make one member would replace one another in the archive:
  // the later is refused.
  std::unordered_map<std::string_view, std::size_t> members;
  members.reserve(walk.Items.size());
  for (std::size_t i = 0; i < walk.Items.size(); ++i) {
    TTreeItem& item = walk.Items[i];
    if (item.Kind != TTreeItemKind::File) continue;
    const auto [at, isNew] = members.try_emplace(item.Member, i);
    if (!isNew) {
      item.Kind = TTreeItemKind::SameMember;
      item.Earlier = at->second;
      continue;
    }
    ++walk.Files;
    walk.Bytes += item.Size;
  }
  return walk;
}
