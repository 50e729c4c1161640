/*
 * Places views inside nested owners, draws them, routes their events and holds the command set
 * shared by the program. Positions are relative to the owner, so drawing, hit tests and cursor
 * placement walk the Owner chain and add or subtract Origin at each level. The Write methods pass
 * rows through WriteSpan and WriteAbove, which take turns from level to level, dropping what is
 * clipped or covered, until the root copies the rest to the screen. SetState starts the redraws
 * and focus broadcasts that a flag change needs. Input requests climb to the application, and a
 * handler marks an event as used with ClearEvent, which Message relies on.
 */
#include "framework/view.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "framework/group.h"
#include "framework/program.h"
#include "framework/screen.h"

TCommandSet TView::InitialCommands() {
  TCommandSet set;
  for (int c = 0; c < 256; ++c) set.EnableCmd(static_cast<std::uint16_t>(c));
  set.DisableCmd(TCommandSet{cmZoom, cmClose, cmResize, cmNext, cmPrev});
  return set;
}

TCommandSet TView::curCommandSet_ = TView::InitialCommands();
bool TView::CommandSetChanged = false;
// WriteSpan intersects this with the screen, so the huge starting rectangle limits nothing. A
// smaller one confines writing to its own area, whatever the views try to draw.
TRect TView::drawClip_(0, 0, INT_MAX / 2, INT_MAX / 2);

namespace {

// The views to draw before the screen is next shown, in the order asked.
std::vector<TView*>& ViewsToDraw() {
  static std::vector<TView*> views;
  return views;
}

void DrawAskedViews() {
  // The list is emptied before the first view draws. A view that asks again from inside its Draw
  // then joins a fresh list instead of changing the one being walked.
  const std::vector<TView*> views = std::exchange(ViewsToDraw(), {});
  for (TView* view : views) view->DrawView();
}

}  // namespace

TView::TView(const TRect& bounds) { SetBounds(bounds); }

TView::~TView() {
  // A view may die while still waiting to be drawn, so its pointer must leave the list here or
  // DrawAskedViews would call through it later.
  auto& views = ViewsToDraw();
  views.erase(std::remove(views.begin(), views.end(), this), views.end());
  if (Owner) Owner->Remove(this);
}

// Geometry ------------------------------------------------------------------

TRect TView::GetBounds() const { return TRect(Origin, Origin + Size); }

TRect TView::GetExtent() const { return TRect(0, 0, Size.X, Size.Y); }

TRect TView::GetClipRect() const {
  TRect clip = GetExtent();
  TPoint offset;  // this view's origin in the coordinates of the owner being looked at
  // Each owner's extent is shifted into this view's coordinates before intersecting. With Origin.X
  // 70 and width 20 in an owner 80 wide, the owner spans -70 to 10 here, so columns 0 to 10
  // remain.
  for (const TView* v = this; v->Owner; v = v->Owner) {
    offset += v->Origin;
    TRect ownerExtent = v->Owner->GetExtent();
    ownerExtent.Move(-offset.X, -offset.Y);
    clip.Intersect(ownerExtent);
  }
  return clip;
}

void TView::SetBounds(const TRect& bounds) {
  Origin = bounds.A;
  Size = bounds.B - bounds.A;
}

void TView::SizeLimits(TPoint& min, TPoint& max) {
  min = {0, 0};
  max = Owner ? Owner->Size : TPoint{SHRT_MAX, SHRT_MAX};
}

void TView::Locate(TRect bounds) {
  TPoint min, max;
  SizeLimits(min, max);
  // The upper bound is raised to at least the minimum because std::clamp requires low <= high, and
  // an owner can be smaller than the view's minimum size. The top left corner is kept as asked;
  // only the size is held to the limits.
  bounds.B.X = bounds.A.X + std::clamp(bounds.Width(), min.X, std::max(min.X, max.X));
  bounds.B.Y = bounds.A.Y + std::clamp(bounds.Height(), min.Y, std::max(min.Y, max.Y));
  if (bounds == GetBounds()) return;
  // The old area, shadow included, must be taken before ChangeBounds overwrites it. Joined with
  // the new area it covers both the place uncovered and the place now occupied.
  TRect changed = ShadowedBounds();
  ChangeBounds(bounds);
  if (Owner && GetState(sfVisible)) {
    changed.Union(ShadowedBounds());
    Owner->DrawUnder(changed);
  }
}

