/*
 * Keeps a set of subviews in two parallel lists, one for Tab order and data records, one for
 * stacking, and runs focus, drawing, events and modal loops over them. Insertion and removal must
 * change both lists together, since Contains reads one and ZIndex the other. Handlers called from
 * here may remove or destroy views, so several loops walk a copy and ask Contains before using a
 * pointer. ExecView nests modal loops through a stack shared by all groups, and Execute runs one
 * such loop until EndState is set and accepted.
 */
#include "framework/group.h"

#include <algorithm>

#include "framework/screen.h"

namespace {

std::vector<TView*> g_modalViews;  // views running in ExecView, innermost last
TGroup* g_forcedEnd = nullptr;     // the group whose modal loop ends without asking Valid
std::uint64_t g_modalChanges = 0;

}  // namespace

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
  Options |= ofSelectable;
  EventMask = 0xFFFF;
}

TGroup::~TGroup() {
  // Tells each HandleEvent call still running on this group, innermost first, that it must not
  // touch the group again.
  for (TRoutingGuard* g = guards_; g; g = g->Outer) g->Destroyed = true;
  ++lockCount_;  // nothing of this group is drawn while it goes
  Current = nullptr;
  while (!zorder_.empty()) {
    // The back of zorder_ is the frontmost view. It leaves both lists and loses its Owner before
    // the delete, so its destructor runs with no link to this group.
    TView* p = zorder_.back();
    zorder_.pop_back();
    std::erase(insertion_, p);
    p->Owner = nullptr;
    delete p;
  }
}

// Insertion -----------------------------------------------------------------

void TGroup::Insert(TView* view) { InsertBefore(view, nullptr); }

// A null target puts p in front of all others. A view that belongs to another group is taken out
// there first, and a target from another group counts as null.
void TGroup::InsertBefore(TView* p, TView* target) {
  if (!p || p == this || p->Owner == this) return;
  if (p->Owner) p->Owner->Remove(p);
  if (target && target->Owner != this) target = nullptr;
  // Centring uses the sizes at this moment: a view 30 wide in a group 80 wide gets X = 25.
  if (p->Options & ofCenterX) p->Origin.X = (Size.X - p->Size.X) / 2;
  if (p->Options & ofCenterY) p->Origin.Y = (Size.Y - p->Size.Y) / 2;
  const bool visible = p->State & sfVisible;
  // The view is linked in while marked hidden, so that Show below finds a hidden view that already
  // has its Owner.
  p->State &= ~sfVisible;
  insertion_.push_back(p);
  zorder_.insert(
      target ? zorder_.begin() + static_cast<std::ptrdiff_t>(ZIndex(target)) : zorder_.end(), p);
  p->Owner = this;
  if (visible) p->Show();
  if (State & sfActive) p->SetState(sfActive, true);
}

void TGroup::Remove(TView* p) {
  if (!Contains(p)) return;
  const bool visible = p->State & sfVisible;
  if (visible) p->Hide();  // redraws what lay beneath and moves the selection on
  // Still true when Hide did not run or did not move the selection; Current must not keep pointing
  // at a view that has left.
  if (Current == p) SetCurrentMode(nullptr, TSelectMode::Normal);
  std::erase(insertion_, p);
  std::erase(zorder_, p);
  p->Owner = nullptr;
  p->State &= ~sfExposed;
  // Puts back the flag that Hide cleared, so a later insertion shows the view again.
  if (visible) p->State |= sfVisible;
}

bool TGroup::Contains(const TView* view) const {
  return view && std::find(insertion_.begin(), insertion_.end(), view) != insertion_.end();
}

std::vector<TView*> TGroup::ZOrder() const { return {zorder_.rbegin(), zorder_.rend()}; }

TView* TGroup::First() const { return zorder_.empty() ? nullptr : zorder_.back(); }

TView* TGroup::FirstThat(const std::function<bool(TView*)>& test) const {
  for (auto it = zorder_.rbegin(); it != zorder_.rend(); ++it)
    if (test(*it)) return *it;
  return nullptr;
}

