// Where UNPACK writes: a folder and, below it, the folders that member names
// name. Each folder is opened from its parent's descriptor without following a
// link, so no write ever passes through a link that stands in the tree, even
// one put there while the tree is being written. Members come sorted by name,
// so the chain of open folders of the last member mostly serves the next.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

enum class TPlaceStatus {
  Ok,
  LinkInTheWay,  // a component of the name, or the file itself, is a link
  NotCreated,    // a folder could not be made, or what stands there is no folder or file
};

// An open folder of the tree, closed when the last one holding it lets go.
class TOpenFolder {
 public:
  explicit TOpenFolder(int fd) : fd_(fd) {}
  ~TOpenFolder();
  TOpenFolder(const TOpenFolder&) = delete;
  TOpenFolder& operator=(const TOpenFolder&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

// Where one member goes: its folder (open, and held open by Folder however
// the tree moves on, for a member whose file is still being written) and its
// file name there.
struct TPlace {
  std::shared_ptr<const TOpenFolder> Folder;
  int FolderFd = -1;
  std::string FileName;
  // What stands at the name already: Exists, and then its device and inode.
  bool Exists = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  // A path that reaches the file through the open folder (the folder cannot
  // change under it), for the streams that take paths.
  std::string PinnedPath() const;
};

class TDestinationTree {
 public:
  // Makes the folder (and its parents) when missing, and opens it. The folder
  // itself is the user's and is taken as named, links included.
  explicit TDestinationTree(const std::string& root);
  ~TDestinationTree();
  TDestinationTree(const TDestinationTree&) = delete;
  TDestinationTree& operator=(const TDestinationTree&) = delete;

  // 0 when the folder is open, else the errno of making or opening it.
  int Error() const { return error_; }

  // Makes and opens the folders of path (a member name already checked by the
  // member-name rules: relative, no empty, "." or ".." component) and looks at
  // what stands at its last component. Errno tells more after NotCreated.
  TPlaceStatus Place(std::string_view path, TPlace& place);
  // Place's first half: makes and opens the folders and names the file, but
  // does not look at what stands at its name (Exists stays false).
  TPlaceStatus PlaceFolder(std::string_view path, TPlace& place);
  // Place's second half: looks at what stands at the place's name.
  static TPlaceStatus Look(TPlace& place);

 private:
  void CloseFrom(std::size_t depth);

  int error_ = 0;
  std::shared_ptr<const TOpenFolder> root_;
  // The open folders below the root, outermost first, with their names.
  std::vector<std::string> chainNames_;
  std::vector<std::shared_ptr<const TOpenFolder>> chain_;
};
