// Where UNPACK writes: a folder and, below it, the folders that member names
// name. Each folder is opened from its parent's descriptor without following a
// link, so no write ever passes through a link that stands in the tree, even
// one put there while the tree is being written. Members come sorted by name,
// so the chain of open folders of the last member mostly serves the next.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

enum class TPlaceStatus {
  Ok,
  LinkInTheWay,  // a component of the name, or the file itself, is a link
  NotCreated,    // a folder could not be made, or what stands there is no folder or file
};

// Where one member goes: its folder (open, owned by the tree, valid until the
// next Place) and its file name there.
struct TPlace {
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

 private:
  void CloseFrom(std::size_t depth);

  int error_ = 0;
  int rootFd_ = -1;
  // The open folders below the root, outermost first, with their names.
  std::vector<std::string> chainNames_;
  std::vector<int> chainFds_;
};
