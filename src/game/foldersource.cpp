/*
 * Collects the names of the regular files below a folder once, at opening, and goes back to the
 * disk for sizes and contents on demand. OpenFolderSource opens the root and passes the descriptor
 * to Walk, which calls itself for subfolders and fills the file list. Size and Read rebuild a path
 * from the folder and the listed name, so a file removed after the walk shows up there as an
 * error.
 */
#include "game/foldersource.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <vector>

#include "runtime/stream.h"

namespace {

constexpr std::uint32_t blockSize = 65024;

class TFolderSource final : public TStackSource {
 public:
  TFolderSource(const std::string& folder, const std::string& path)
      : TStackSource(TSourceKind::Folder, path), folder_(folder) {}

  // Lists the folder open at fd (which it closes), its files named below prefix.
  bool Walk(int fd, const std::string& prefix, const std::set<std::string>& skipped,
            std::string& error) {
    // On success the stream owns fd and closedir closes it; only the failure path closes it
    // directly, after reading errno, which close may change.
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
      error = std::strerror(errno);
      ::close(fd);
      return false;
    }
    // Subfolders wait until the listing ends, so a folder's own files come before those below it.
    std::vector<std::string> folders;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      unsigned char type = entry->d_type;
      if (type == DT_UNKNOWN || type == DT_LNK) {
        // A link counts as what it leads to, but only a file is taken.
        struct stat status;
        const int flags = type == DT_LNK ? 0 : AT_SYMLINK_NOFOLLOW;
        if (::fstatat(::dirfd(dir), name.c_str(), &status, flags) != 0) continue;
        if (S_ISREG(status.st_mode)) {
          type = DT_REG;
        } else if (S_ISDIR(status.st_mode) && entry->d_type != DT_LNK) {
          type = DT_DIR;
        } else {
          continue;
        }
      }
      if (type == DT_REG) {
        // Only top-level names are skipped: with "pak0.pak" in skipped, "sub/pak0.pak" is still
        // listed.
        if (prefix.empty() && skipped.contains(name)) continue;
        files_.push_back({prefix + name, -1, 0});
      } else if (type == DT_DIR) {
        folders.push_back(name);
      }
    }
    bool ok = true;
    for (const std::string& name : folders) {
      const int child =
          ::openat(::dirfd(dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      // A folder that went away or may not be read holds nothing the engine finds.
      if (child < 0) continue;
      // Walk stands before ok so that siblings are still visited after one fails.
      ok = Walk(child, prefix + name + "/", skipped, error) && ok;
    }
    ::closedir(dir);
    return ok;
  }

  std::int64_t Size(const TSourceFile& file, std::string& error) const override {
    error.clear();
    struct stat status;
    if (::stat(PathOf(file).c_str(), &status) != 0) {
      error = std::strerror(errno);
      return -1;
    }
    return status.st_size;
  }

  bool Read(const TSourceFile& file, const TByteSink& sink, std::string& error) const override {
    error.clear();
    TDosStream stream(PathOf(file), stOpenRead);
    if (stream.Status != stOk) {
      error = std::strerror(stream.ErrorInfo);
      return false;
    }
    std::vector<char> block(blockSize);
    // The size is taken once: 100000 bytes arrive as blocks of 65024 and 34976. An empty file
    // succeeds without a call to sink.
    for (std::int64_t left = stream.GetSize(); left > 0;) {
      const auto count = static_cast<std::uint32_t>(std::min<std::int64_t>(left, blockSize));
      stream.Read(block.data(), count);
      if (stream.Status != stOk) {
        error = stream.ErrorInfo != 0 ? std::strerror(stream.ErrorInfo) : "read error";
        return false;
      }
      // A sink that stops the read leaves error empty, which tells this apart from a failed read.
      if (!sink(std::span<const char>(block.data(), count))) return false;
      left -= count;
    }
    return true;
  }

 private:
  std::string PathOf(const TSourceFile& file) const { return folder_ + "/" + file.Name; }

  std::string folder_;
};

}  // namespace

std::unique_ptr<TStackSource> OpenFolderSource(const std::string& folder, const std::string& path,
                                               const std::set<std::string>& skipped,
                                               std::string& error) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  auto source = std::make_unique<TFolderSource>(folder, path);
  // Walk has closed fd by now, whether it succeeded or not.
  if (!source->Walk(fd, "", skipped, error)) return nullptr;
  return source;
}
