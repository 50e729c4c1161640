// History lists: the framework keeps one list of accepted entries per history id,
// newest first (HistoryAdd, declared with the file dialog). THistory is the
// drop-down icon beside an input line that offers its list; the list drops down
// in a THistoryWindow and the chosen entry goes into the input line. What goes
// into a list is up to the dialog that accepts it, not to a button press: a
// cancelled dialog leaves no entry behind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/listviewer.h"
#include "framework/window.h"

class TInputLine;

// Entries kept per history id; the oldest go first.
constexpr int maxHistoryEntries = 20;

// The entries of one history list, shown newest first.
class THistoryViewer : public TListViewer {
 public:
  THistoryViewer(const TRect& bounds, TScrollBar* vScrollBar, std::uint8_t historyId);
  const TPalette* GetPalette() const override;
  std::string GetText(int item, int maxLen) override;
  // Enter or a double click ends the drop-down with cmOK, Esc with cmCancel.
  void HandleEvent(TEvent& event) override;

  std::uint8_t HistoryId;
};

// The frame around a dropped-down history list; a click outside it closes it.
class THistoryWindow : public TWindow {
 public:
  THistoryWindow(const TRect& bounds, std::uint8_t historyId);
  const TPalette* GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  std::string Selection() const;  // the focused entry, empty when the list is empty

  THistoryViewer* Viewer;
};

class THistory : public TView {
 public:
  THistory(const TRect& bounds, TInputLine* link, std::uint8_t historyId);
  void Draw() override;
  const TPalette* GetPalette() const override;
  // A click on the icon, or Down while the input line has the focus, drops the list down.
  void HandleEvent(TEvent& event) override;

  TInputLine* Link;
  std::uint8_t HistoryId;

 private:
  void DropDown();
};
