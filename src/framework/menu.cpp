/*
 * Builds trees of menu items and runs them as nested modal views: a one-row bar and the boxes that
 * open from it. HandleEvent starts the bar through OpenFromBar; Execute then loops over events and
 * opens a submenu by running a box, whose own Execute returns the chosen command up the chain. An
 * event that a menu does not take is put back with PutEvent, so the menu above reads it next;
 * moving between menus depends on this. The bar owns the whole tree, boxes borrow branches of it,
 * and Default keeps the last current item of a menu for its next opening.
 */
#include "framework/menu.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "framework/group.h"
#include "framework/palette.h"
#include "framework/screen.h"

namespace {

// Normal, disabled, hot key, selected, selected disabled, selected hot key.
const TPalette kMenuPalette = "\x02\x03\x04\x05\x06\x07";

// An empty name marks a divider line. Disabled items do pass: they can be highlighted, but Execute
// drops their command.
bool IsSelectable(const TMenuItem* item) { return item && !item->Name.empty(); }

// The item anywhere in the tree below menu whose key is keyCode.
TMenuItem* FindKey(TMenu* menu, std::uint16_t keyCode) {
  // Without this test an event that carries no key would match an item that has none. Disabled
  // items are found too, so callers check CommandEnabled themselves.
  if (keyCode == kbNoKey) return nullptr;
  for (TMenuItem* p = menu ? menu->Items : nullptr; p; p = p->Next) {
    if (p->SubMenu) {
      if (TMenuItem* found = FindKey(p->SubMenu, keyCode)) return found;
    } else if (!p->Name.empty() && p->KeyCode == keyCode) {
      return p;
    }
  }
  return nullptr;
}

// "E~x~it" gives 'X'; a name with no '~', or with nothing after it, gives 0.
char HotChar(const std::string& name) {
  const auto tilde = name.find('~');
  if (tilde == std::string::npos || tilde + 1 >= name.size()) return 0;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(name[tilde + 1])));
}

}  // namespace

// An item owns its submenu and the rest of its list, so deleting the first item frees them all. To
// delete one item alone, take it out of the list and clear its Next first.
TMenuItem::~TMenuItem() {
  delete SubMenu;
  delete Next;
}

TMenu::~TMenu() { delete Items; }

TMenuItem* NewItem(std::string_view name, std::string_view param, std::uint16_t keyCode,
                   std::uint16_t command, std::uint16_t helpCtx, TMenuItem* next) {
  auto* item = new TMenuItem;
  item->Name = name;
  item->Param = param;
  item->KeyCode = keyCode;
  item->Command = command;
  item->HelpCtx = helpCtx;
  // A snapshot of the command's state; UpdateMenu brings it up to date later.
  item->Disabled = !TView::CommandEnabled(command);
  item->Next = next;
  return item;
}

TMenuItem* NewLine(TMenuItem* next) {
  auto* item = new TMenuItem;
  item->Next = next;
  return item;
}

TMenuItem* NewSubMenu(std::string_view name, std::uint16_t helpCtx, TMenu* subMenu,
                      TMenuItem* next) {
  auto* item = new TMenuItem;
  item->Name = name;
  item->HelpCtx = helpCtx;
  item->SubMenu = subMenu;
  item->Next = next;
  return item;
}

TMenu* NewMenu(TMenuItem* items) {
  auto* menu = new TMenu;
  menu->Items = items;
  // May be a divider; Execute then moves on to a selectable item.
  menu->Default = items;
  return menu;
}

TMenuItem* FindMenuItem(TMenu* menu, std::uint16_t command) {
  if (!menu) return nullptr;
  for (TMenuItem* p = menu->Items; p; p = p->Next) {
    if (p->SubMenu) {
      if (TMenuItem* found = FindMenuItem(p->SubMenu, command)) return found;
    } else if (!p->Name.empty() && p->Command == command) {
      return p;
    }
  }
  return nullptr;
}

// TMenuView -----------------------------------------------------------------

TMenuView::TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parentMenu)
    : TView(bounds), ParentMenu(parentMenu), Menu(menu) {
  EventMask |= evBroadcast;
}

const TPalette* TMenuView::GetPalette() const { return &kMenuPalette; }