// The action may remove or destroy views: the copy keeps the iteration valid, and Contains
// compares pointers without dereferencing them.
void TGroup::ForEach(const std::function<void(TView*)>& action) {
  const auto views = zorder_;
  for (TView* p : views)
    if (Contains(p)) action(p);
}

// Returns the size of the list for a view that is not in it, so callers pass a member.
std::size_t TGroup::ZIndex(const TView* view) const {
  return static_cast<std::size_t>(std::find(zorder_.begin(), zorder_.end(), view) -
                                  zorder_.begin());
}

// A null target sends view to the very back. The index is looked up after the erase: with a, b, c
// from back to front, placing a in front of b gives b, a, c.
void TGroup::PlaceInFront(TView* view, TView* target) {
  std::erase(zorder_, view);
  const auto at =
      target ? zorder_.begin() + static_cast<std::ptrdiff_t>(ZIndex(target)) + 1 : zorder_.begin();
  zorder_.insert(at, view);
}

// Focus ---------------------------------------------------------------------

void TGroup::SetCurrent(TView* view, bool normalSelect) {
  SetCurrentMode(view, normalSelect ? TSelectMode::Normal : TSelectMode::Enter);
}

// Enter leaves the old view marked selected while a modal view takes over; Leave goes back to it
// without selecting it again. Focus leaves the old view before Current changes and reaches the new
// one afterwards.
void TGroup::SetCurrentMode(TView* p, TSelectMode mode) {
  if (Current == p) return;
  TView* old = Current;
  FocusView(old, false);
  if (mode != TSelectMode::Enter && old && Contains(old)) old->SetState(sfSelected, false);
  if (mode != TSelectMode::Leave && p) p->SetState(sfSelected, true);
  Current = p;
  FocusView(p, true);
}

// Focus is passed down only while this group has it; otherwise SetState hands it to Current once
// the group is focused.
void TGroup::FocusView(TView* view, bool enable) {
  if (view && (State & sfFocused)) view->SetState(sfFocused, enable);
}

void TGroup::ResetCurrent() {
  TView* next = FirstThat([](TView* v) {
    return (v->State & sfVisible) && (v->Options & ofSelectable) && !(v->State & sfDisabled);
  });
  SetCurrentMode(next, TSelectMode::Normal);
}

TView* TGroup::NextInTabOrder(TView* from, bool backwards) const {
  const int n = static_cast<int>(insertion_.size());
  if (n == 0) return nullptr;
  int index =
      static_cast<int>(std::find(insertion_.begin(), insertion_.end(), from) - insertion_.begin());
  if (index == n) index = backwards ? 0 : n - 1;  // no current view: start at either end
  // Tries each index at most once, wrapping round. Coming back to from means that no other view
  // qualifies, and the result is null.
  for (int step = 0; step < n; ++step) {
    index = (index + (backwards ? n - 1 : 1)) % n;
    TView* v = insertion_[index];
    if (v == from) return nullptr;
    if ((v->State & sfVisible) && (v->Options & ofSelectable) && !(v->State & sfDisabled)) return v;
  }
  return nullptr;
}

void TGroup::SelectNext(bool forwards) {
  if (TView* next = NextInTabOrder(Current, forwards)) next->Select();
}

bool TGroup::FocusNext(bool forwards) {
  TView* next = NextInTabOrder(Current, forwards);
  // With nowhere to go, nothing was refused, hence true.
  return next ? next->Focus() : true;
}

// Drawing -------------------------------------------------------------------

void TGroup::Draw() { Redraw(); }

void TGroup::Redraw() {
  const auto views = zorder_;  // back to front: each view is clipped by those in front
  for (TView* p : views)
    if (Contains(p)) p->DrawView();
}

// Narrows the clip to area for one DrawView. Intersecting with the saved clip keeps a nested call
// from drawing outside the outer one's region.
void TGroup::DrawUnder(const TRect& area) {
  TRect global(MakeGlobal(area.A), MakeGlobal(area.B));
  const TRect saved = drawClip_;
  global.Intersect(saved);
  if (global.Empty()) return;
  drawClip_ = global;
  DrawView();
  drawClip_ = saved;
}

