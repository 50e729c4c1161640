// TView: the base of everything on the screen. A view has bounds in its owner's
// coordinates, state and option flags, a palette that maps its colour indexes
// through its owners to the application palette, and handles events.
// A view belongs to the group it is inserted into; destroying a view removes it
// from its owner first, so `delete view` is always safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/commands.h"
#include "framework/drawbuffer.h"
#include "framework/event.h"
#include "framework/geometry.h"
#include "framework/palette.h"

class TGroup;

// State flags.
constexpr std::uint16_t sfVisible = 0x001;
constexpr std::uint16_t sfCursorVis = 0x002;
constexpr std::uint16_t sfCursorIns = 0x004;
constexpr std::uint16_t sfShadow = 0x008;
constexpr std::uint16_t sfActive = 0x010;
constexpr std::uint16_t sfSelected = 0x020;
constexpr std::uint16_t sfFocused = 0x040;
constexpr std::uint16_t sfDragging = 0x080;
constexpr std::uint16_t sfDisabled = 0x100;
constexpr std::uint16_t sfModal = 0x200;
constexpr std::uint16_t sfDefault = 0x400;
constexpr std::uint16_t sfExposed = 0x800;

// Option flags.
constexpr std::uint16_t ofSelectable = 0x001;
constexpr std::uint16_t ofTopSelect = 0x002;
constexpr std::uint16_t ofFirstClick = 0x004;
constexpr std::uint16_t ofFramed = 0x008;
constexpr std::uint16_t ofPreProcess = 0x010;
constexpr std::uint16_t ofPostProcess = 0x020;
constexpr std::uint16_t ofTileable = 0x080;
constexpr std::uint16_t ofCenterX = 0x100;
constexpr std::uint16_t ofCenterY = 0x200;
constexpr std::uint16_t ofCentered = 0x300;
constexpr std::uint16_t ofValidate = 0x400;

// Grow modes: which edges follow the owner's far corner when the owner is resized.
constexpr std::uint8_t gfGrowLoX = 0x01;
constexpr std::uint8_t gfGrowLoY = 0x02;
constexpr std::uint8_t gfGrowHiX = 0x04;
constexpr std::uint8_t gfGrowHiY = 0x08;
constexpr std::uint8_t gfGrowAll = 0x0F;
constexpr std::uint8_t gfGrowRel = 0x10;

// Drag modes.
constexpr std::uint8_t dmDragMove = 0x01;
constexpr std::uint8_t dmDragGrow = 0x02;
constexpr std::uint8_t dmLimitLoX = 0x10;
constexpr std::uint8_t dmLimitLoY = 0x20;
constexpr std::uint8_t dmLimitHiX = 0x40;
constexpr std::uint8_t dmLimitHiY = 0x80;
constexpr std::uint8_t dmLimitAll = 0xF0;

// Help contexts.
constexpr std::uint16_t hcNoContext = 0;

// The argument of GetColor: the palette entry of the normal text in the low
// byte and that of the highlighted text (a shortcut letter, a title) in the high.
constexpr std::uint16_t ColorPair(std::uint8_t normal, std::uint8_t highlight) {
  return static_cast<std::uint16_t>(highlight << 8 | normal);
}

class TView {
 public:
  explicit TView(const TRect& bounds);
  virtual ~TView();
  TView(const TView&) = delete;
  TView& operator=(const TView&) = delete;

  // Geometry.
  TRect GetBounds() const;
  TRect GetExtent() const;    // (0,0)-(Size)
  TRect GetClipRect() const;  // the part not clipped by the owners, in own coordinates
  void Locate(TRect bounds);  // moves/resizes within SizeLimits, redrawing what changed
  void MoveTo(int x, int y);
  void GrowTo(int x, int y);
  virtual void ChangeBounds(const TRect& bounds);
  virtual void CalcBounds(TRect& bounds, TPoint delta);  // applies GrowMode after an owner resize
  virtual void SizeLimits(TPoint& min, TPoint& max);
  void SetBounds(const TRect& bounds);  // no redraw
  TPoint MakeGlobal(TPoint source) const;
  TPoint MakeLocal(TPoint source) const;
  bool MouseInView(TPoint mouse) const;  // global point inside this view
  bool ContainsMouse(const TEvent& event) const;