bool TMenuView::UpdateMenu(TMenu* menu) {
  bool changed = false;
  if (!menu) return changed;
  for (TMenuItem* p = menu->Items; p; p = p->Next) {
    if (p->Name.empty()) continue;
    if (p->SubMenu) {
      // The call stands before the ||, since the other way round a change already found would skip
      // this whole submenu.
      changed = UpdateMenu(p->SubMenu) || changed;
    } else {
      const bool disabled = !CommandEnabled(p->Command);
      if (disabled != p->Disabled) {
        p->Disabled = disabled;
        changed = true;
      }
    }
  }
  return changed;
}

std::uint16_t TMenuView::ItemColor(const TMenuItem* item) const {
  const bool selected = item == Current;
  // Text and hot key get the same colour, so a disabled item shows no hot key; FindItem does not
  // accept it either.
  if (item->Disabled)
    return GetColor(selected ? ColorPair(menuSelectedDisabled, menuSelectedDisabled)
                             : ColorPair(menuDisabled, menuDisabled));
  return GetColor(selected ? ColorPair(menuSelected, menuSelectedShortcut)
                           : ColorPair(menuNormal, menuShortcut));
}

TRect TMenuView::GetItemRect(TMenuItem*) { return TRect(); }

// The caller owns the box; Execute deletes it after running it.
TMenuView* TMenuView::NewSubView(const TRect& bounds, TMenu* menu, TMenuView* parentMenu) {
  return new TMenuBox(bounds, menu, parentMenu);
}

TMenuView* TMenuView::TopMenu() {
  TMenuView* p = this;
  while (p->ParentMenu) p = p->ParentMenu;
  return p;
}

TMenuItem* TMenuView::FindItem(char ch) {
  ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // HotChar gives 0 for an item without a hot key, so a ch of 0 would match such an item.
  if (!Menu || ch == 0) return nullptr;
  for (TMenuItem* p = Menu->Items; p; p = p->Next)
    if (!p->Name.empty() && !p->Disabled && HotChar(p->Name) == ch) return p;
  return nullptr;
}

TMenuItem* TMenuView::HotKey(std::uint16_t keyCode) { return FindKey(Menu, keyCode); }

// mouseActive is set here but not cleared: it tells Execute that the mouse has been on some entry.
// A divider sets it too, although it leaves no current item.
void TMenuView::TrackMouse(const TEvent& event, bool& mouseActive) {
  const TPoint local = MakeLocal(event.Mouse.Where);
  for (TMenuItem* p = Menu ? Menu->Items : nullptr; p; p = p->Next) {
    if (GetItemRect(p).Contains(local)) {
      mouseActive = true;
      Current = IsSelectable(p) ? p : nullptr;
      return;
    }
  }
  Current = nullptr;
}

void TMenuView::TrackKey(bool next) {
  if (!Menu || !Menu->Items) return;
  std::vector<TMenuItem*> items;
  for (TMenuItem* p = Menu->Items; p; p = p->Next) items.push_back(p);
  const int n = static_cast<int>(items.size());
  int index = static_cast<int>(std::find(items.begin(), items.end(), Current) - items.begin());
  // With no current item the search starts one step before the wanted end: going forward from n -
  // 1 reaches 0, going back from 0 reaches n - 1.
  if (index == n) index = next ? n - 1 : 0;
  // At most one full round, so a menu with nothing selectable ends the loop and keeps Current as
  // it was.
  for (int step = 0; step < n; ++step) {
    index = (index + (next ? 1 : n - 1)) % n;
    if (IsSelectable(items[index])) {
      Current = items[index];
      return;
    }
  }
}

// True over the bar entry whose box this is. A parent that is itself a box does not count.
bool TMenuView::MouseInOwner(const TEvent& event) const {
  if (!ParentMenu || ParentMenu->Size.Y != 1) return false;
  const TPoint local = ParentMenu->MakeLocal(event.Mouse.Where);
  return ParentMenu->GetItemRect(ParentMenu->Current).Contains(local);
}

bool TMenuView::MouseInMenus(const TEvent& event) const {
  for (const TMenuView* p = ParentMenu; p; p = p->ParentMenu)
    if (p->MouseInView(event.Mouse.Where)) return true;
  return false;
}

