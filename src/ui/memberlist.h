// What the archive window's list shows of the directory: the rows in the
// chosen order, the members a filter pattern keeps, the marked members, and,
// in the folder view, the folders and members of one folder. It knows no
// screen; the list box draws its rows.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "pak/memberpattern.h"
#include "pak/pakindex.h"

// disk: the order of the directory in the file (see SetDiskRanks).
enum class TSortKey { name, size, position, disk };

class TMemberList {
 public:
  // One row: a member (Place is its place in the index) or, in the folder
  // view, a folder with the members below it, or ".." for the folder above.
  struct TRow {
    bool IsFolder = false;
    int Place = -1;
    std::string Name;  // a folder's name within the current folder, with its '/'
    int Members = 0;   // below a folder, at any depth
    std::int64_t Bytes = 0;
  };

  // Shows index (or nothing); order, filter, folder view and the marks of
  // members still held (by name, position and size) are kept.
  void Reset(const TPakIndex* index);

  int Count() const { return static_cast<int>(rows_.size()); }
  const TRow& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
  // The entry of a member row, or null for a folder row.
  const TPakEntry* EntryAt(int row) const;
  // The name a row shows: a member's whole name in the flat list, its name
  // within the folder in the folder view, a folder's name with its '/'.
  std::string_view ShownName(int row) const;
  // The row of the member at place in the index, or -1 when it is not shown.
  int RowOfPlace(int place) const;

  void SetSort(TSortKey key);
  // Each place's rank in the directory on disk, for the disk order; places
  // without one (added since) follow in index order.
  void SetDiskRanks(std::vector<int> ranks);
  TSortKey Sort() const { return sort_; }
  // Keeps only members the pattern matches (pak/memberpattern.h); empty shows all.
  void SetFilter(std::string pattern);
  const std::string& Filter() const { return filter_; }

  // The folder view shows one folder ("" the top, else ending in '/').
  void SetFolderView(bool on);
  bool FolderView() const { return folderView_; }
  void OpenFolder(const std::string& folder);
  // To the folder above; false at the top.
  bool FolderUp();
  const std::string& Folder() const { return folder_; }

  // Marks: of members, whatever the view shows of them.
  bool Marked(int row) const;
  void ToggleMark(int row);
  // Marks every member the pattern matches; returns how many it newly marked.
  int MarkMatching(std::string_view pattern);
  void ClearMarks();
  int MarkedCount() const { return markedCount_; }
  std::int64_t MarkedBytes() const { return markedBytes_; }
  // The marked members' places, in index order.
  std::vector<int> MarkedPlaces() const;

  // The first row from row from on (going round) whose shown name, or its
  // base name, starts with prefix, case ignored; -1 when there is none.
  int FindPrefix(std::string_view prefix, int from) const;

 private:
  void Rebuild();
  bool Kept(const std::string& name) const;
  bool Before(int a, int b) const;  // places in the sort order

  const TPakIndex* index_ = nullptr;
  std::vector<std::string> names_;  // each entry's name as a path, by place
  std::vector<std::pair<std::int32_t, std::int32_t>>
      spans_;  // each entry's position and length, by place
  std::vector<TRow> rows_;
  std::vector<std::uint8_t> marked_;  // by place
  std::vector<int> diskRanks_;        // by place
  int markedCount_ = 0;
  std::int64_t markedBytes_ = 0;
  TSortKey sort_ = TSortKey::name;
  std::string filter_;
  TMemberPattern filterPattern_{""};
  bool folderView_ = false;
  std::string folder_;
};
