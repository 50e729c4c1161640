#include "terminal/terminalscreen.h"

#include <fcntl.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "runtime/cp437.h"
#include "runtime/displaytext.h"
#include "terminal/colordepth.h"
#include "terminal/keydecoder.h"

// curses last: its macros would clash with names above.
#include <curses.h>

namespace {

// Switches the xterm mouse to report motion while a button is held (drags).
constexpr const char* kMouseDragOn = "\033[?1002h";
// What every way out writes to the terminal: mouse reports off, normal screen,
// cursor shown, colours reset.
constexpr const char kResetSequence[] =
    "\033[?1002l\033[?1000l\033[?1006l\033[?1049l\033[?25h\033[0m";

// Between ESC and the next key, at most this long for it to count as Alt+key.
constexpr int kAltPrefixMs = 30;
// Reads that fail at once this many times in a row mean the terminal is gone.
constexpr int kDeadTerminalReads = 50;

struct TKeySequence {
  const char* Sequence;
  int Code;
};
const TKeySequence kAlternativeKeys[] = {
    {"\033[1~", KEY_HOME},  {"\033[7~", KEY_HOME},  {"\033[H", KEY_HOME},   {"\033OH", KEY_HOME},
    {"\033[4~", KEY_END},   {"\033[8~", KEY_END},   {"\033[F", KEY_END},    {"\033OF", KEY_END},
    {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},    {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
    {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},  {"\033[D", KEY_LEFT},
    {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},   {"\033OC", KEY_RIGHT},  {"\033OD", KEY_LEFT},
    {"\033OP", KEY_F(1)},   {"\033OQ", KEY_F(2)},   {"\033OR", KEY_F(3)},   {"\033OS", KEY_F(4)},
    {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)}, {"\033[14~", KEY_F(4)},
};

// The PC colours 0-7 in curses' (ANSI) order.
constexpr short kPcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

class TTerminalScreen;
TTerminalScreen* g_active = nullptr;  // the driver in use, for the exit and crash paths
int g_ttyFd = -1;
struct termios g_savedTermios;
bool g_haveSavedTermios = false;

long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void OnTerminateSignal(int) { TScreen::RequestTermination(); }

// A crash still leaves the terminal usable: only async-signal-safe calls here.
void OnCrashSignal(int sig) {
  if (g_ttyFd >= 0) {
    [[maybe_unused]] const auto written = write(g_ttyFd, kResetSequence, sizeof kResetSequence - 1);
    if (g_haveSavedTermios) tcsetattr(g_ttyFd, TCSANOW, &g_savedTermios);
  }
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void InstallSignalHandlers() {
  struct sigaction terminate {};
  terminate.sa_handler = OnTerminateSignal;
  sigemptyset(&terminate.sa_mask);
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) sigaction(sig, &terminate, nullptr);
  struct sigaction crash {};
  crash.sa_handler = OnCrashSignal;
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_RESETHAND;
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &crash, nullptr);
}

void RestoreDefaultSignals() {
  for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
    std::signal(sig, SIG_DFL);
}

class TTerminalScreen : public TScreenDriver {
 public:
  TTerminalScreen(int fd, FILE* out, FILE* in, SCREEN* screen)
      : fd_(fd), out_(out), in_(in), screen_(screen) {
    const char* codeset = nl_langinfo(CODESET);
    utf8_ = codeset && std::strcmp(codeset, "UTF-8") == 0;
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    set_escdelay(25);
    wtimeout(stdscr, 0);
    SetUpColours();
    mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
    mouseinterval(0);
    std::fputs(kMouseDragOn, out_);
    std::fflush(out_);
    // Other terminals' (and terminal multiplexers') forms of the same keys.
    for (const auto& [sequence, code] : kAlternativeKeys)
      if (key_defined(sequence) == 0) define_key(sequence, code);
    for (int i = 0; i < kExtendedKeyNameCount; ++i) {
      const char* sequence = tigetstr(kExtendedKeyNames[i].Name);
      if (sequence && sequence != reinterpret_cast<char*>(-1)) {
        const int code = key_defined(sequence);
        if (code > 0) extended_[code] = kExtendedKeyNames[i].Key;
      }
    }
    g_active = this;
  }

