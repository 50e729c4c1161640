// TListViewer shows Range items in NumCols columns with a focused item, scrolling
// with keys, mouse and wheel; derived classes supply the item texts (GetText).
// TListBox shows a collection of strings, which it owns.
#pragma once

#include <memory>
#include <string>

#include "framework/view.h"
#include "runtime/collection.h"

class TScrollBar;

class TListViewer : public TView {
 public:
  TListViewer(const TRect& bounds, int numCols, TScrollBar* hScrollBar, TScrollBar* vScrollBar);
  void Draw() override;
  const TPalette* GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t state, bool enable) override;
  void ChangeBounds(const TRect& bounds) override;
  // The text of an item, at most maxLen cells of it.
  virtual std::string GetText(int item, int maxLen);
  virtual void FocusItem(int item);
  virtual bool IsSelected(int item);
  // The colour of an item neither focused nor selected: attr, the list's
  // normal one, or one of the item's own.
  virtual std::uint8_t ItemColor(int /*item*/, std::uint8_t attr) { return attr; }
  virtual void SelectItem(int item);  // broadcasts cmListItemSelected
  void FocusItemNum(int item);        // clamps to the range
  void SetRange(int range);

  TScrollBar* HScrollBar;
  TScrollBar* VScrollBar;
  int NumCols;
  int TopItem = 0;
  int Focused = 0;
  int Range = 0;

 private:
  void UpdateSteps();      // the scroll bars' page and arrow steps follow the size
  int ItemsShown() const;  // rows times columns
  bool Active() const;     // selected in an active window: the focus is shown
  int ItemAt(TPoint mouse) const;
};

class TListBox : public TListViewer {
 public:
  TListBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar);
  std::string GetText(int item, int maxLen) override;
  // Shows list, taking ownership; the list shown before is destroyed.
  virtual void NewList(std::unique_ptr<TStringCollection> list);
  TStringCollection* List() const { return list_.get(); }

 private:
  std::unique_ptr<TStringCollection> list_;
};
