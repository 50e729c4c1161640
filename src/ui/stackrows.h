// What the stack window's list shows of a game folder, without a screen: a
// row a file the engine finds (its name, the source whose copy wins, how
// many copies it shadows) and, with the "missing" filter, a row a file that
// something asks for and nothing provides (with its referrers). The filter
// shows every file, only the files that shadow a copy, or only the missing
// ones; the folder view shows the merged tree a folder at a time, its
// folders first. The marks are files'.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "ops/gamefolder.h"

enum class TStackFilter { All, ShadowedOnly, Missing };

class TStackRows {
 public:
  // The name column is this many cells wide (wider names push the source on).
  static constexpr int NameWidth = 40;

  explicit TStackRows(const TGameFolder& game);

  TStackFilter Filter() const { return filter_; }
  void SetFilter(TStackFilter filter);
  // All, then shadowed only, then missing, then all again.
  void NextFilter();
  // "shadowed only", "missing", or empty for all.
  std::string FilterText() const;

  int Count() const { return static_cast<int>(rows_.size()); }
  // "NAME  SOURCE  +N" for a file; "NAME  missing: FILE: WHERE, ..." for a
  // missing one.
  std::string Text(int row) const;
  // The focused row's line for the status row: the copies a file shadows, in
  // search order ("shadows id1/pak1.pak, id1/pak0.pak") or that it shadows
  // none; who asks for a missing file.
  std::string Status(int row) const;
  bool IsMissing(int row) const;
  // The file a row shows (its place in the stack's files), or none for a
  // missing one.
  const TStackFile* File(int row) const;
  bool IsFolder(int row) const;

  // The folder view (not for the missing files): on, the rows are the
  // folders and files of Folder() ("" at the top, else ending in '/').
  bool FolderView() const { return folderView_; }
  void SetFolderView(bool on);
  const std::string& Folder() const { return folder_; }
  void OpenFolder(int row);
  void FolderUp();

  void ToggleMark(int row);
  bool IsMarked(int row) const;
  int MarkedCount() const { return static_cast<int>(marks_.size()); }
  // What UNPACK writes: the marked files, or every file the rows show when
  // none is marked (those in the folders shown too; none for the missing
  // filter), as places in the stack.
  std::vector<std::size_t> FilesToUnpack() const;

 private:
  enum class TKind { File, Missing, Folder };
  struct TRow {
    TKind Kind;
    // Into the stack's files or the check's missing files; a folder's: how
    // many files it holds.
    std::size_t Index;
    std::string Folder;  // a folder's name below Folder(), with its '/'
  };
  void Build();
  bool Shown(const TStackFile& file) const;

  bool folderView_ = false;
  std::string folder_;
  const TGameFolder& game_;
  TStackFilter filter_ = TStackFilter::All;
  std::vector<TRow> rows_;
  std::set<std::size_t> marks_;  // files' places in the stack
};