void TView::MoveTo(int x, int y) { Locate(TRect(x, y, x + Size.X, y + Size.Y)); }

void TView::GrowTo(int x, int y) { Locate(TRect(Origin.X, Origin.Y, Origin.X + x, Origin.Y + y)); }

void TView::ChangeBounds(const TRect& bounds) {
  SetBounds(bounds);
  DrawView();
}

void TView::CalcBounds(TRect& bounds, TPoint delta) {
  bounds = GetBounds();
  const auto grow = [this](int& edge, int ownerSize, int d) {
    // ownerSize is already the new size and d the change, so the owner must be resized before this
    // runs. A relative edge keeps its proportion, rounded: edge 40 in an owner going from 80 to
    // 100 gives (40 * 100 + 40) / 80 = 50. An old size of zero has no proportion, so the edge
    // stays put.
    if (GrowMode & gfGrowRel) {
      const int oldSize = ownerSize - d;
      if (oldSize != 0) edge = (edge * ownerSize + oldSize / 2) / oldSize;
    } else {
      edge += d;
    }
  };
  const TPoint ownerSize = Owner ? Owner->Size : Size;
  if (GrowMode & gfGrowLoX) grow(bounds.A.X, ownerSize.X, delta.X);
  if (GrowMode & gfGrowHiX) grow(bounds.B.X, ownerSize.X, delta.X);
  if (GrowMode & gfGrowLoY) grow(bounds.A.Y, ownerSize.Y, delta.Y);
  if (GrowMode & gfGrowHiY) grow(bounds.B.Y, ownerSize.Y, delta.Y);
  // Only a size that followed the owner is held to the limits: a view of fixed
  // size (a dialog) that no longer fits is clipped, and is whole again when the
  // owner grows back, instead of being squeezed over its own fixed layout.
  TPoint min, max;
  SizeLimits(min, max);
  if (bounds.Width() != Size.X)
    bounds.B.X = bounds.A.X + std::clamp(bounds.Width(), min.X, std::max(min.X, max.X));
  if (bounds.Height() != Size.Y)
    bounds.B.Y = bounds.A.Y + std::clamp(bounds.Height(), min.Y, std::max(min.Y, max.Y));
}

TPoint TView::MakeGlobal(TPoint source) const {
  for (const TView* v = this; v; v = v->Owner) source += v->Origin;
  return source;
}

TPoint TView::MakeLocal(TPoint source) const {
  for (const TView* v = this; v; v = v->Owner) source -= v->Origin;
  return source;
}

bool TView::MouseInView(TPoint mouse) const { return GetExtent().Contains(MakeLocal(mouse)); }

bool TView::ContainsMouse(const TEvent& event) const {
  return GetState(sfVisible) && MouseInView(event.Mouse.Where);
}

TRect TView::ShadowedBounds() const {
  TRect r = GetBounds();
  if (State & sfShadow) {
    r.B += ShadowSize;
  }
  return r;
}

// Drawing -------------------------------------------------------------------

void TView::Draw() {
  TDrawBuffer b(Size.X);
  b.MoveChar(0, ' ', static_cast<std::uint8_t>(GetColor(1)), Size.X);
  WriteLine(0, 0, Size.X, Size.Y, b);
}

// A view can draw only when it and its owners are visible, no owner is locked and the root is
// marked exposed. Without an owner, the view is its own root.
bool TView::Exposed() const {
  if (!GetState(sfVisible) || Size.X <= 0 || Size.Y <= 0) return false;
  const TView* root = this;
  for (const TGroup* g = Owner; g; g = g->Owner) {
    if (!g->GetState(sfVisible) || g->lockCount_ > 0) return false;
    root = g;
  }
  return root->GetState(sfExposed);
}

void TView::DrawView() {
  if (Exposed()) Draw();
}

void TView::DrawBeforeShow() {
  auto& views = ViewsToDraw();
  if (std::find(views.begin(), views.end(), this) == views.end()) views.push_back(this);
  TScreen::DrawBeforeShow(DrawAskedViews);
  TScreen::Flush(false);
}

void TView::DrawShow() {
  // A shadow darkens cells outside the view's own bounds, which Draw cannot reach, so the owner
  // redraws the whole area. Without one, drawing the view itself is enough.
  if (Owner && (State & sfShadow))
    Owner->DrawUnder(ShadowedBounds());
  else
    DrawView();
}

