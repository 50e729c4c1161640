/*
 * Edits one line of UTF-8 text that may be wider than its view. CurPos, FirstPos, SelStart, SelEnd
 * and Anchor are byte offsets into Data and must stay on character boundaries; Cells turns a byte
 * range into screen columns. HandleEvent changes text and offsets, then ShowCursorPos scrolls and
 * the view is redrawn. The first and last columns are kept for the scroll arrows, hence the
 * recurring 2 and 1 in the arithmetic.
 */
#include "framework/inputline.h"

#include <algorithm>
#include <cstring>

#include "runtime/displaytext.h"

namespace {

// Indexes into the dialog palette: passive text, active text, selected text, arrows.
const TPalette kInputLinePalette = "\x13\x13\x14\x15";

constexpr char32_t kLeftArrow = U'◄';
constexpr char32_t kRightArrow = U'►';

// The length byte of the data record cannot count further.
constexpr int kMaxRecordLength = 255;

// What a key types: its character in UTF-8, or nothing for a key that types none.
std::string TypedText(const TKeyDownEvent& key) {
  // A decoded character takes precedence; the key code is used only for printable ASCII, so
  // control keys and DEL type nothing.
  if (key.Char != 0) return EncodeUtf8(key.Char);
  const auto u = static_cast<unsigned char>(key.CharCode());
  if (u >= ' ' && u < 0x7F) return std::string(1, static_cast<char>(u));
  return {};
}

// With Shift held these keys extend the selection; other keys drop it.
bool IsSelectingKey(std::uint16_t key) {
  switch (key) {
    case kbHome:
    case kbEnd:
    case kbLeft:
    case kbRight:
    case kbCtrlLeft:
    case kbCtrlRight: return true;
    default: return false;
  }
}

}  // namespace

// MaxLen is limited to 255 because GetData stores the length in a single byte.
TInputLine::TInputLine(const TRect& bounds, int maxLen)
    : TView(bounds), MaxLen(std::clamp(maxLen, 0, kMaxRecordLength)) {
  State |= sfCursorVis;
  Options |= ofSelectable | ofFirstClick;
}

const TPalette* TInputLine::GetPalette() const { return &kInputLinePalette; }

int TInputLine::Length() const { return static_cast<int>(Data.size()); }

int TInputLine::Next(int pos) const {
  return static_cast<int>(NextCharStart(Data, static_cast<std::size_t>(pos)));
}
int TInputLine::Prev(int pos) const {
  return static_cast<int>(PrevCharStart(Data, static_cast<std::size_t>(pos)));
}

int TInputLine::Cells(int from, int to) const {
  if (to <= from) return 0;
  return TextWidth(std::string_view(Data).substr(static_cast<std::size_t>(from),
                                                 static_cast<std::size_t>(to - from)));
}

bool TInputLine::CanScroll(int delta) const {
  if (delta < 0) return FirstPos > 0;
  // In a view 10 wide, 8 cells of remaining text fit between the arrows, while 9 can be scrolled.
  if (delta > 0) return Cells(FirstPos, Length()) + 2 > Size.X;
  return false;
}

// Moves FirstPos back to the cursor if it lies left of the view, or forward one character at a
// time until it fits. With Size.X 10 and the cursor after 12 ASCII characters, FirstPos goes from
// 0 to 4.
void TInputLine::ShowCursorPos() {
  FirstPos = std::min(FirstPos, CurPos);
  while (FirstPos < CurPos && Cells(FirstPos, CurPos) > Size.X - 2) FirstPos = Next(FirstPos);
  FirstPos = std::max(FirstPos, 0);
}

void TInputLine::Draw() {
  const std::uint8_t color = static_cast<std::uint8_t>(GetColor((State & sfFocused) ? 2 : 1));
  const auto arrowColor = static_cast<std::uint8_t>(GetColor(4));
  const int width = std::min(Size.X, maxViewWidth);
  const int room = std::max(width - 2, 0);

  TDrawBuffer b(width);
  b.MoveChar(0, ' ', color, width);
  if (FirstPos < Length())
    b.MoveStr(1, std::string_view(Data).substr(static_cast<std::size_t>(FirstPos)), color, room);
  if (CanScroll(1)) b.MoveChar(width - 1, kRightArrow, arrowColor, 1);
  if (CanScroll(-1)) b.MoveChar(0, kLeftArrow, arrowColor, 1);
  if (State & sfSelected) {
    // Selection ends are turned into columns relative to FirstPos and cut to the visible room. For
    // ASCII text with FirstPos 2 and a selection from 1 to 5, left is 0 and right 3, so columns 1
    // to 3 are marked.
    const int left = SelStart > FirstPos ? Cells(FirstPos, SelStart) : 0;
    const int right = std::min(SelEnd > FirstPos ? Cells(FirstPos, SelEnd) : 0, room);
    if (left < right) {
      b.MoveChar(left + 1, 0, static_cast<std::uint8_t>(GetColor(3)), right - left);
    }
  }
  WriteLine(0, 0, width, Size.Y, b);
  SetCursor(Cells(FirstPos, CurPos) + 1, 0);
}

