/*
 * Shows the keys that apply in the current help context and turns clicks and key presses on them
 * into commands. Update notices a new context, has FindItems choose the matching definition's
 * list, and redraws. DrawSelected and ItemAt walk that list with the same column arithmetic, so a
 * change to the layout must be made in both. The definitions form owned linked lists that are
 * freed from their heads.
 */
#include "framework/statusline.h"

#include "framework/group.h"
#include "framework/palette.h"
#include "framework/program.h"

namespace {

// Normal, disabled, hot key, selected, selected disabled, selected hot key:
// the application's entries 2 to 7, shared with the menu bar.
const TPalette kStatusLinePalette = "\x02\x03\x04\x05\x06\x07";

}  // namespace

// Deleting an item deletes the rest of its chain through Next, so free only the head and never
// link one item into two lists.
TStatusItem::~TStatusItem() { delete Next; }

TStatusDef::~TStatusDef() {
  delete Items;
  delete Next;
}

// The new definition takes over both items and next: its destructor deletes them, so they must
// come from new and have no other owner.
TStatusDef* NewStatusDef(std::uint16_t min, std::uint16_t max, TStatusItem* items,
                         TStatusDef* next) {
  auto* def = new TStatusDef;
  def->Min = min;
  def->Max = max;
  def->Items = items;
  def->Next = next;
  return def;
}

TStatusItem* NewStatusKey(std::string_view text, std::uint16_t keyCode, std::uint16_t command,
                          TStatusItem* next) {
  auto* item = new TStatusItem;
  item->Text = text;
  item->KeyCode = keyCode;
  item->Command = command;
  item->Next = next;
  return item;
}

// These entries have no text, so they take no columns and cannot be clicked, yet their keys still
// work. The caller's next list goes after them, which means these bindings are matched first.
TStatusItem* StdStatusKeys(TStatusItem* next) {
  return NewStatusKey(
      "", kbAltX, cmQuit,
      NewStatusKey(
          "", kbF10, cmMenu,
          NewStatusKey("", kbAltF3, cmClose,
                       NewStatusKey("", kbF5, cmZoom,
                                    NewStatusKey("", kbCtrlF5, cmResize,
                                                 NewStatusKey("", kbF6, cmNext,
                                                              NewStatusKey("", kbShiftF6, cmPrev,
                                                                           next)))))));
}

TStatusLine::TStatusLine(const TRect& bounds, TStatusDef* defs) : TView(bounds), Defs(defs) {
  Options |= ofPreProcess;
  // Broadcasts are needed to hear cmCommandSetChanged; without them keys would keep their old
  // enabled or disabled colours.
  EventMask |= evBroadcast;
  GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
  FindItems();
}

// Items points into a list owned by Defs, so it must not be deleted separately.
TStatusLine::~TStatusLine() { delete Defs; }

const TPalette* TStatusLine::GetPalette() const { return &kStatusLinePalette; }

// The first definition whose inclusive range holds the context wins, so narrow ranges belong
// before wide ones. With no match Items stays null and the line has no keys.
void TStatusLine::FindItems() {
  Items = nullptr;
  for (TStatusDef* d = Defs; d; d = d->Next) {
    if (shownHelpCtx_ >= d->Min && shownHelpCtx_ <= d->Max) {
      Items = d->Items;
      return;
    }
  }
}

void TStatusLine::Draw() { DrawSelected(nullptr); }

