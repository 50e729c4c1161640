// TPakWindow: the window that shows an open archive of the session: its
// directory as a list under a fixed column header, drawn anew whenever the
// archive says its directory changed. The session owns the archive; closing
// the window closes the archive, and selecting it makes it current.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/listviewer.h"
#include "framework/window.h"
#include "ops/archive.h"
#include "ops/listing.h"
#include "pak/pakindex.h"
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
  // mark; Del deletes (the Pak menu's Delete); Backspace goes up a folder;
  // letters find a name; and the keys of the List menu.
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
  // The whole name of the focused member, or empty (no rows, a folder row).
  std::string FocusedMemberName() const;
  // The focused folder row of the folder view: its whole name with its '/'
  // ("maps/") and the members below it; empty (and 0) for any other row.
  std::string FocusedFolderName() const;
  int FocusedFolderMembers() const;

 private:
  using TListBox::NewList;  // a string list has no place here
  // Applies a change of the rows and focuses the member focused before, when
  // it is still shown (else the first row).
  void Reshow(const std::function<void()>& change);
  // Marks changed: redraws the list and the frame, which shows their count.
  void MarksChanged();
  bool FindTyped(std::string_view text);
  // "No member matches <pattern>" on the console, for marks or a filter that took none.
  void SayNothingMatches(const std::string& pattern);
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

// field with its characters from column on replaced by text; the field keeps its
// length, and what of text falls beyond its end is dropped.
std::string OverlayText(std::string field, std::string_view text, int column);

// The 77-character column header: "Filename", "Startpos" and "Size" over their columns.
std::string PakColumnHeader();

class TSession;

class TPakWindow : public TWindow, public TArchiveObserver {
 public:
  // The window on the session's archive, laid over bounds; not yet inserted.
  TPakWindow(const TRect& bounds, TArchive& archive, TSession& session);
  ~TPakWindow() override;

  const TPalette* GetPalette() const override;
  // The file name, and what the list shows beside it: marks, filter, folder, order.
  std::string GetTitle(int maxSize) const override;
  // The archive's members, their bytes and its unused bytes.
  std::string GetStatus(int maxSize) const override;
  // A click on a column heading sorts by it; the List menu's commands.
  void HandleEvent(TEvent& event) override;
  // Closes the archive (the session then destroys the window); a write-back
  // that fails leaves both open.
  void Close() override;
  // Selected (by a click, by F6, or as the window in front of it closes): its
  // archive becomes the session's current one.
  void SetState(std::uint16_t state, bool enable) override;
  void DirectoryChanged(const TArchive& archive) override;

  // Runs verb on the marked members as one command: the list of patterns that
  // each match one marked member and nothing else, and second (when not
  // empty) as the second argument: "UNPACK {maps/e1m1.bsp,/a.wav} out". It is
  // echoed and journalled as typed, so that a recording plays back the same.
  // Marks too many for one command line go in as few commands as hold them.
  // The marks are cleared first.
  void RunOnMarked(std::string_view verb, const std::string& second);
  // Runs a command on this window's archive through the interpreter, echoed
  // and journalled as typed (the viewer's PNG).
  void RunCommand(const std::string& command);
  // The number of marked members of the window's list.
  int MarkedCount() const;

  TArchive& Archive() const { return archive_; }
  TSession& Session() const { return session_; }
  TPakListBox* ListBox = nullptr;

 private:
  TArchive& archive_;
  TSession& session_;
};