  // Drawing.
  virtual void Draw();  // default: fills the view with blanks in colour 1
  void DrawView();      // Draw if exposed
  // DrawView just before the screen is next shown (at the latest when the
  // program waits, and about 60 times a second during long work), once
  // however often it is asked: for a view whose content changes in bursts,
  // many times a frame.
  void DrawBeforeShow();
  bool Exposed() const;
  virtual const TPalette* GetPalette() const;  // nullptr: indexes pass through unchanged
  std::uint8_t MapColor(std::uint8_t index) const;
  std::uint16_t GetColor(std::uint16_t color) const;  // two indexes (low, high) -> two attrs
  // Writes cells at (x, y) in own coordinates; the framework clips them to the
  // owners and leaves out cells covered by views in front.
  void WriteBuf(int x, int y, int w, int h, const TDrawBuffer& buf);
  void WriteLine(int x, int y, int w, int h, const TDrawBuffer& buf);  // the same line on h rows
  void WriteChar(int x, int y, char32_t c, std::uint8_t color, int count);  // color: palette index
  void WriteStr(int x, int y, std::string_view text, std::uint8_t color);

  // Cursor.
  void SetCursor(int x, int y);
  void ShowCursor();
  void HideCursor();
  void NormalCursor();
  void BlockCursor();
  virtual void ResetCursor();

  // State.
  virtual void SetState(std::uint16_t state, bool enable);
  bool GetState(std::uint16_t state) const { return (State & state) == state; }
  void Show();
  void Hide();
  bool Focus();  // selects this view and every owner; false when the current view refused to let go
  void Select();
  void MakeFirst();
  void PutInFrontOf(TView* target);
  TView* TopView();  // the innermost modal view containing this one

  // Events.
  virtual void HandleEvent(TEvent& event);
  void ClearEvent(TEvent& event);
  virtual void GetEvent(TEvent& event);
  virtual void PutEvent(const TEvent& event);
  bool EventAvail();
  // Waits for an event of the given classes (drag loops use it).
  bool MouseEvent(TEvent& event, std::uint16_t mask);
  void KeyEvent(TEvent& event);
  void DragView(TEvent& event, std::uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize);

  // Modal execution.
  virtual std::uint16_t Execute();
  virtual void EndModal(std::uint16_t command);

  // Data transfer.
  virtual std::uint32_t DataSize();
  virtual void GetData(void* record);
  virtual void SetData(const void* record);
  virtual bool Valid(std::uint16_t command);

  virtual void Awaken() {}
  virtual std::uint16_t GetHelpCtx();

  // The enabled command set, shared by the whole program.
  static bool CommandEnabled(std::uint16_t command);
  static void EnableCommands(const TCommandSet& commands);
  static void DisableCommands(const TCommandSet& commands);
  static void EnableCommand(std::uint16_t command);
  static void DisableCommand(std::uint16_t command);
  static void GetCommands(TCommandSet& commands);
  static void SetCommands(const TCommandSet& commands);
  static bool CommandSetChanged;  // set by every change; TProgram::Idle broadcasts it
  // The enabled set a program starts with: everything but the window commands
  // (cmZoom, cmClose, cmResize, cmNext, cmPrev), which windows enable while selected.
  static TCommandSet InitialCommands();

  TGroup* Owner = nullptr;
  TPoint Origin;
  TPoint Size;
  TPoint Cursor;
  std::uint8_t GrowMode = 0;
  std::uint8_t DragMode = dmLimitLoY;
  std::uint16_t HelpCtx = hcNoContext;
  std::uint16_t State = sfVisible;
  std::uint16_t Options = 0;
  std::uint16_t EventMask = evMouseDown | evKeyDown | evCommand;

 private:
  friend class TGroup;
  // Writes the cells of one row, x0 to x1 in view's coordinates (cells[x - shift]),
  // clipped by every owner and left out where a view in front covers them; cells
  // under the shadow of a view in front take the shadow colour.
  static void WriteSpan(const TView* view, int y, int x0, int x1, const TScreenCell* cells,
                        int shift, bool shadow);
  static void WriteAbove(const TGroup* owner, std::size_t firstInFront, int y, int x0, int x1,
                         const TScreenCell* cells, int shift, bool shadow);
  TRect ShadowedBounds() const;  // bounds plus the shadow, in the owner's coordinates
  void DrawShow();
  void DrawHide();

  static TCommandSet curCommandSet_;
  static TRect drawClip_;  // screen area a partial redraw may write to
};

// Shadows fall two columns right of and one row below a view with sfShadow.
constexpr TPoint ShadowSize{2, 1};
constexpr std::uint8_t ShadowAttr = 0x08;
// The colour shown for a palette index that maps to nothing.
constexpr std::uint8_t ErrorAttr = 0xCF;

// Sends an event straight to receiver (nothing when it is null); returns the view
// that handled it (the event's InfoPtr after handling), or null when nobody did.
TView* Message(TView* receiver, std::uint16_t what, std::uint16_t command, void* infoPtr);
TView* Message(TView* receiver, std::uint16_t what, std::uint16_t command, std::int32_t infoLong);