  ~TTerminalScreen() override {
    Restore();
    if (g_active == this) g_active = nullptr;
    delscreen(screen_);
    std::fclose(in_);
    std::fclose(out_);
    g_ttyFd = -1;
    RestoreDefaultSignals();
  }

  // Leaves the terminal as it was found; safe to call more than once.
  void Restore() {
    if (restored_) return;
    restored_ = true;
    mousemask(0, nullptr);
    std::fputs(kResetSequence, out_);
    std::fflush(out_);
    curs_set(1);
    endwin();
  }

  TPoint Size() const override {
    int h = 0;
    int w = 0;
    getmaxyx(stdscr, h, w);
    return {w, h};
  }

  bool HasColor() const override { return depth_ != TColorDepth::Monochrome; }

  bool TakeResize() override {
    const bool resized = resized_;
    resized_ = false;
    return resized;
  }

  void Show(const std::vector<TScreenCell>& cells, TPoint cursor, bool cursorVisible) override {
    if (restored_) return;
    const TPoint size = Size();
    if (cells.size() != static_cast<std::size_t>(size.X) * size.Y)
      return;  // a resize is on its way
    if (shown_.size() != cells.size()) {
      shown_.assign(cells.size(), TScreenCell{0, {}, 0, {}, {}});
    }
    std::vector<int> directRows;  // rows to go over again in 24-bit colour
    for (int y = 0; y < size.Y; ++y) {
      const TScreenCell* row = cells.data() + static_cast<std::size_t>(y) * size.X;
      bool changed = false;
      bool direct = false;
      for (int x = 0; x < size.X; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * size.X + x;
        const TScreenCell cell = ShownCell(row, size.X, x);
        direct = direct || cell.Fg || cell.Bg;
        if (cell == shown_[i]) continue;
        changed = true;
        // Left to right: a wide character drawn over a cell is drawn before what follows it.
        PutCell(y, x, cell,
                x > 0 ? &shown_[i - 1] : nullptr);  // curses places the last cell without scrolling
        shown_[i] = cell;
      }
      if (changed && direct && depth_ == TColorDepth::Direct && utf8_) directRows.push_back(y);
    }
    if (cursorVisible && cursor.X >= 0 && cursor.Y >= 0 && cursor.X < size.X && cursor.Y < size.Y) {
      wmove(stdscr, cursor.Y, cursor.X);
      curs_set(1);
    } else {
      curs_set(0);
    }
    wrefresh(stdscr);
    if (!directRows.empty()) ShowDirectColours(directRows, size);
  }

  bool GetEvent(TEvent& event, int timeoutMs) override {
    if (restored_) return false;
    if (TakePending(event)) return true;
    // A held button repeats on time: the wait ends at its next repeat at the latest.
    if (mouse_.Buttons != 0) {
      const long long untilRepeat = std::max(0LL, mouse_.NextAutoMs - NowMs());
      if (timeoutMs < 0 || untilRepeat < timeoutMs) timeoutMs = static_cast<int>(untilRepeat);
    }
    wtimeout(stdscr, timeoutMs);
    const long long started = NowMs();
    wint_t ch = 0;
    const int kind = wget_wch(stdscr, &ch);
    if (kind == ERR) {
      NoteFailedRead(timeoutMs, started);
      if (const auto repeat = MouseAuto(NowMs(), mouse_)) {
        event = *repeat;
        return true;
      }
      return false;
    }
    deadReads_ = 0;
    TCursesKey key{kind == KEY_CODE_YES, static_cast<int>(ch), false};
    if (key.IsKeyCode && key.Value == KEY_RESIZE) {
      resized_ = true;
      shown_.clear();
      return false;
    }
    if (key.IsKeyCode && key.Value == KEY_MOUSE) return ReadMouse(event);
    if (!key.IsKeyCode && key.Value == 27) {
      // ESC and a character right behind it is Alt with that character; alone it is Esc.
      wtimeout(stdscr, kAltPrefixMs);
      wint_t next = 0;
      const int nextKind = wget_wch(stdscr, &next);
      // Only a character makes Alt+key: another Esc or a function key (whose
      // modifiers come in its own code) is a key of its own.
      if (nextKind == KEY_CODE_YES && next == KEY_BACKSPACE) {
        // The terminal's backspace (DEL as its kbs) read as a key code: Alt-Backspace.
        key = TCursesKey{true, KEY_BACKSPACE, true};
      } else if (nextKind == KEY_CODE_YES) {
        ungetch(static_cast<int>(next));
      } else if (nextKind == OK && next == 27) {
        unget_wch(next);
      } else if (nextKind == OK && (next == '[' || next == 'O') &&
                 SkipUnknownSequence(static_cast<int>(next))) {
        return false;
      } else if (nextKind == OK) {
        key = TCursesKey{false, static_cast<int>(next), true};
      }
    }
    if (const auto decoded = DecodeKey(key, extended_)) {
      event = *decoded;
      return true;
    }
    return false;
  }

