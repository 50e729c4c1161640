// TStackWindow: a game folder opened by GAME, shown as the engine finds it:
// the merged tree of the stack, a row a file with the source whose copy wins,
// the copies the focused file shadows in the status row (the bottom of the
// frame). Tab turns the filter: every file, shadowed only, missing (the files
// something asks for and nothing provides, in a warning colour, with who asks
// for them); Ctrl-T shows the tree a folder at a time (Enter opens a folder,
// Backspace goes up). Enter views the copy that wins; Ins or Space marks a
// file; U unpacks the marked files, or every file shown, as the engine would
// see them. The window owns the game folder; closing it lets the packs go.
#pragma once

#include <memory>
#include <string>

#include "framework/listviewer.h"
#include "framework/window.h"
#include "ops/gamefolder.h"
#include "ops/report.h"
#include "ui/stackrows.h"

class TStackListBox : public TListViewer {
 public:
  TStackListBox(const TRect& bounds, TScrollBar* vScrollBar, TStackRows& rows);
  std::string GetText(int item, int maxLen) override;
  bool IsSelected(int item) override;
  std::uint8_t ItemColor(int item, std::uint8_t attr) override;
  void FocusItem(int item) override;
  void HandleEvent(TEvent& event) override;
  // Enter or a double click: opens a folder row, else views the file.
  void SelectItem(int item) override;
  // The rows changed (the filter): shows them from the first.
  void Reshow();

 private:
  TStackRows& rows_;
};

class TStackWindow : public TWindow {
 public:
  // The window on game, laid over bounds, its lines (unpacking) to reporter.
  TStackWindow(const TRect& bounds, std::unique_ptr<TGameFolder> game, TReporter& reporter);

  // "Game BASEDIR (PROFILE, mod MOD)" and the filter.
  std::string GetTitle(int maxSize) const override;
  // The focused row's copies or referrers.
  std::string GetStatus(int maxSize) const override;

  const TGameFolder& Game() const { return *game_; }
  TStackRows& Rows() { return rows_; }
  TStackListBox* ListBox = nullptr;

  // Opens a viewer on the copy that wins of the focused file.
  void ViewFocused();
  // Asks for a folder and unpacks the marked files, or every file shown.
  void UnpackShown();
  void NextFilter();

 private:
  std::unique_ptr<TGameFolder> game_;
  TStackRows rows_;
  TReporter& reporter_;
};

// Opens the stack window on game over the desktop.
TStackWindow* OpenStackWindow(std::unique_ptr<TGameFolder> game, TReporter& reporter);