void TView::DrawHide() {
  if (Owner) Owner->DrawUnder(ShadowedBounds());
}

const TPalette* TView::GetPalette() const { return nullptr; }

std::uint8_t TView::MapColor(std::uint8_t index) const {
  // Palette indexes count from 1, hence the color - 1 below, and 0 means no entry. Each palette on
  // the way up translates the result of the one before: index 1 in a view without a palette,
  // directly inside a blue TWindow, becomes 8, which the next palette up then looks up.
  if (index == 0) return ErrorAttr;
  unsigned color = index;
  const TView* root = this;
  for (const TView* v = this; v; v = v->Owner) {
    const TPalette* palette = v->GetPalette();
    if (palette && !palette->empty()) {
      if (color > palette->size()) return ErrorAttr;
      color = static_cast<unsigned char>((*palette)[color - 1]);
      if (color == 0) return ErrorAttr;
    }
    root = v;
  }
  // A view outside the program (one drawn on its own, as in a test) still ends
  // in the application palette.
  if (root != TProgram::Application) {
    // When the walk ended at the application, its palette has been applied already and a second
    // lookup would give a wrong colour. This step is for other roots, with the default palette
    // standing in when no application exists.
    const TPalette* app = TProgram::Application ? TProgram::Application->GetPalette() : &CAppColor;
    if (!app || color > app->size()) return ErrorAttr;
    color = static_cast<unsigned char>((*app)[color - 1]);
  }
  return static_cast<std::uint8_t>(color);
}

std::uint16_t TView::GetColor(std::uint16_t color) const {
  // The two bytes are mapped separately: 0x0201 gives the attribute of index 1 in the low byte and
  // that of index 2 in the high byte. A zero high byte stays zero instead of becoming ErrorAttr.
  std::uint16_t result = MapColor(static_cast<std::uint8_t>(color & 0xFF));
  if (color >> 8)
    result |= static_cast<std::uint16_t>(MapColor(static_cast<std::uint8_t>(color >> 8)) << 8);
  return result;
}

void TView::WriteSpan(const TView* v, int y, int x0, int x1, const TScreenCell* cells, int shift,
                      bool shadow) {
  // The span is clipped to v, then moved into the owner's coordinates. Since shift moves by the
  // same amount, cells[x - shift] keeps naming the same cell: columns 2 to 5 with shift 2 in a
  // view at Origin.X 10 become 12 to 15 with shift 12.
  if (!(v->State & sfVisible) || y < 0 || y >= v->Size.Y) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, v->Size.X);
  if (x0 >= x1) return;
  y += v->Origin.Y;
  x0 += v->Origin.X;
  x1 += v->Origin.X;
  shift += v->Origin.X;
  const TGroup* owner = v->Owner;
  if (owner) {
    // A locked group swallows the output, so what is written meanwhile has to be drawn again after
    // unlocking. Otherwise the search for covering views starts just after v in the z-order, where
    // the views in front of it lie.
    if (owner->lockCount_ > 0) return;
    WriteAbove(owner, owner->ZIndex(v) + 1, y, x0, x1, cells, shift, shadow);
    return;
  }
  // Only the root gets here, and its coordinates are now those of the screen. Both the screen size
  // and drawClip_ must bound the copy, or it would run outside the row.
  if (!(v->State & sfExposed)) return;
  if (y < std::max(0, drawClip_.A.Y) || y >= std::min(TScreen::Height(), drawClip_.B.Y)) return;
  const int from = std::max({x0, 0, drawClip_.A.X});
  const int to = std::min({x1, TScreen::Width(), drawClip_.B.X});
  if (from >= to) return;
  TScreenCell* row = TScreen::RowToWrite(y);
  std::copy(cells + (from - shift), cells + (to - shift), row + from);
  if (shadow)
    for (int x = from; x < to; ++x) row[x].SetAttr(ShadowAttr);
}