 private:
  void SetUpColours() {
    if (!has_colors()) return;
    start_color();
    const int rgb = tigetflag(const_cast<char*>("RGB"));
    depth_ = ChooseColorDepth(COLORS, COLOR_PAIRS, std::getenv("COLORTERM"), rgb > 0);
    pairsMade_.assign(depth_ == TColorDepth::Eight ? 65 : 257, false);
  }

  // The colour pair of a PC attribute: a fixed number for each of its colour pairs.
  int PairFor(std::uint8_t attr) {
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x0F;
    int pair;
    short cfg;
    short cbg;
    if (depth_ != TColorDepth::Eight) {
      pair = bg * 16 + fg + 1;
      cfg = static_cast<short>(kPcToCurses[fg & 7] + (fg & 8));
      cbg = static_cast<short>(kPcToCurses[bg & 7] + (bg & 8));
    } else {
      pair = (bg & 7) * 8 + (fg & 7) + 1;
      cfg = kPcToCurses[fg & 7];
      cbg = kPcToCurses[bg & 7];
    }
    if (!pairsMade_[static_cast<std::size_t>(pair)]) {
      init_pair(static_cast<short>(pair), cfg, cbg);
      pairsMade_[static_cast<std::size_t>(pair)] = true;
    }
    return pair;
  }

  // The colour pair of xterm colours fg and bg (16-255), numbered after the PC
  // pairs; 0 once the terminal has no pair left.
  int PairFor256(int fg, int bg) {
    const int key = fg * 256 + bg;
    if (const auto it = pairs256_.find(key); it != pairs256_.end()) return it->second;
    const int pair = 258 + static_cast<int>(pairs256_.size());
    if (pair >= COLOR_PAIRS || init_extended_pair(pair, fg, bg) != OK) return 0;
    pairs256_[key] = pair;
    return pair;
  }

  // The colour pair and attributes a cell is drawn with through curses. Direct
  // colours become the nearest the terminal has (with 24-bit colour the cell is
  // drawn again in its own colours after curses is done).
  int CellColours(const TScreenCell& cell, attr_t& attrs) {
    attrs = A_NORMAL;
    if (depth_ == TColorDepth::Monochrome) {
      if ((cell.Attr >> 4) > (cell.Attr & 0x0F))
        attrs |= A_REVERSE;  // the monochrome look of selected text
      return 0;
    }
    std::uint8_t attr = cell.Attr;
    if (cell.Fg || cell.Bg) {
      const TRgb fg = cell.Fg ? *cell.Fg : PcColorRgb(cell.Attr & 0x0F);
      const TRgb bg = cell.Bg ? *cell.Bg : PcColorRgb(cell.Attr >> 4);
      if (depth_ == TColorDepth::Palette256 || depth_ == TColorDepth::Direct) {
        if (const int pair = PairFor256(NearestXtermColor(fg), NearestXtermColor(bg))) return pair;
      }
      attr = static_cast<std::uint8_t>(NearestPcColor(bg) << 4 | NearestPcColor(fg));
    }
    if (depth_ == TColorDepth::Eight && (attr & 0x08)) attrs |= A_BOLD;
    return PairFor(attr);
  }

  // Whether curses draws c across two cells itself, as the views laid it out.
  static bool TerminalDrawsWide(char32_t c) { return wcwidth(static_cast<wchar_t>(c)) == 2; }

  // What a cell shows in UTF-8: its character and marks, or '?' for a character
  // the terminal's own idea of widths would place differently.
  std::wstring CellText(const TScreenCell& cell) const {
    const int width = CharWidth(cell.Char);
    if (wcwidth(static_cast<wchar_t>(cell.Char)) != width) return L"?";
    std::wstring text(1, static_cast<wchar_t>(cell.Char));
    for (char32_t mark : cell.Marks)
      if (mark != 0 && wcwidth(static_cast<wchar_t>(mark)) == 0) text += static_cast<wchar_t>(mark);
    return text;
  }