// Runs the menu modally and returns the chosen command, or 0 when it closes without one. Each
// round reads one event, settles Current and an action, redraws, and then opens a box or takes a
// command.
std::uint16_t TMenuView::Execute() {
  enum class Action { Nothing, Select, Return };
  const bool isBar = Size.Y == 1 && !ParentMenu;
  bool autoSelect = false;  // the bar opens the box of its current item by itself
  bool mouseActive = false;
  std::uint16_t result = 0;
  TMenuItem* shown = nullptr;
  TEvent e;

  UpdateMenu(Menu);
  escaped_ = false;
  Current = Menu && IsSelectable(Menu->Default) ? Menu->Default : nullptr;
  if (!Current) TrackKey(true);
  DrawView();
  shown = Current;

  for (;;) {
    Action action = Action::Nothing;
    GetEvent(e);
    switch (e.What) {
      case evNothing:  // input ended or the program is closing
        action = Action::Return;
        break;
      case evMouseDown:
        if (MouseInView(e.Mouse.Where) || MouseInOwner(e)) {
          TrackMouse(e, mouseActive);
          if (isBar) autoSelect = true;
        } else {
          action = Action::Return;
        }
        break;
      case evMouseUp:
        TrackMouse(e, mouseActive);
        // Releasing the button on the bar entry that opened this box keeps the box open, with its
        // default item highlighted.
        if (MouseInOwner(e)) {
          Current = Menu->Default;
        } else if (Current) {
          if (Current->SubMenu == nullptr || Current != shown) action = Action::Select;
        } else if (mouseActive || MouseInView(e.Mouse.Where)) {
          action = Action::Return;
        }
        break;
      case evMouseMove:
        if (e.Mouse.Buttons) {
          TrackMouse(e, mouseActive);
          // The mouse was dragged onto a menu further up: this one closes, and the event is put
          // back for that menu to track.
          if (!(MouseInView(e.Mouse.Where) || MouseInOwner(e)) && MouseInMenus(e))
            action = Action::Return;
        }
        break;
      case evKeyDown:
        switch (e.KeyDown.KeyCode) {
          case kbUp:
          case kbDown:
            if (!isBar)
              TrackKey(e.KeyDown.KeyCode == kbDown);
            else if (e.KeyDown.KeyCode == kbDown)
              autoSelect = true;
            break;
          case kbLeft:
          case kbRight:
            // A box returns and puts the key back, as does any box above it, until the bar reads
            // it and moves. autoSelect is still on there, so the neighbour's box opens at once.
            if (!ParentMenu)
              TrackKey(e.KeyDown.KeyCode == kbRight);
            else
              action = Action::Return;  // the bar moves to its neighbour
            break;
          case kbHome:
          case kbEnd:
            if (!isBar) {
              // With Current cleared, TrackKey starts from the end of the list, which gives the
              // first or last selectable item.
              Current = nullptr;
              TrackKey(e.KeyDown.KeyCode == kbHome);
            }
            break;
          case kbEnter:
            if (isBar) autoSelect = true;
            action = Action::Select;
            break;
          case kbEsc:
            // Esc closes this menu only: a box gives the bar back, the bar ends.
            action = Action::Return;
            escaped_ = true;
            ClearEvent(e);
            break;
          default: {
            // A plain letter is looked up in this menu, an Alt-letter in the top one; item keys
            // are tried only when no hot key matches. An Alt-letter typed in a box closes it and
            // is put back, and the bar then finds it as its own.
            TMenuView* target = this;
            char ch = GetAltChar(e.KeyDown.KeyCode);
            if (ch == 0)
              ch = e.KeyDown.CharCode();
            else
              target = TopMenu();
            TMenuItem* p = target->FindItem(ch);
            if (!p) {
              p = TopMenu()->HotKey(e.KeyDown.KeyCode);
              if (p && CommandEnabled(p->Command)) {
                result = p->Command;
                action = Action::Return;
              } else if (target != this || ParentMenu) {
                action = Action::Return;  // not ours: let the menu above look at it
              }
            } else if (target == this) {
              if (isBar) autoSelect = true;
              action = Action::Select;
              Current = p;
            } else if (ParentMenu) {
              action = Action::Return;  // an Alt-letter of the bar: the bar opens that menu
            }
            break;
          }
        }
        break;
      case evCommand:
        // cmMenu climbs from box to box to the bar, which clears it and stays active with no box
        // open. Another command closes the bar as well and goes on to the program.
        if (e.Message.Command == cmMenu) {
          autoSelect = false;
          if (ParentMenu)
            action = Action::Return;
          else
            ClearEvent(e);
        } else {
          action = Action::Return;
        }
        break;
      default: break;
    }

    // Redrawn before a box opens, because the box runs its own loop and the item must be
    // highlighted meanwhile.
    if (shown != Current) {
      shown = Current;
      DrawView();
    }

    if ((action == Action::Select || (action == Action::Nothing && autoSelect)) &&
        IsSelectable(Current)) {
      if (Current->SubMenu) {
        // The box reads this press or drag as its own event and goes on tracking the same gesture.
        if (e.What & (evMouseDown | evMouseMove)) PutEvent(e);
        TRect r = GetItemRect(Current);
        r.A.X += Origin.X;
        // Reads r.B.Y, the item's lower edge, so it must come before r.B is replaced by the corner
        // of the whole area. An entry at x 8 of a bar at the origin gives a box at (7, 1); its
        // frame, one cell in, then lines up with the entry.
        r.A.Y = r.B.Y + Origin.Y;
        r.B = Owner ? Owner->Size : TPoint{TScreen::Width(), TScreen::Height()};
        if (isBar) r.A.X -= 1;
        TMenuView* box = TopMenu()->NewSubView(r, Current->SubMenu, this);
        result = Owner ? Owner->ExecView(box) : box->Execute();
        // A box closed by Esc leaves the bar active without opening boxes by itself.
        if (box->escaped_) autoSelect = false;
        delete box;
      } else if (action == Action::Select) {
        result = Current->Command;
      }
    }

    // Clearing the event keeps the key or click that chose the command from being put back below.
    // A disabled command is reset to 0 and the menu stays open.
    if (result != 0 && CommandEnabled(result)) {
      action = Action::Return;
      ClearEvent(e);
    } else {
      result = 0;
    }
    if (action == Action::Return) break;
  }

  // A key or command this menu did not take goes to the menu above (or, from
  // the bar, on to the program).
  if (e.What != evNothing && (ParentMenu || e.What == evCommand)) PutEvent(e);
  if (Current && Menu) Menu->Default = Current;
  Current = nullptr;
  DrawView();
  return result;
}