void TView::WriteAbove(const TGroup* owner, std::size_t k, int y, int x0, int x1,
                       const TScreenCell* cells, int shift, bool shadow) {
  const auto& z = owner->zorder_;
  // Views from k on are in front of the one being written. Once one of them splits the span, the
  // pieces continue recursively from k + 1 and this call returns; a span that meets none goes on
  // to the owner in WriteSpan.
  for (; k < z.size(); ++k) {
    const TView* f = z[k];
    if (!(f->State & sfVisible)) continue;
    const TRect r = f->GetBounds();
    TRect s = r;
    s.Move(ShadowSize.X, ShadowSize.Y);
    // A piece that is already dark stays dark, so further shadows need no more splitting.
    const bool casts = (f->State & sfShadow) && !shadow && y >= s.A.Y && y < s.B.Y;
    const auto next = [&](int a, int b, bool dark) {
      WriteAbove(owner, k + 1, y, a, b, cells, shift, dark);
    };
    // The part of [a, b) under f's shadow is written dark, the rest as it is.
    const auto besideShadow = [&](int a, int b) {
      if (!casts || a >= s.B.X || b <= s.A.X) {
        next(a, b, shadow);
        return;
      }
      const int from = std::max(a, s.A.X);
      const int to = std::min(b, s.B.X);
      if (a < from) next(a, from, shadow);
      next(from, to, true);
      if (to < b) next(to, b, shadow);
    };
    // The covered middle is dropped and the sides go on. For a span of 0 to 20 and a shadowed view
    // over columns 5 to 10, on a row its shadow also reaches, the shadow spans 7 to 12. Then 0 to
    // 5 passes unchanged, 10 to 12 goes dark and 12 to 20 passes unchanged.
    if (y >= r.A.Y && y < r.B.Y && x0 < r.B.X && x1 > r.A.X) {
      if (x0 < r.A.X) besideShadow(x0, r.A.X);
      if (x1 > r.B.X) besideShadow(r.B.X, x1);
      return;
    }
    // Here the row or columns miss the view itself but still meet its shadow, as on the row just
    // below it.
    if (casts && x0 < s.B.X && x1 > s.A.X) {
      besideShadow(x0, x1);
      return;
    }
  }
  WriteSpan(owner, y, x0, x1, cells, shift, shadow);
}

void TView::WriteBuf(int x, int y, int w, int h, const TDrawBuffer& buf) {
  if (w <= 0 || h <= 0) return;
  // Rows lie w cells apart in buf, and the loop stops before a row would pass maxViewWidth cells
  // in total. A taller block is therefore cut off after the last row that fits.
  w = std::min(w, maxViewWidth);
  for (int row = 0; row < h && (row + 1) * w <= maxViewWidth; ++row)
    WriteSpan(this, y + row, x, x + w, buf.Data + row * w, x, false);
  TScreen::Flush(false);
}

void TView::WriteLine(int x, int y, int w, int h, const TDrawBuffer& buf) {
  if (w <= 0) return;
  w = std::min(w, maxViewWidth);
  for (int row = 0; row < h; ++row) WriteSpan(this, y + row, x, x + w, buf.Data, x, false);
  TScreen::Flush(false);
}

void TView::WriteChar(int x, int y, char32_t c, std::uint8_t color, int count) {
  if (count <= 0) return;
  TDrawBuffer b(count);
  b.MoveChar(0, c, MapColor(color), std::min(count, maxViewWidth));
  WriteLine(x, y, std::min(count, maxViewWidth), 1, b);
}

void TView::WriteStr(int x, int y, std::string_view text, std::uint8_t color) {
  if (text.empty()) return;
  TDrawBuffer b;
  const int width = b.MoveStr(0, text, MapColor(color));
  WriteLine(x, y, std::min(width, maxViewWidth), 1, b);
}

// Cursor --------------------------------------------------------------------

void TView::SetCursor(int x, int y) { Cursor = {x, y}; }
void TView::ShowCursor() { SetState(sfCursorVis, true); }
void TView::HideCursor() { SetState(sfCursorVis, false); }
void TView::NormalCursor() { SetState(sfCursorIns, false); }
void TView::BlockCursor() { SetState(sfCursorIns, true); }

void TView::ResetCursor() {
  const std::uint16_t need = sfVisible | sfCursorVis | sfFocused;
  if ((State & need) == need && GetExtent().Contains(Cursor)) {
    // The cursor shows only where this view's cell is visible on the screen.
    TPoint p = Cursor;
    bool visible = true;
    for (const TView* v = this; v && visible; v = v->Owner) {
      // p is tested in v's coordinates first, then moved into the owner's, because the bounds of
      // the siblings in front are given there. After the last level p is the screen position. One
      // failed test at any level hides the cursor.
      if (!v->GetExtent().Contains(p) || !(v->State & sfVisible)) visible = false;
      p += v->Origin;
      if (v->Owner && visible) {
        const auto& z = v->Owner->zorder_;
        for (std::size_t k = v->Owner->ZIndex(v) + 1; k < z.size(); ++k)
          if ((z[k]->State & sfVisible) && z[k]->GetBounds().Contains(p)) visible = false;
      }
    }
    if (visible) {
      TScreen::SetCursor(p, true);
      return;
    }
  }
  TScreen::SetCursor(TPoint{}, false);
}