// Gives the scroll direction for a pointer on or beyond an arrow column: -1 left, 1 right, 0 over
// the text.
int TInputLine::MouseDelta(const TEvent& event) const {
  const TPoint mouse = MakeLocal(event.Mouse.Where);
  if (mouse.X <= 0) return -1;
  if (mouse.X >= Size.X - 1) return 1;
  return 0;
}

// Column 1 shows the character at FirstPos, so one is taken off before the column is turned into a
// byte offset.
int TInputLine::MousePos(const TEvent& event) const {
  const TPoint mouse = MakeLocal(event.Mouse.Where);
  const std::string_view shown = std::string_view(Data).substr(static_cast<std::size_t>(FirstPos));
  return FirstPos + static_cast<int>(ColumnOffset(shown, std::max(mouse.X - 1, 0)));
}

// The anchor stays put while the cursor may lie on either side of it.
void TInputLine::AdjustSelectBlock(int anchor) {
  SelStart = std::min(anchor, CurPos);
  SelEnd = std::max(anchor, CurPos);
}

// Leaves the cursor where the block began and always ends with an empty selection.
void TInputLine::DeleteSelect() {
  if (SelStart < SelEnd) {
    Data.erase(static_cast<std::size_t>(SelStart), static_cast<std::size_t>(SelEnd - SelStart));
    CurPos = SelStart;
  }
  SelStart = SelEnd = 0;
}

void TInputLine::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (!(State & sfSelected)) return;

  if (event.What == evMouseDown) {
    const int delta = MouseDelta(event);
    // If the text cannot scroll that way, the click on the edge column places the cursor instead.
    if (delta != 0 && CanScroll(delta)) {
      // Clicking an arrow scrolls the text by one character per click (or repeat).
      do {
        // Asked again on each repeat, since the previous step may have reached the end of the
        // text.
        if (CanScroll(delta)) {
          FirstPos = delta < 0 ? Prev(FirstPos) : Next(FirstPos);
          DrawView();
        }
      } while (MouseEvent(event, evMouseAuto));
    } else if (event.Mouse.Double) {
      SelectAll(true);
    } else {
      // Clicking places the cursor; dragging selects from where the button went down.
      const int anchor = MousePos(event);
      do {
        // Only repeat events scroll during a drag, which ties the speed to the repeat rate and not
        // to how much the mouse moves.
        if (event.What == evMouseAuto) {
          const int d = MouseDelta(event);
          if (CanScroll(d)) FirstPos = d < 0 ? Prev(FirstPos) : Next(FirstPos);
        }
        CurPos = MousePos(event);
        AdjustSelectBlock(anchor);
        DrawView();
      } while (MouseEvent(event, evMouseMove | evMouseAuto));
    }
    ClearEvent(event);
    return;
  }
  if (event.What != evKeyDown) return;

  std::uint16_t key = event.KeyDown.KeyCode;
  const std::string typed = TypedText(event.KeyDown);
  const bool selecting = (event.KeyDown.ShiftState & kbShift) && IsSelectingKey(key);
  if (selecting) {
    // Set by the first shifted move and then kept, so the block can grow and shrink: from 3,
    // Shift-Right twice selects 3 to 5, and Shift-Left then leaves 3 to 4.
    if (Anchor < 0) Anchor = CurPos;
  } else {
    Anchor = -1;
  }

  switch (key) {
    case kbLeft: CurPos = Prev(CurPos); break;
    case kbRight: CurPos = Next(CurPos); break;
    // Stepping by bytes is fine here, because no byte of a multi-byte UTF-8 character equals a
    // space. In "ab cd" the cursor goes from 5 to 3, then to 0.
    case kbCtrlLeft:
      while (CurPos > 0 && Data[static_cast<std::size_t>(CurPos - 1)] == ' ') --CurPos;
      while (CurPos > 0 && Data[static_cast<std::size_t>(CurPos - 1)] != ' ') --CurPos;
      break;
    case kbCtrlRight:
      while (CurPos < Length() && Data[static_cast<std::size_t>(CurPos)] != ' ') ++CurPos;
      while (CurPos < Length() && Data[static_cast<std::size_t>(CurPos)] == ' ') ++CurPos;
      break;
    case kbHome: CurPos = 0; break;
    case kbEnd: CurPos = Length(); break;
    case kbBack:
      if (SelStart < SelEnd) {
        DeleteSelect();
      } else if (CurPos > 0) {
        const int from = Prev(CurPos);
        Data.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(CurPos - from));
        CurPos = from;
        // Scrolls back along with the deletion, so that text before the cursor stays in view.
        if (FirstPos > 0) FirstPos = Prev(FirstPos);
      }
      break;
    case kbDel:
      // Without a block, the character under the cursor becomes one, and DeleteSelect handles both
      // cases.
      if (SelStart == SelEnd && CurPos < Length()) {
        SelStart = CurPos;
        SelEnd = Next(CurPos);
      }
      DeleteSelect();
      break;
    case kbIns: SetState(sfCursorIns, !(State & sfCursorIns)); break;
    default:
      if (key == kbCtrlY) {
        Data.clear();
        CurPos = 0;
      } else if (!typed.empty()) {
        // Typing replaces the selected block, so the length check below counts the text without
        // it.
        DeleteSelect();
        // With the block cursor (overwrite) the typed character replaces the one under it.
        if ((State & sfCursorIns) && CurPos < Length()) {
          Data.erase(static_cast<std::size_t>(CurPos),
                     static_cast<std::size_t>(Next(CurPos) - CurPos));
        }
        // MaxLen counts bytes: a character that does not fit whole is not taken.
        if (Length() + static_cast<int>(typed.size()) <= MaxLen) {
          // With MaxLen 10 and 9 bytes present, an ASCII letter still fits but a two-byte "é" does
          // not.
          Data.insert(static_cast<std::size_t>(CurPos), typed);
          CurPos += static_cast<int>(typed.size());
        }
      } else {
        return;  // not an editing key: left for the dialog (Enter, Esc, Tab ...)
      }
      break;
  }
  if (Anchor >= 0) {
    AdjustSelectBlock(Anchor);
  } else {
    // A key pressed without extending the selection drops the block but keeps the text.
    SelStart = SelEnd = 0;
  }
  ShowCursorPos();
  DrawView();
  ClearEvent(event);
}

