// TStatusLine: the bottom row with the keys of the status definition that covers
// the current help context. It sees every key before the menu bar and turns a key
// into its command only while that command is enabled.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/view.h"

struct TStatusItem {
  TStatusItem* Next = nullptr;
  std::string Text;  // empty: an invisible key
  std::uint16_t KeyCode = kbNoKey;
  std::uint16_t Command = 0;
  ~TStatusItem();
};

struct TStatusDef {
  TStatusDef* Next = nullptr;
  std::uint16_t Min = 0;
  std::uint16_t Max = 0;
  TStatusItem* Items = nullptr;  // owned
  ~TStatusDef();
};

TStatusDef* NewStatusDef(std::uint16_t min, std::uint16_t max, TStatusItem* items,
                         TStatusDef* next = nullptr);
TStatusItem* NewStatusKey(std::string_view text, std::uint16_t keyCode, std::uint16_t command,
                          TStatusItem* next = nullptr);
// Alt-X cmQuit, F10 cmMenu, Alt-F3 cmClose, F5 cmZoom, Ctrl-F5 cmResize, F6 cmNext, Shift-F6
// cmPrev.
TStatusItem* StdStatusKeys(TStatusItem* next = nullptr);

class TStatusLine : public TView {
 public:
  TStatusLine(const TRect& bounds, TStatusDef* defs);  // owns defs
  ~TStatusLine() override;
  void Draw() override;
  const TPalette* GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  virtual std::string Hint(std::uint16_t helpCtx);
  void Update();  // follows the current help context

  TStatusItem* Items = nullptr;  // of the definition in force
  TStatusDef* Defs;

 private:
  void FindItems();
  TStatusItem* ItemAt(TPoint local) const;
  void DrawSelected(const TStatusItem* selected);
  std::uint16_t shownHelpCtx_ = hcNoContext;
};