// State ---------------------------------------------------------------------

void TView::SetState(std::uint16_t state, bool enable) {
  if (enable)
    State |= state;
  else
    State &= ~state;
  // Without an owner only the flag changes; the redraws and broadcasts below all need one. The
  // switch matches a single flag, so a call with several combined sets the bits but runs none of
  // these steps.
  if (!Owner) return;
  switch (state) {
    case sfVisible:
      // The exposed flag has to follow before drawing: DrawShow would draw nothing while it is
      // still clear, since DrawView tests it through Exposed.
      if (Owner->GetState(sfExposed)) SetState(sfExposed, enable);
      if (enable)
        DrawShow();
      else
        DrawHide();
      if (Options & ofSelectable) Owner->ResetCurrent();
      break;
    case sfShadow: {
      // ShadowedBounds would leave the shadow out once the flag is cleared, so its area is added
      // by hand to get the old shadow erased.
      TRect area = GetBounds();  // with the shadow's place, whether it comes or goes
      area.B += ShadowSize;
      Owner->DrawUnder(area);
      break;
    }
    case sfFocused:
      Message(Owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
      break;
    default: break;
  }
}

void TView::Show() {
  if (!GetState(sfVisible)) SetState(sfVisible, true);
}

void TView::Hide() {
  if (GetState(sfVisible)) SetState(sfVisible, false);
}

bool TView::Focus() {
  bool result = true;
  // The owners are focused first, from the outside in, and a refusal at any level stops the rest.
  // The current view is asked only if it has ofValidate. True means that nobody refused: a view
  // without ofSelectable also returns true, though Select then does nothing.
  if (!(State & (sfSelected | sfModal)) && Owner) {
    result = Owner->Focus();
    if (result) {
      TView* current = Owner->Current;
      if (!current || !(current->Options & ofValidate) || current->Valid(cmReleasedFocus))
        Select();
      else
        result = false;
    }
  }
  return result;
}

void TView::Select() {
  if (!(Options & ofSelectable)) return;
  // A view with ofTopSelect is selected by coming to the front, where PutInFrontOf makes the owner
  // choose its current view again. Others become current without changing the z-order.
  if (Options & ofTopSelect)
    MakeFirst();
  else if (Owner)
    Owner->SetCurrent(this, true);
}

void TView::MakeFirst() {
  if (Owner) PutInFrontOf(Owner->First());
}

void TView::PutInFrontOf(TView* target) {
  // A null target is passed on to PlaceInFront, while a target from another owner is ignored, as
  // its z-order has nothing to do with this view's.
  if (!Owner || target == this || (target && target->Owner != Owner)) return;
  const TRect before = ShadowedBounds();
  Owner->PlaceInFront(this, target);
  if (GetState(sfVisible)) {
    Owner->DrawUnder(before);
    if (Options & ofSelectable) Owner->ResetCurrent();
  }
}

TView* TView::TopView() {
  TView* p = this;
  while (p && !(p->State & sfModal)) p = p->Owner;
  return p;
}

// Events --------------------------------------------------------------------

void TView::HandleEvent(TEvent& event) {
  // The first click on an unselected view only selects it and is then used up. It goes on to act
  // as a click only when ofFirstClick is set and the focus was really obtained.
  if (event.What == evMouseDown && !(State & (sfSelected | sfDisabled)) &&
      (Options & ofSelectable)) {
    if (!Focus() || !(Options & ofFirstClick)) ClearEvent(event);
  }
}

void TView::ClearEvent(TEvent& event) {
  // InfoPtr records who handled the event; Deliver returns it to the sender of a message. Setting
  // What alone would leave the sender with the old InfoPtr.
  event.What = evNothing;
  event.Message.InfoPtr = this;
}

void TView::GetEvent(TEvent& event) {
  // The request climbs through the owners, so an override in any of them can step in. A root
  // outside the application hands over to it, and the test against this keeps the application from
  // calling itself without end.
  if (Owner)
    Owner->GetEvent(event);
  else if (TProgram::Application && TProgram::Application != this)
    TProgram::Application->GetEvent(event);
  else
    TProgram::ReadInput(event, nullptr);
}

void TView::PutEvent(const TEvent& event) {
  if (Owner)
    Owner->PutEvent(event);
  else if (TProgram::Application && TProgram::Application != this)
    TProgram::Application->PutEvent(event);
  else
    TProgram::Pending = event;
}

bool TView::EventAvail() {
  if (TProgram::Pending.What != evNothing) return true;
  TScreenDriver* driver = TScreen::Driver();
  TEvent event;
  // Asking the driver takes the event out, so it is put back for whoever reads next.
  if (driver && driver->GetEvent(event, 0)) {
    PutEvent(event);
    return true;
  }
  return false;
}

bool TView::MouseEvent(TEvent& event, std::uint16_t mask) {
  // Events outside the mask are dropped while waiting. A mouse release always ends the wait, even
  // when the mask lacks it, and returns false so that drag loops stop.
  do {
    GetEvent(event);
    if (event.What == evNothing) return false;  // input ended: no more mouse to follow
  } while (!(event.What & (mask | evMouseUp)));
  return event.What != evMouseUp;
}

void TView::KeyEvent(TEvent& event) {
  do {
    GetEvent(event);
    if (event.What == evNothing) {
      // Ended input is reported as Esc, so a loop waiting for keys, such as the one in DragView,
      // cancels instead of spinning forever.
      event = TEvent::Key(kbEsc);
      return;
    }
  } while (event.What != evKeyDown);
}

namespace {

void MoveGrow(TView& view, TPoint p, TPoint s, const TRect& limits, TPoint minSize, TPoint maxSize,
              std::uint8_t mode) {
  // The size is settled first because the position limits depend on it. With limits 0 to 80 and
  // width 20, p.X may run from -19 to 79, and dmLimitHiX lowers the top to 60.
  s.X = std::clamp(s.X, minSize.X, std::max(minSize.X, maxSize.X));
  s.Y = std::clamp(s.Y, minSize.Y, std::max(minSize.Y, maxSize.Y));
  // At least one column and row of the view stays inside the limits.
  p.X = std::min(std::max(p.X, limits.A.X - s.X + 1), limits.B.X - 1);
  p.Y = std::min(std::max(p.Y, limits.A.Y - s.Y + 1), limits.B.Y - 1);
  if (mode & dmLimitLoX) p.X = std::max(p.X, limits.A.X);
  if (mode & dmLimitLoY) p.Y = std::max(p.Y, limits.A.Y);
  // The high limits come last and so win when the view is larger than the area: at width 100 in 0
  // to 80 with both flags set, p.X becomes -20.
  if (mode & dmLimitHiX) p.X = std::min(p.X, limits.B.X - s.X);
  if (mode & dmLimitHiY) p.Y = std::min(p.Y, limits.B.Y - s.Y);
  view.Locate(TRect(p, p + s));
}

}  // namespace

void TView::DragView(TEvent& event, std::uint8_t mode, TRect limits, TPoint minSize,
                     TPoint maxSize) {
  SetState(sfDragging, true);
  if (event.What == evMouseDown) {
    if (mode & dmDragMove) {
      // The distance from mouse to corner stays fixed, so the grabbed point follows the mouse.
      // With Origin (10, 5) and a press at (14, 5) the offset is (-4, 0), and moving to (20, 8)
      // puts the view at (16, 8).
      const TPoint offset = Origin - event.Mouse.Where;
      do {
        MoveGrow(*this, event.Mouse.Where + offset, Size, limits, minSize, maxSize, mode);
      } while (MouseEvent(event, evMouseMove));
    } else {
      const TPoint offset = Size - event.Mouse.Where;
      do {
        MoveGrow(*this, Origin, event.Mouse.Where + offset, limits, minSize, maxSize, mode);
      } while (MouseEvent(event, evMouseMove));
    }
  } else {
    const TRect saved = GetBounds();
    for (;;) {
      // Position and size are read again for each key, since MoveGrow and Locate may have allowed
      // less than the last key asked for.
      TPoint p = Origin;
      TPoint s = Size;
      KeyEvent(event);
      const std::uint16_t key = event.KeyDown.KeyCode;
      if (key == kbEsc || key == kbEnter) {
        if (key == kbEsc) Locate(saved);
        break;
      }
      // Arrows move; with Shift (or in a grow-only drag) they resize.
      const bool grow =
          (mode & dmDragGrow) && (!(mode & dmDragMove) || (event.KeyDown.ShiftState & kbShift));
      // Keys that set no step leave this at zero, so Home, End, PgUp and PgDn change only p, even
      // while Shift is held.
      TPoint d;
      switch (key) {
        case kbLeft: d = {-1, 0}; break;
        case kbRight: d = {1, 0}; break;
        case kbUp: d = {0, -1}; break;
        case kbDown: d = {0, 1}; break;
        case kbCtrlLeft: d = {-8, 0}; break;
        case kbCtrlRight: d = {8, 0}; break;
        case kbHome:
          if (mode & dmDragMove) p.X = limits.A.X;
          break;
        case kbEnd:
          if (mode & dmDragMove) p.X = limits.B.X - s.X;
          break;
        case kbPgUp:
          if (mode & dmDragMove) p.Y = limits.A.Y;
          break;
        case kbPgDn:
          if (mode & dmDragMove) p.Y = limits.B.Y - s.Y;
          break;
        default: break;
      }
      if (grow)
        s += d;
      else if (mode & dmDragMove)
        p += d;
      MoveGrow(*this, p, s, limits, minSize, maxSize, mode);
    }
  }
  SetState(sfDragging, false);
}

// Modal execution and data ----------------------------------------------------

std::uint16_t TView::Execute() { return cmCancel; }

void TView::EndModal(std::uint16_t command) {
  TView* top = TopView();
  // A modal view is its own TopView, so the test keeps the call from recursing forever; ending the
  // loop is left to the override in a view that runs one.
  if (top && top != this) top->EndModal(command);
}

std::uint32_t TView::DataSize() { return 0; }
void TView::GetData(void*) {}
void TView::SetData(const void*) {}
bool TView::Valid(std::uint16_t) { return true; }
std::uint16_t TView::GetHelpCtx() { return HelpCtx; }

// Commands ------------------------------------------------------------------

bool TView::CommandEnabled(std::uint16_t command) {
  // The set covers commands 0 to 255. Higher ones cannot be disabled and must not reach the
  // lookup.
  return command > 255 || curCommandSet_.Has(command);
}

void TView::EnableCommands(const TCommandSet& commands) {
  TCommandSet next = curCommandSet_;
  next.EnableCmd(commands);
  SetCommands(next);
}

void TView::DisableCommands(const TCommandSet& commands) {
  TCommandSet next = curCommandSet_;
  next.DisableCmd(commands);
  SetCommands(next);
}

void TView::EnableCommand(std::uint16_t command) { EnableCommands(TCommandSet{command}); }

void TView::DisableCommand(std::uint16_t command) { DisableCommands(TCommandSet{command}); }

void TView::GetCommands(TCommandSet& commands) { commands = curCommandSet_; }

void TView::SetCommands(const TCommandSet& commands) {
  // Setting an equal set leaves CommandSetChanged as it was, so enabling what is already enabled
  // causes no broadcast.
  if (commands == curCommandSet_) return;
  curCommandSet_ = commands;
  CommandSetChanged = true;
}

// Messages ------------------------------------------------------------------

namespace {

TView* Deliver(TView* receiver, TEvent& event) {
  if (!receiver) return nullptr;
  receiver->HandleEvent(event);
  // Only a handler that cleared the event counts; otherwise InfoPtr still holds what the sender
  // put there and must not be returned.
  return event.What == evNothing ? static_cast<TView*>(event.Message.InfoPtr) : nullptr;
}

}  // namespace

TView* Message(TView* receiver, std::uint16_t what, std::uint16_t command, void* infoPtr) {
  TEvent event;
  event.What = what;
  event.Message.Command = command;
  event.Message.InfoPtr = infoPtr;
  return Deliver(receiver, event);
}

TView* Message(TView* receiver, std::uint16_t what, std::uint16_t command, std::int32_t infoLong) {
  TEvent event;
  event.What = what;
  event.Message.Command = command;
  event.Message.InfoLong = infoLong;
  return Deliver(receiver, event);
}
