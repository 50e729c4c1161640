// TFileList: the listing of one directory that a file dialog shows: "..", the
// subdirectories, then the files that match a wildcard, each group sorted by name.
// TFileInfoPane: the directory with the wildcard, and the focused entry's size and
// date. ReadDirectory and MatchesDosFileWildcard do the file system work for both.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "framework/group.h"
#include "framework/listviewer.h"

// Broadcasts a file list sends its owner; InfoPtr is the focused TFileEntry.
constexpr std::uint16_t cmFileFocused = 102;

struct TFileEntry {
  std::string Name;  // ".." for the parent directory
  bool Directory = false;
  std::uintmax_t Size = 0;
  std::time_t Time = 0;  // last modification
  // The name as listed: a directory ends in '/'.
  std::string DisplayName() const { return Directory ? Name + '/' : Name; }
};

// True when a wildcard character (* or ?) occurs in text.
bool HasWildcard(std::string_view text);
// Matches a name against a wildcard of * and ?, ignoring case (as the DOS names in
// wildcards like "*.PAK" expect); "*.*" matches every name. Names starting with '.' match
// only a wildcard that starts with '.'. (Extraction selects members by its own,
// case-sensitive rule: MatchesTwoCursorWildcard.)
bool MatchesDosFileWildcard(std::string_view name, std::string_view wildcard);
// Lists directory: ".." (except at the root), the subdirectories and the files
// matching wildcard, in list order. Hidden entries (starting with '.') are left
// out. False, with entries empty, when the directory cannot be read.
bool ReadDirectory(const std::string& directory, std::string_view wildcard,
                   std::vector<TFileEntry>& entries);

class TFileList : public TListViewer {
 public:
  TFileList(const TRect& bounds, TScrollBar* vScrollBar);
  std::string GetText(int item, int maxLen) override;
  void FocusItem(int item) override;  // also tells the owner (cmFileFocused)
  // A typed letter moves the focus to the next entry starting with it.
  void HandleEvent(TEvent& event) override;

  void NewList(std::vector<TFileEntry> entries);
  const TFileEntry* Entry(int item) const;  // null outside the list
  const std::vector<TFileEntry>& Entries() const { return entries_; }

 private:
  std::vector<TFileEntry> entries_;
};

class TFileInfoPane : public TView {
 public:
  explicit TFileInfoPane(const TRect& bounds);
  void Draw() override;
  const TPalette* GetPalette() const override;
  // Shows the directory and wildcard on the first line and entry (if any) on the second.
  void SetInfo(std::string_view directory, std::string_view wildcard, const TFileEntry* entry);

 private:
  std::string where_;
  std::string what_;
};