void TStatusLine::DrawSelected(const TStatusItem* selected) {
  // Each value packs two attributes, one for plain text and one for the hot key part; the casts to
  // 8 bits below take the low one for blanks. Disabled pairs repeat one entry, so their hot key
  // does not stand out.
  const std::uint16_t normal = GetColor(ColorPair(menuNormal, menuShortcut));
  const std::uint16_t select = GetColor(ColorPair(menuSelected, menuSelectedShortcut));
  const std::uint16_t normalDisabled = GetColor(ColorPair(menuDisabled, menuDisabled));
  const std::uint16_t selectDisabled =
      GetColor(ColorPair(menuSelectedDisabled, menuSelectedDisabled));
  TDrawBuffer b(Size.X);
  b.MoveChar(0, ' ', static_cast<std::uint8_t>(normal), Size.X);
  int x = 0;
  for (const TStatusItem* t = Items; t; t = t->Next) {
    if (t->Text.empty()) continue;
    const int len = CStrLen(t->Text);
    if (x + len < Size.X) {
      const bool enabled = CommandEnabled(t->Command);
      const std::uint16_t color = enabled ? (t == selected ? select : normal)
                                          : (t == selected ? selectDisabled : normalDisabled);
      b.MoveChar(x, ' ', static_cast<std::uint8_t>(color), 1);
      b.MoveCStr(x + 1, t->Text, color);
      b.MoveChar(x + len + 1, ' ', static_cast<std::uint8_t>(color), 1);
    }
    // Advances even past an item that did not fit, which keeps later items from sliding into its
    // place and x in step with ItemAt.
    x += len + 2;
  }
  // The separator takes column x and the hint starts at x + 2, so this leaves at least one column
  // for text: at width 80 and x 77, the bar is in 77 and the hint in 79.
  if (x < Size.X - 2) {
    const std::string hint = Hint(shownHelpCtx_);
    if (!hint.empty()) {
      b.MoveChar(x, U'│', static_cast<std::uint8_t>(normal), 1);
      b.MoveStr(x + 2, hint.substr(0, static_cast<std::size_t>(Size.X - x - 2)),
                static_cast<std::uint8_t>(normal));
    }
  }
  WriteLine(0, 0, Size.X, 1, b);
}

TStatusItem* TStatusLine::ItemAt(TPoint local) const {
  if (local.Y != 0) return nullptr;
  int x = 0;
  for (TStatusItem* t = Items; t; t = t->Next) {
    if (t->Text.empty()) continue;
    const int next = x + CStrLen(t->Text) + 2;
    if (local.X >= x && local.X < next) return t;
    x = next;
  }
  return nullptr;
}

void TStatusLine::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  switch (event.What) {
    case evMouseDown: {
      // The key under the pointer follows it while the button is held; releasing
      // over an enabled key sends its command.
      TStatusItem* item = nullptr;
      do {
        TStatusItem* under = ItemAt(MakeLocal(event.Mouse.Where));
        // The first pass always draws, as item is still null; later passes skip redrawing while
        // the pointer stays on one key.
        if (under != item || !item) DrawSelected(under);
        item = under;
      } while (MouseEvent(event, evMouseMove));
      if (event.What == evMouseUp) item = ItemAt(MakeLocal(event.Mouse.Where));
      // The command is queued as a new event because the mouse event itself is cleared next.
      // DrawView then removes the highlight.
      if (item && CommandEnabled(item->Command)) PutEvent(TEvent::Command(item->Command));
      ClearEvent(event);
      DrawView();
      break;
    }
    case evKeyDown:
      for (const TStatusItem* t = Items; t; t = t->Next) {
        if (event.KeyDown.KeyCode == t->KeyCode && CommandEnabled(t->Command)) {
          // The key event is rewritten in place and left uncleared, so it carries on as a command.
          // A key whose command is disabled matches nothing here and carries on as a key.
          event = TEvent::Command(t->Command);
          return;
        }
      }
      break;
    case evBroadcast:
      if (event.Message.Command == cmCommandSetChanged) DrawView();
      break;
    default: break;
  }
}

// The default has no hints, and an empty string makes DrawSelected leave out the separator as
// well; derived classes override this.
std::string TStatusLine::Hint(std::uint16_t) { return {}; }

// A modal view's context takes precedence over the application's. Nothing is redrawn while the
// context stays the same, so frequent calls cost little.
void TStatusLine::Update() {
  TView* top = TGroup::ModalView();
  if (!top) top = TProgram::Application;
  const std::uint16_t h = top ? top->GetHelpCtx() : hcNoContext;
  if (h != shownHelpCtx_) {
    shownHelpCtx_ = h;
    FindItems();
    DrawView();
  }
}