  void PutCell(int y, int x, const TScreenCell& cell, const TScreenCell* left) {
    attr_t attrs = A_NORMAL;
    int pair = CellColours(cell, attrs);
    if (cell.Char == kWideCharTail) {
      // The right half of a wide character: curses drew it with the left half,
      // unless that was drawn as one cell.
      if (utf8_ && left && TerminalDrawsWide(left->Char)) return;
    }
    const char32_t c = cell.Char == kWideCharTail ? U' ' : cell.Char;
    if (utf8_) {
      const std::wstring text = cell.Char == kWideCharTail ? L" " : CellText(cell);
      cchar_t cc;
      setcchar(&cc, text.c_str(), attrs, 0, &pair);
      mvwadd_wch(stdscr, y, x, &cc);
      return;
    }
    wattr_set(stdscr, attrs, 0, &pair);
    const int cp = UnicodeToCp437(c);
    const chtype line = cp >= 0 ? LineGraphic(static_cast<std::uint8_t>(cp)) : 0;
    const char ascii = cp >= 0 ? kCp437ToAscii[cp] : '?';
    mvwaddch(stdscr, y, x, line ? line : static_cast<chtype>(static_cast<unsigned char>(ascii)));
    wattr_set(stdscr, A_NORMAL, 0, nullptr);
  }

  // curses knows 256 colours at most on most terminals: the cells of the given
  // rows that have direct colours are drawn once more, in 24-bit colour, behind
  // its back. Saving and restoring the cursor keeps its position and colours as
  // curses left them.
  void ShowDirectColours(const std::vector<int>& rows, TPoint size) {
    std::string out = "\0337";
    for (int y : rows) {
      for (int x = 0; x < size.X; ++x) {
        const TScreenCell& cell = shown_[static_cast<std::size_t>(y) * size.X + x];
        if (!(cell.Fg || cell.Bg) || cell.Char == kWideCharTail) continue;
        const TRgb fg = cell.Fg ? *cell.Fg : PcColorRgb(cell.Attr & 0x0F);
        const TRgb bg = cell.Bg ? *cell.Bg : PcColorRgb(cell.Attr >> 4);
        out += "\033[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H";
        out += DirectColorSequence(fg, bg);
        for (wchar_t w : CellText(cell)) out += EncodeUtf8(static_cast<char32_t>(w));
      }
    }
    out += "\033[0m\0338";
    std::fwrite(out.data(), 1, out.size(), out_);
    std::fflush(out_);
  }

  // The terminal's own line graphics for the box and arrow characters.
  static chtype LineGraphic(std::uint8_t c) {
    switch (c) {
      case 0xC4:
      case 0xCD: return ACS_HLINE;
      case 0xB3:
      case 0xBA: return ACS_VLINE;
      case 0xDA:
      case 0xC9:
      case 0xD5:
      case 0xD6: return ACS_ULCORNER;
      case 0xBF:
      case 0xBB:
      case 0xB8:
      case 0xB7: return ACS_URCORNER;
      case 0xC0:
      case 0xC8:
      case 0xD4:
      case 0xD3: return ACS_LLCORNER;
      case 0xD9:
      case 0xBC:
      case 0xBE:
      case 0xBD: return ACS_LRCORNER;
      case 0xC3:
      case 0xCC:
      case 0xC6:
      case 0xC7: return ACS_LTEE;
      case 0xB4:
      case 0xB9:
      case 0xB5:
      case 0xB6: return ACS_RTEE;
      case 0xC2:
      case 0xCB:
      case 0xD1:
      case 0xD2: return ACS_TTEE;
      case 0xC1:
      case 0xCA:
      case 0xCF:
      case 0xD0: return ACS_BTEE;
      case 0xC5:
      case 0xCE:
      case 0xD7:
      case 0xD8: return ACS_PLUS;
      case 0xB0:
      case 0xB1:
      case 0xB2: return ACS_CKBOARD;
      case 0xDB: return ACS_BLOCK;
      case 0x10: return ACS_RARROW;
      case 0x11: return ACS_LARROW;
      case 0x1E:
      case 0x18: return ACS_UARROW;
      case 0x1F:
      case 0x19: return ACS_DARROW;
      case 0xF8: return ACS_DEGREE;
      case 0xF1: return ACS_PLMINUS;
      case 0xFA:
      case 0xF9:
      case 0xFE: return ACS_BULLET;
      default: return 0;
    }
  }