// Puts the cursor at the end of the text when enabling and at the start when disabling, and
// forgets the anchor of any keyboard selection.
void TInputLine::SelectAll(bool enable) {
  SelStart = 0;
  SelEnd = enable ? Length() : 0;
  CurPos = SelEnd;
  FirstPos = 0;
  ShowCursorPos();
  Anchor = -1;
  DrawView();
}

void TInputLine::SetState(std::uint16_t state, bool enable) {
  TView::SetState(state, enable);
  // Gaining the selection marks the whole text, so the next typed character replaces it. A change
  // of sfActive does the same only for the selected line.
  if (state == sfSelected || (state == sfActive && (State & sfSelected))) {
    SelectAll(enable);
  } else if (state & sfFocused) {
    DrawView();
  }
}

// One length byte followed by MaxLen bytes of text, whatever the current length.
std::uint32_t TInputLine::DataSize() { return static_cast<std::uint32_t>(MaxLen) + 1; }

void TInputLine::GetData(void* record) {
  auto* bytes = static_cast<unsigned char*>(record);
  // Clears the unused tail: with MaxLen 10, "abc" is stored as 3, the three letters and seven
  // zeros.
  std::memset(bytes, 0, DataSize());
  // A text over the limit is cut between characters, never inside one.
  const auto length = static_cast<int>(WholeCharsWithin(Data, static_cast<std::size_t>(MaxLen)));
  bytes[0] = static_cast<unsigned char>(length);
  std::memcpy(bytes + 1, Data.data(), static_cast<std::size_t>(length));
}

void TInputLine::SetData(const void* record) {
  const auto* bytes = static_cast<const unsigned char*>(record);
  // A length byte above MaxLen is cut down, so reading stays within DataSize: 200 with MaxLen 10
  // takes 10 bytes.
  const std::string_view stored(reinterpret_cast<const char*>(bytes + 1),
                                std::min<std::size_t>(bytes[0], static_cast<std::size_t>(MaxLen)));
  Data.assign(stored);
  SelectAll(true);
}
