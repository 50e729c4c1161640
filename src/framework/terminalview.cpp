#include "framework/terminalview.h"

#include <algorithm>
#include <deque>
#include <map>
#include <ostream>
#include <streambuf>
#include <vector>

#include "framework/scrollbar.h"
#include "runtime/displaytext.h"

namespace {

// Colours, as indexes into the owner's (window) palette: scroller normal text.
const TPalette terminalPalette = "\x06\x07";

// Lines moved per wheel notch.
constexpr int wheelStep = 3;

// A stream buffer that hands everything written through it to a terminal view.
class TTerminalBuf : public std::streambuf {
 public:
  explicit TTerminalBuf(TTerminal* terminal) : terminal_(terminal) {}
  TTerminal* Terminal() const { return terminal_; }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    terminal_->Write(std::string_view(&ch, 1));
    return c;
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    terminal_->Write(std::string_view(text, static_cast<std::size_t>(count)));
    return count;
  }

 private:
  TTerminal* terminal_;
};

struct TBinding {
  std::ostream* Stream;
  std::streambuf* Original;  // the buffer the stream had before it was bound
  std::unique_ptr<TTerminalBuf> Buffer;
};

// Never destroyed: a stream still bound at exit must not be left with a dead buffer.
std::vector<TBinding>& Bindings() {
  static auto* bindings = new std::vector<TBinding>;
  return *bindings;
}

std::vector<TBinding>::iterator FindBinding(const std::ostream& stream) {
  return std::find_if(Bindings().begin(), Bindings().end(),
                      [&](const TBinding& b) { return b.Stream == &stream; });
}

// A destroyed terminal must not stay behind a stream: its streams write to where
// they wrote before.
void ReleaseDevicesOf(const TTerminal* terminal) {
  std::vector<std::ostream*> bound;
  for (const TBinding& binding : Bindings()) {
    if (binding.Buffer->Terminal() == terminal) bound.push_back(binding.Stream);
  }
  for (std::ostream* stream : bound) ReleaseDevice(*stream);
}

}  // namespace

void AssignDevice(std::ostream& stream, TTerminal* terminal) {
  auto buffer = std::make_unique<TTerminalBuf>(terminal);
  stream.flush();
  auto found = FindBinding(stream);
  if (found == Bindings().end()) {
    std::streambuf* original = stream.rdbuf(buffer.get());
    Bindings().push_back({&stream, original, std::move(buffer)});
  } else {
    stream.rdbuf(buffer.get());
    found->Buffer = std::move(buffer);
  }
  stream.clear();
}

void ReleaseDevice(std::ostream& stream) {
  auto found = FindBinding(stream);
  if (found == Bindings().end()) return;
  stream.rdbuf(found->Original);
  Bindings().erase(found);
  stream.clear();
}

// The text is held as complete lines plus the line being written. Every byte kept
// counts against the buffer size, a line's LF included; the oldest lines go first.
struct TTerminal::Impl {
  std::deque<std::string> lines;
  std::deque<std::size_t> cells;  // the width of each line, in cells
  std::string current;
  std::size_t bytes = 0;
  std::size_t capacity = 0;
  std::map<std::size_t, int> lineWidths;  // how many complete lines have each width (in cells)

  static std::size_t Cells(std::string_view line) {
    return static_cast<std::size_t>(TextWidth(line));
  }

  void Append(std::string_view text) {
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      std::string_view piece = text.substr(0, end);
      const std::size_t before = current.size();
      // Without its CRs, a run at a time.
      for (std::size_t cr; (cr = piece.find('\r')) != std::string_view::npos;) {
        current.append(piece.substr(0, cr));
        piece.remove_prefix(cr + 1);
      }
      current.append(piece);
      bytes += current.size() - before;
      if (end == std::string_view::npos) break;
      ++bytes;  // the LF
      const std::size_t width = Cells(current);
      lineWidths[width]++;
      cells.push_back(width);
      lines.push_back(std::move(current));
      current.clear();
      Trim();
      text.remove_prefix(end + 1);
    }
    Trim();
  }

  void Trim() {
    while (bytes > capacity && !lines.empty()) DropOldest();
    // A line longer than the whole buffer keeps its newest part.
    if (bytes > capacity) {
      current.erase(0, bytes - capacity);
      bytes = capacity;
    }
  }

  void DropOldest() {
    bytes -= lines.front().size() + 1;
    auto width = lineWidths.find(cells.front());
    if (--width->second == 0) lineWidths.erase(width);
    lines.pop_front();
    cells.pop_front();
  }

  int Width() const {
    const std::size_t widest = lineWidths.empty() ? 0 : lineWidths.rbegin()->first;
    return static_cast<int>(std::max(widest, Cells(current)));
  }

  // Rows of the display: every complete line and the one the next write goes to.
  int Rows() const { return static_cast<int>(lines.size()) + 1; }

  const std::string& RowText(int row) const {
    static const std::string none;
    if (row < 0) return none;
    const auto index = static_cast<std::size_t>(row);
    if (index < lines.size()) return lines[index];
    return index == lines.size() ? current : none;
  }
};

