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

  // Focus.
  TView* Current = nullptr;
  void SetCurrent(TView* view, bool normalSelect = true);
  void SelectNext(bool forwards);
  bool FocusNext(bool forwards);

  // Drawing.
  void Draw() override;
  void Redraw();
  void Lock();
  void Unlock();

  // Events: mouse to the view under the pointer, keys and commands to the current
  // view with ofPreProcess / ofPostProcess views before and after it, broadcasts to all.
  void HandleEvent(TEvent& event) override;
  TPhase Phase = TPhase::Focused;

  // Modal execution inside this group.
  std::uint16_t ExecView(TView* view);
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
  std::vector<TView*> insertion_;  // insertion order
  std::vector<TView*> zorder_;     // back to front
  int lockCount_ = 0;
};
