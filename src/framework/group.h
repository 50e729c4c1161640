// TGroup: a view made of subviews. It owns them (they are destroyed with it),
// keeps them in insertion order and in Z order, routes events to them, keeps the
// focus chain and transfers data records over them in insertion order.
#pragma once

#include <functional>
#include <vector>

#include "framework/view.h"

// Phases of positional and focused event routing.
enum class TPhase { Focused, PreProcess, PostProcess };

class TGroup : public TView {
 public:
  explicit TGroup(const TRect& bounds);
  ~TGroup() override;  // destroys every subview

  // Takes ownership of view and puts it in front of the others (centres it when
  // it has ofCenterX / ofCenterY; selects it when it is selectable and visible).
  void Insert(TView* view);
  void InsertBefore(TView* view, TView* target);  // behind target in Z order
  // Takes view out without destroying it.
  void Remove(TView* view);
  bool Contains(const TView* view) const;

  // Subviews in insertion order (the order of Tab and of data records).
  const std::vector<TView*>& Subviews() const { return insertion_; }
  // Subviews from the frontmost to the backmost.
  std::vector<TView*> ZOrder() const;
  TView* First() const;  // the frontmost subview, or null
  TView* FirstThat(const std::function<bool(TView*)>& test) const;  // front to back
  void ForEach(const std::function<void(TView*)>& action);          // back to front

  // Focus. Current is the selected subview; inserting a visible selectable view
  // selects it, so a dialog built control by control ends with its last control
  // current and calls SelectNext(false) to start at the first one.
  TView* Current = nullptr;
  // normalSelect false leaves the old current view selected (as ExecView does
  // while a modal view has the focus).
  void SetCurrent(TView* view, bool normalSelect = true);
  // Selects the next visible selectable subview in Tab order, as the classic
  // framework names it: forwards false is Tab (the next one in insertion order,
  // wrapping round), forwards true is Shift-Tab (the previous one).
  void SelectNext(bool forwards);
  bool FocusNext(bool forwards);  // the same through Focus, so the current view may refuse

  // Drawing.
  void Draw() override;
  void Redraw();
  // Redraws the part area (own coordinates) of this group, after a subview hid or moved.
  void DrawUnder(const TRect& area);
  void Lock();
  void Unlock();

  // Events: mouse to the view under the pointer, keys and commands to the current
  // view with ofPreProcess / ofPostProcess views before and after it, broadcasts to all.
  void HandleEvent(TEvent& event) override;
  TPhase Phase = TPhase::Focused;

  // Modal execution inside this group. ExecView inserts view when it has no owner
  // and takes it out again afterwards; it does not destroy it.
  std::uint16_t ExecView(TView* view);
  // The innermost view running in ExecView, or null.
  static TView* ModalView();
  // Counts the starts and ends of modal loops, so that a reader can tell
  // whether it still serves the same loop.
  static std::uint64_t ModalChanges();
  // Ends this group's modal loop with command, without asking Valid (input ran
  // dry on a headless screen, or the program was told to terminate).
  void ForceEnd(std::uint16_t command);
  std::uint16_t Execute() override;
  void EndModal(std::uint16_t command) override;
  std::uint16_t EndState = 0;

  // Data transfer over subviews in insertion order.
  std::uint32_t DataSize() override;
  void GetData(void* record) override;
  void SetData(const void* record) override;
  bool Valid(std::uint16_t command) override;

  void SetState(std::uint16_t state, bool enable) override;
  void ChangeBounds(const TRect& bounds) override;
  void ResetCursor() override;
  std::uint16_t GetHelpCtx() override;

 private:
  friend class TView;
  enum class TSelectMode { Normal, Enter, Leave };
  void SetCurrentMode(TView* view, TSelectMode mode);
  void ResetCurrent();  // selects the frontmost visible selectable subview
  void FocusView(TView* view, bool enable);
  void PlaceInFront(TView* view, TView* target);  // Z order only
  TView* NextInTabOrder(TView* from, bool backwards) const;
  std::size_t ZIndex(const TView* view) const;

  // Marks the HandleEvent calls running on this group, so that routing stops
  // at once when a subview destroys the group itself.
  struct TRoutingGuard {
    TRoutingGuard* Outer;
    bool Destroyed = false;
  };
  TRoutingGuard* guards_ = nullptr;

  std::vector<TView*> insertion_;  // insertion order
  std::vector<TView*> zorder_;     // back to front
  int lockCount_ = 0;
};