TTerminal::TTerminal(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                     std::uint32_t bufSize)
    : TView(bounds),
      HScrollBar(hScrollBar),
      VScrollBar(vScrollBar),
      impl_(std::make_unique<Impl>()) {
  impl_->capacity = std::min(bufSize, maxTerminalBuffer);
  GrowMode = gfGrowHiX | gfGrowHiY;
  Options |= ofSelectable;
  EventMask |= evBroadcast | evMouseWheel;
  ShowCursor();
  ScrollToEnd();
}

TTerminal::~TTerminal() { ReleaseDevicesOf(this); }

const TPalette* TTerminal::GetPalette() const { return &terminalPalette; }

void TTerminal::Draw() {
  const std::uint8_t color = static_cast<std::uint8_t>(GetColor(1));
  const int width = std::min(Size.X, maxViewWidth);
  for (int y = 0; y < Size.Y; ++y) {
    TDrawBuffer buffer(width);
    buffer.MoveChar(0, ' ', color, width);
    const std::string& text = impl_->RowText(Delta.Y + y);
    buffer.MoveStr(0, std::string_view(text).substr(ColumnOffset(text, Delta.X)), color, width);
    WriteLine(0, y, width, 1, buffer);
  }
  PlaceCursor();
}

void TTerminal::PlaceCursor() {
  SetCursor(TextWidth(impl_->current) - Delta.X, impl_->Rows() - 1 - Delta.Y);
}

void TTerminal::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.What == evBroadcast && event.Message.Command == cmScrollBarChanged) {
    if (event.Message.InfoPtr != nullptr && event.Message.InfoPtr == HScrollBar) {
      Delta.X = HScrollBar->Value;
      DrawView();
    } else if (event.Message.InfoPtr != nullptr && event.Message.InfoPtr == VScrollBar) {
      Delta.Y = VScrollBar->Value;
      DrawView();
    }
  } else if (event.What == evMouseWheel && MouseInView(event.Mouse.Where)) {
    if (VScrollBar != nullptr)
      VScrollBar->SetValue(VScrollBar->Value + event.Mouse.Wheel * wheelStep);
    ClearEvent(event);
  }
}

void TTerminal::ChangeBounds(const TRect& bounds) {
  // A view that showed the newest lines goes on showing them at its new size.
  const bool atEnd = Delta.Y >= impl_->Rows() - Size.Y;
  SetBounds(bounds);
  Delta.X = std::clamp(Delta.X, 0, std::max(0, impl_->Width() - Size.X));
  Delta.Y = std::clamp(Delta.Y, 0, std::max(0, impl_->Rows() - Size.Y));
  if (atEnd) Delta.Y = std::max(0, impl_->Rows() - Size.Y);
  UpdateScrollBars();
  DrawView();
}

// A burst of lines (an extraction writes one for each member) is drawn once,
// as the screen is next shown; the cursor follows at once.
void TTerminal::Write(std::string_view text) {
  if (text.empty()) return;
  impl_->Append(text);
  ScrollToEnd();
  PlaceCursor();
  DrawBeforeShow();
}

int TTerminal::LineCount() const {
  return static_cast<int>(impl_->lines.size()) + (impl_->current.empty() ? 0 : 1);
}

std::string TTerminal::Line(int index) const {
  return index < LineCount() ? impl_->RowText(index) : std::string();
}

void TTerminal::ScrollToEnd() {
  Delta.X = 0;
  Delta.Y = std::max(0, impl_->Rows() - Size.Y);
  UpdateScrollBars();
}

void TTerminal::UpdateScrollBars() {
  if (HScrollBar != nullptr) {
    HScrollBar->SetParams(Delta.X, 0, std::max(0, impl_->Width() - Size.X), std::max(1, Size.X - 1),
                          1);
  }
  if (VScrollBar != nullptr) {
    VScrollBar->SetParams(Delta.Y, 0, std::max(0, impl_->Rows() - Size.Y), std::max(1, Size.Y - 1),
                          1);
  }
}