void TMenuView::OpenFromBar(TEvent& event) {
  // Execute reads this same event again, so the click or Alt-letter picks its entry inside the
  // menu's own loop. The chosen command is queued as a new event, and the original is cleared as
  // used up.
  PutEvent(event);
  const std::uint16_t command = Owner ? Owner->ExecView(this) : Execute();
  if (command != 0 && CommandEnabled(command)) PutEvent(TEvent::Command(command));
  ClearEvent(event);
}

void TMenuView::HandleEvent(TEvent& event) {
  if (!Menu) return;
  switch (event.What) {
    case evMouseDown: OpenFromBar(event); break;
    case evKeyDown: {
      const char alt = GetAltChar(event.KeyDown.KeyCode);
      if (alt && FindItem(alt)) {
        OpenFromBar(event);
      } else if (TMenuItem* p = HotKey(event.KeyDown.KeyCode); p && CommandEnabled(p->Command)) {
        // The key event is replaced, not cleared, so it travels on as a command.
        event = TEvent::Command(p->Command);  // an item's key fires its command from anywhere
      }
      break;
    }
    case evCommand:
      if (event.Message.Command == cmMenu) OpenFromBar(event);
      break;
    case evBroadcast:
      if (event.Message.Command == cmCommandSetChanged && UpdateMenu(Menu)) DrawView();
      break;
    default: break;
  }
}

// TMenuBar ------------------------------------------------------------------

TMenuBar::TMenuBar(const TRect& bounds, TMenu* menu) : TMenuView(bounds, menu, nullptr) {
  GrowMode = gfGrowHiX;
  Options |= ofPreProcess;
}

// Only the bar deletes the tree; a box's menu belongs to the item it was opened from.
TMenuBar::~TMenuBar() { delete Menu; }

void TMenuBar::Draw() {
  TDrawBuffer b(Size.X);
  b.MoveChar(0, ' ', static_cast<std::uint8_t>(GetColor(ColorPair(menuNormal, menuShortcut))),
             Size.X);
  int x = 1;
  for (TMenuItem* p = Menu ? Menu->Items : nullptr; p; p = p->Next) {
    if (p->Name.empty()) continue;
    const int len = CStrLen(p->Name);
    if (x + len < Size.X) {
      const std::uint16_t color = ItemColor(p);
      b.MoveChar(x, ' ', static_cast<std::uint8_t>(color), 1);
      b.MoveCStr(x + 1, p->Name, color);
      b.MoveChar(x + len + 1, ' ', static_cast<std::uint8_t>(color), 1);
    }
    // Counted even for an entry too wide to draw, so that positions agree with GetItemRect.
    x += len + 2;
  }
  WriteLine(0, 0, Size.X, 1, b);
}