void TGroup::Lock() { ++lockCount_; }

void TGroup::Unlock() {
  // Locks nest: after two Lock calls, the first Unlock only counts down to 1 and the second draws.
  // An Unlock without a Lock is ignored.
  if (lockCount_ > 0 && --lockCount_ == 0) DrawView();
}

// Events --------------------------------------------------------------------

void TGroup::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.What == evNothing) return;

  // The guard lives on the stack and is chained to those of outer calls, because a handler can
  // route another event through this same group.
  TRoutingGuard guard{guards_};
  guards_ = &guard;
  const auto deliver = [&](TView* p) {
    if (guard.Destroyed || event.What == evNothing || !p || !Contains(p)) return;
    // Disabled views miss mouse, key and command events but still get broadcasts.
    if ((p->State & sfDisabled) && (event.What & (evMouse | evKeyboard | evCommand))) return;
    if (p->EventMask & event.What) p->HandleEvent(event);
  };

  if (event.What & (evKeyboard | evCommand)) {
    const auto views = insertion_;  // a copy: handlers may insert or destroy views
    Phase = TPhase::PreProcess;
    for (TView* p : views)
      if (!guard.Destroyed && Contains(p) && (p->Options & ofPreProcess)) deliver(p);
    if (!guard.Destroyed) {
      Phase = TPhase::Focused;
      deliver(Current);
    }
    if (!guard.Destroyed) {
      Phase = TPhase::PostProcess;
      for (TView* p : views)
        if (!guard.Destroyed && Contains(p) && (p->Options & ofPostProcess)) deliver(p);
    }
  } else if (event.What & evMouse) {
    Phase = TPhase::Focused;
    // Only the frontmost view under the pointer is considered. If it is disabled or masks the
    // event out, views behind it do not get it.
    deliver(FirstThat([&](TView* v) { return v->ContainsMouse(event); }));
  } else {
    Phase = TPhase::Focused;
    const auto views = ZOrder();
    for (TView* p : views) deliver(p);
  }

  // The group's memory is gone in this case, so neither Phase nor guards_ may be written.
  if (guard.Destroyed) return;
  Phase = TPhase::Focused;
  guards_ = guard.Outer;
}

// Modal execution -----------------------------------------------------------

std::uint16_t TGroup::ExecView(TView* p) {
  if (!p) return cmCancel;
  const std::uint16_t savedOptions = p->Options;
  TGroup* savedOwner = p->Owner;
  TView* savedCurrent = Current;
  TCommandSet savedCommands;
  GetCommands(savedCommands);

  // Cleared for the duration of the loop and restored from savedOptions; SetCurrentMode makes p
  // current directly.
  p->Options &= ~ofSelectable;
  p->SetState(sfModal, true);
  SetCurrentMode(p, TSelectMode::Enter);
  if (!savedOwner) Insert(p);
  g_modalViews.push_back(p);
  // Counted at the start and at the end, so an outer loop has a new number once a nested one is
  // over: 1 outside, 2 inside, 3 back outside.
  ++g_modalChanges;
  const std::uint16_t result = p->Execute();
  g_modalViews.pop_back();
  ++g_modalChanges;
  if (!savedOwner) Remove(p);
  // The loop may have destroyed the former current view, so it is looked up before it is used
  // again.
  SetCurrentMode(Contains(savedCurrent) ? savedCurrent : nullptr, TSelectMode::Leave);
  p->SetState(sfModal, false);
  p->Options = savedOptions;
  SetCommands(savedCommands);
  return result;
}

TView* TGroup::ModalView() { return g_modalViews.empty() ? nullptr : g_modalViews.back(); }

std::uint64_t TGroup::ModalChanges() { return g_modalChanges; }