  // curses keeps the reports that came in one burst (a fast drag) and hands
  // them out newest first: all are taken and delivered oldest first.
  // ESC [ and ESC O start the sequences of keys; one that curses did not know
  // is read to its end and dropped, so that it is not typed as text. Alt-O
  // (ESC O with nothing right behind) stays a key.
  bool SkipUnknownSequence(int introducer) {
    wtimeout(stdscr, kAltPrefixMs);
    wint_t c = 0;
    int kind = wget_wch(stdscr, &c);
    if (kind != OK) return introducer == '[';  // ESC [ alone: dropped; ESC O alone: Alt-O
    if (introducer == 'O') {
      if (c >= 0x40 && c <= 0x7E) return true;
      unget_wch(c);
      return false;
    }
    // Parameter and intermediate bytes up to the final byte.
    for (int count = 0; count < 32 && kind == OK && !(c >= 0x40 && c <= 0x7E); ++count)
      kind = wget_wch(stdscr, &c);
    return true;
  }

  bool ReadMouse(TEvent& event) {
    std::vector<MEVENT> burst;
    MEVENT me;
    while (getmouse(&me) == OK) burst.push_back(me);
    const long long now = NowMs();
    for (auto it = burst.rbegin(); it != burst.rend(); ++it)
      for (const TEvent& decoded : DecodeMouse(it->bstate, {it->x, it->y}, now, mouse_))
        pending_.push_back(decoded);
    return TakePending(event);
  }

  bool TakePending(TEvent& event) {
    if (pending_.empty()) return false;
    event = pending_.front();
    pending_.pop_front();
    return true;
  }

  // A read that fails at once although it was given time means no input is
  // left (the terminal hung up); the program is then asked to end. A read that
  // was given no time tells nothing either way.
  void NoteFailedRead(int timeoutMs, long long started) {
    if (timeoutMs <= 0) return;
    if (NowMs() - started < timeoutMs / 2) {
      if (++deadReads_ >= kDeadTerminalReads) TScreen::RequestTermination();
    } else {
      deadReads_ = 0;
    }
  }

  int fd_;
  FILE* out_;
  FILE* in_;
  SCREEN* screen_;
  bool utf8_ = false;
  TColorDepth depth_ = TColorDepth::Monochrome;
  std::vector<bool> pairsMade_;
  std::map<int, int> pairs256_;  // fg * 256 + bg -> colour pair
  std::vector<TScreenCell> shown_;
  TExtendedKeys extended_;
  TMouseState mouse_;
  std::deque<TEvent> pending_;  // mouse reports of one burst not yet delivered
  bool resized_ = false;
  bool restored_ = false;
  int deadReads_ = 0;
};

void RestoreAtExit() {
  if (g_active) g_active->Restore();
}

}  // namespace

std::unique_ptr<TScreenDriver> MakeTerminalScreen() {
  if (g_active) return nullptr;  // one terminal driver at a time
  std::setlocale(LC_ALL, "");
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  const int inFd = dup(fd);
  FILE* out = inFd >= 0 ? fdopen(fd, "w") : nullptr;
  FILE* in = out ? fdopen(inFd, "r") : nullptr;
  if (!in) {
    if (out)
      std::fclose(out);
    else
      close(fd);
    if (inFd >= 0) close(inFd);
    return nullptr;
  }
  g_haveSavedTermios = tcgetattr(fd, &g_savedTermios) == 0;
  SCREEN* screen = newterm(nullptr, out, in);
  if (!screen) {
    std::fclose(in);
    std::fclose(out);
    return nullptr;
  }
  set_term(screen);
  g_ttyFd = fd;
  InstallSignalHandlers();
  static const bool exitHookInstalled = std::atexit(RestoreAtExit) == 0;
  (void)exitHookInstalled;
  return std::make_unique<TTerminalScreen>(fd, out, in, screen);
}