// Adds up widths as Draw does, from x 1 with two blanks per entry: names of 4 and 6 cells take 1
// to 7 and 7 to 15. A change to one needs the same change in the other.
TRect TMenuBar::GetItemRect(TMenuItem* item) {
  TRect r(1, 0, 1, 1);
  for (TMenuItem* p = Menu ? Menu->Items : nullptr; p; p = p->Next) {
    r.A.X = r.B.X;
    if (!p->Name.empty()) r.B.X += CStrLen(p->Name) + 2;
    if (p == item) return r;
  }
  return TRect();
}

// TMenuBox ------------------------------------------------------------------

namespace {

// The box for menu inside the area bounds: as wide as its widest item, as high
// as its items plus the frame, placed at the area's top left corner (or moved
// left / up so that it still fits).
TRect BoxRect(const TRect& bounds, const TMenu* menu) {
  int w = 10;
  int h = 2;
  for (const TMenuItem* p = menu ? menu->Items : nullptr; p; p = p->Next) {
    if (!p->Name.empty()) {
      // Six cells for a blank margin, the frame and a space on either side. A 4-cell name with a
      // 2-cell Param needs 4 + 6 + 2 + 2 = 14.
      int len = CStrLen(p->Name) + 6;
      if (p->SubMenu)
        len += 3;
      else if (!p->Param.empty())
        len += CStrLen(p->Param) + 2;
      w = std::max(w, len);
    }
    ++h;
  }
  TRect r = bounds;
  // With w 14 in an area ending at 80, a box meant for x 70 would reach 84, so it starts at 66
  // instead.
  if (r.A.X + w < r.B.X)
    r.B.X = r.A.X + w;
  else
    r.A.X = r.B.X - w;
  if (r.A.Y + h < r.B.Y)
    r.B.Y = r.A.Y + h;
  else
    r.A.Y = r.B.Y - h;
  return r;
}

}  // namespace

TMenuBox::TMenuBox(const TRect& bounds, TMenu* menu, TMenuView* parentMenu)
    : TMenuView(BoxRect(bounds, menu), menu, parentMenu) {
  State |= sfShadow;
  Options |= ofPreProcess;
}

void TMenuBox::Draw() {
  const std::uint16_t normal = GetColor(ColorPair(menuNormal, menuShortcut));
  const auto frameColor = static_cast<std::uint8_t>(normal);
  TDrawBuffer b(Size.X);
  const auto frameLine = [&](char32_t left, char32_t fill, char32_t right) {
    // The buffer is reused for all rows, so the whole row is blanked before the frame goes in.
    b.MoveChar(0, ' ', frameColor, Size.X);
    b.MoveChar(1, left, frameColor, 1);
    b.MoveChar(2, fill, frameColor, Size.X - 4);
    b.MoveChar(Size.X - 2, right, frameColor, 1);
  };
  int y = 0;
  frameLine(U'┌', U'─', U'┐');
  WriteLine(0, y++, Size.X, 1, b);
  for (TMenuItem* p = Menu ? Menu->Items : nullptr; p; p = p->Next) {
    if (p->Name.empty()) {
      frameLine(U'├', U'─', U'┤');
    } else {
      const std::uint16_t color = ItemColor(p);
      frameLine(U'│', ' ', U'│');
      b.MoveChar(2, ' ', static_cast<std::uint8_t>(color), Size.X - 4);
      b.MoveCStr(3, p->Name, color);
      if (p->SubMenu)
        b.MoveChar(Size.X - 4, U'►', static_cast<std::uint8_t>(color), 1);
      else if (!p->Param.empty())
        b.MoveStr(Size.X - 3 - CStrLen(p->Param), p->Param, static_cast<std::uint8_t>(color));
    }
    WriteLine(0, y++, Size.X, 1, b);
  }
  frameLine(U'└', U'─', U'┘');
  WriteLine(0, y, Size.X, 1, b);
}

TRect TMenuBox::GetItemRect(TMenuItem* item) {
  // Row 0 is the frame, and dividers take a row as they do in Draw. A null or unknown item gets an
  // empty rectangle, which MouseInOwner relies on when the parent has no current item.
  int y = 1;
  for (TMenuItem* p = Menu ? Menu->Items : nullptr; p; p = p->Next, ++y)
    if (p == item) return TRect(2, y, Size.X - 2, y + 1);
  return TRect();
}