std::uint16_t TGroup::Execute() {
  for (;;) {
    // Zero means "keep running", so a command of 0 cannot end the loop. Reset on each round,
    // because Valid may have refused the previous command.
    EndState = 0;
    while (EndState == 0) {
      TEvent event;
      GetEvent(event);
      if (event.What != evNothing) HandleEvent(event);
    }
    // The request is used up here, so it cannot end a later loop of the same group.
    if (g_forcedEnd == this) {
      g_forcedEnd = nullptr;
      break;
    }
    if (TScreen::TerminationRequested() || Valid(EndState)) break;
  }
  return EndState;
}

// A group that is not modal itself passes the request to the base class.
void TGroup::EndModal(std::uint16_t command) {
  if (State & sfModal)
    EndState = command;
  else
    TView::EndModal(command);
}

void TGroup::ForceEnd(std::uint16_t command) {
  EndState = command;
  g_forcedEnd = this;
}

// Data ----------------------------------------------------------------------

std::uint32_t TGroup::DataSize() {
  std::uint32_t size = 0;
  for (TView* p : insertion_) size += p->DataSize();
  return size;
}

// The record has no separators: each view's part starts where the DataSize of the previous ones
// ends. Input lines with MaxLen 10 and 20 take 11 and 21 bytes, so the second starts at offset 11.
// SetData must step the same way.
void TGroup::GetData(void* record) {
  auto* bytes = static_cast<unsigned char*>(record);
  for (TView* p : insertion_) {
    p->GetData(bytes);
    bytes += p->DataSize();
  }
}

void TGroup::SetData(const void* record) {
  const auto* bytes = static_cast<const unsigned char*>(record);
  for (TView* p : insertion_) {
    p->SetData(bytes);
    bytes += p->DataSize();
  }
}

bool TGroup::Valid(std::uint16_t command) {
  // Losing focus concerns only the current view, and only if it has ofValidate. Other commands ask
  // the subviews in insertion order and stop at the first refusal.
  if (command == cmReleasedFocus)
    return !Current || !(Current->Options & ofValidate) || Current->Valid(command);
  const auto views = insertion_;
  for (TView* p : views)
    if (Contains(p) && !p->Valid(command)) return false;
  return true;
}

// State and geometry --------------------------------------------------------

void TGroup::SetState(std::uint16_t state, bool enable) {
  TView::SetState(state, enable);
  // Active and dragging go to all subviews, under a lock so that the group is drawn once at the
  // end.
  if (state & (sfActive | sfDragging)) {
    Lock();
    for (TView* p : insertion_) p->SetState(state & (sfActive | sfDragging), enable);
    Unlock();
  }
  // Focus follows the chain of Current views and reaches no siblings.
  if ((state & sfFocused) && Current) Current->SetState(sfFocused, enable);
  if (state & sfExposed) {
    // Hidden subviews do not become exposed with the group, but all of them lose the flag with it.
    for (TView* p : insertion_)
      if (!enable || (p->State & sfVisible)) p->SetState(sfExposed, enable);
  }
}

void TGroup::ChangeBounds(const TRect& bounds) {
  const TPoint delta{bounds.Width() - Size.X, bounds.Height() - Size.Y};
  SetBounds(bounds);
  // A pure move leaves the subviews' bounds alone. On a resize each one works out its own from the
  // growth, such as X = 10 when going from 40 to 50 wide.
  if (delta == TPoint{}) {
    DrawView();
    return;
  }
  Lock();
  const auto views = insertion_;
  for (TView* p : views) {
    TRect r;
    p->CalcBounds(r, delta);
    p->ChangeBounds(r);
  }
  Unlock();
}

void TGroup::ResetCursor() {
  if (Current)
    Current->ResetCursor();
  else
    TScreen::SetCursor(TPoint{}, false);
}

std::uint16_t TGroup::GetHelpCtx() {
  // The innermost current view with a context of its own wins; this group's context is the
  // fallback.
  std::uint16_t h = Current ? Current->GetHelpCtx() : hcNoContext;
  return h == hcNoContext ? TView::GetHelpCtx() : h;
}
