// TPakWindow: the window that stands for an open archive. It opens or creates
// the archive's file, owns the archive object for as long as it is open, and
// shows the directory as a list under a fixed column header. Destroying the
// window writes the archive back and closes its file.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/listviewer.h"
#include "framework/window.h"
#include "pak/pakfile.h"
#include "ui/memberlist.h"

// The directory list: one line per row of its member list (the index's
// entries in the chosen order, filtered, or a folder's folders and members),
// formatted when drawn. The index belongs to the archive object; the list box
// only shows it. Marked members are drawn in the selected-item colour.
class TPakListBox : public TListBox {
 public:
  TPakListBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar);
  std::string GetText(int item, int maxLen) override;
  bool IsSelected(int item) override;
  // Enter views the focused member or opens the focused folder; Ins and Space
  // mark; Backspace goes up a folder; letters find a name; and the keys of
  // the List menu.
  void HandleEvent(TEvent& event) override;
  // A double click: as Enter.
  void SelectItem(int item) override;
  // Shows list (or nothing when null), focuses its first row and redraws.
  // The list shown before is left alone; order, filter and marks stay.
  void NewList(const TPakIndex* list);

  // The List menu's commands; false for any other command.
  bool RunListCommand(std::uint16_t command);
  void SetSort(TSortKey key);
  void SetFilter(std::string pattern);
  void SetFolderView(bool on);
  void MarkFocused();
  void MarkMatching(std::string_view pattern);
  void ClearMarks();
  const TMemberList& Members() const { return members_; }

 private:
  using TListBox::NewList;  // a string list has no place here
  // Applies a change of the rows and focuses the member focused before, when
  // it is still shown (else the first row).
  void Reshow(const std::function<void()>& change);
  // Marks changed: redraws the list and the frame, which shows their count.
  void MarksChanged();
  bool FindTyped(char c);
  // Hands the member list each place's rank in the directory on disk, read
  // (a block at a time) the first time the disk order is chosen.
  void UpdateDiskRanks();

  const TPakIndex* index_ = nullptr;
  TMemberList members_;
  std::string typed_;  // the letters typed so far to find a name
  // Each entry of the directory on disk (its 64 bytes as a key) and its rank.
  std::unordered_map<std::string, int> diskRanks_;
  bool diskRanksRead_ = false;
};

// The list line of one directory entry: name, position and length, 74 cells.
std::string PakListLine(const TPakEntry& entry);

// field with its characters from column on replaced by text; the field keeps its
// length, and what of text falls beyond its end is dropped.
std::string OverlayText(std::string field, std::string_view text, int column);

// The 77-character column header: "Filename", "Startpos" and "Size" over their columns.
std::string PakColumnHeader();

class TPakWindow : public TWindow {
 public:
  // The window on the archive in fileName (opened for reading and writing, or
  // created when that fails), or null when the file can be neither, or holds no
  // valid archive (then an "Error : " line has been written). Not yet inserted.
  static TPakWindow* Create(const TRect& bounds, const std::string& fileName);
  // Disables Add and Extract, writes "<title> was closed", writes the archive back.
  ~TPakWindow() override;

  const TPalette* GetPalette() const override;
  // The file name, and what the list shows beside it: marks, filter, folder, order.
  std::string GetTitle(int maxSize) const override;
  // A click on a column heading sorts by it; the List menu's commands.
  void HandleEvent(TEvent& event) override;
  // Writes the archive back and closes the window (destroying it), enabling
  // New and Open again; a write-back that fails leaves the window open.
  void Close() override;
  void SetState(std::uint16_t state, bool enable) override;

  // Told about every archive window as it is being destroyed, whichever way it
  // was closed, so that a reference to it can be dropped.
  static std::function<void(TPakWindow*)> Destroyed;
  // Told whenever an archive window becomes the selected window: by a click,
  // by F6, or as the window in front of it closes.
  static std::function<void(TPakWindow*)> Selected;

  std::unique_ptr<TPakFile> PakFile;
  TPakListBox* ListBox = nullptr;
  // The archive's path as given (the title keeps at most 80 characters of it).
  std::string FileName;

 private:
  TPakWindow(const TRect& bounds, const std::string& fileName);
};

// The archive window on the desktop whose file is fileName (under any path or
// link to it), or null. A second archive object on that file, or anything
// written over it, would cost the archive its members. Only a file that exists
// is compared with the windows' files.
TPakWindow* WindowHolding(const std::string& fileName);
