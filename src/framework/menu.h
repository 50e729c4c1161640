// Menus: a tree of items built with NewSubMenu / NewItem / NewLine / NewMenu,
// shown by the menu bar on the top row and by pull-down boxes. A '~' marks an
// item's hot key; an item's key code fires its command from anywhere; items whose
// command is disabled are greyed and inert; each menu remembers its last item.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/view.h"

struct TMenu;

struct TMenuItem {
  TMenuItem* Next = nullptr;
  std::string Name;           // empty for a separator line
  std::uint16_t Command = 0;  // 0 for a submenu or a separator
  bool Disabled = false;
  std::uint16_t KeyCode = kbNoKey;
  std::uint16_t HelpCtx = hcNoContext;
  std::string Param;         // key text shown at the right (items only); may change at run time
  TMenu* SubMenu = nullptr;  // owned
  ~TMenuItem();
};

struct TMenu {
  TMenuItem* Items = nullptr;    // owned
  TMenuItem* Default = nullptr;  // the item last chosen
  ~TMenu();
};

TMenuItem* NewItem(std::string_view name, std::string_view param, std::uint16_t keyCode,
                   std::uint16_t command, std::uint16_t helpCtx, TMenuItem* next = nullptr);
TMenuItem* NewLine(TMenuItem* next = nullptr);
TMenuItem* NewSubMenu(std::string_view name, std::uint16_t helpCtx, TMenu* subMenu,
                      TMenuItem* next = nullptr);
TMenu* NewMenu(TMenuItem* items);

// Finds the item with this command anywhere in the tree, or null.
TMenuItem* FindMenuItem(TMenu* menu, std::uint16_t command);

class TMenuView : public TView {
 public:
  TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parentMenu);
  std::uint16_t Execute() override;
  const TPalette* GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  virtual TRect GetItemRect(TMenuItem* item);
  TMenuItem* HotKey(std::uint16_t keyCode);
  TMenuItem* FindItem(char ch);
  virtual TMenuView* NewSubView(const TRect& bounds, TMenu* menu, TMenuView* parentMenu);
  // Greys the items whose command is disabled; true when any item changed.
  static bool UpdateMenu(TMenu* menu);

  TMenuView* ParentMenu;
  TMenu* Menu;
  TMenuItem* Current = nullptr;

 protected:
  // Colours of a menu row: normal, selected, disabled, selected disabled
  // (each a pair of text and hot-key colour for MoveCStr).
  std::uint16_t ItemColor(const TMenuItem* item) const;

 private:
  TMenuView* TopMenu();
  void TrackMouse(const TEvent& event, bool& mouseActive);
  void TrackKey(bool next);
  bool MouseInOwner(const TEvent& event) const;
  bool MouseInMenus(const TEvent& event) const;
  void OpenFromBar(TEvent& event);  // runs the bar modally, starting with event

  bool escaped_ = false;  // the last Execute ended by Esc
};

// The bar on the top row; owns its menu tree.
class TMenuBar : public TMenuView {
 public:
  TMenuBar(const TRect& bounds, TMenu* menu);
  ~TMenuBar() override;
  void Draw() override;
  TRect GetItemRect(TMenuItem* item) override;
};

class TMenuBox : public TMenuView {
 public:
  TMenuBox(const TRect& bounds, TMenu* menu, TMenuView* parentMenu);
  void Draw() override;
  TRect GetItemRect(TMenuItem* item) override;
};
