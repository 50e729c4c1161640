#include "framework/statictext.h"

#include <algorithm>

#include "runtime/displaytext.h"

namespace {

// Index into the dialog palette: static text.
const TPalette kStaticTextPalette = "\x06";

constexpr char kCentreMark = '\x03';
constexpr char kLineBreak = '\x0D';
constexpr char kLineFeed = '\x0A';

bool IsLineEnd(char c) { return c == kLineBreak || c == kLineFeed; }

// Breaks s into at most maxRows rows of width cells: at the last blank that fits,
// or after width characters when a word is longer.
std::vector<std::string> WrapLines(std::string_view s, int width, int maxRows) {
  std::vector<std::string> rows;
  const std::size_t length = s.size();
  const int w = std::max(width, 1);
  std::size_t p = 0;
  bool centre = false;
  while (static_cast<int>(rows.size()) < maxRows && p < length) {
    if (s[p] == kCentreMark) {
      centre = true;
      ++p;
    }
    const std::size_t start = p;
    std::size_t lastBreak = p;
    const auto used = [&](std::size_t end) { return TextWidth(s.substr(start, end - start)); };
    // Takes whole words (with the blanks before them) while they fit.
    do {
      lastBreak = p;
      while (p < length && s[p] == ' ') ++p;
      while (p < length && s[p] != ' ' && !IsLineEnd(s[p])) ++p;
    } while (p < length && used(p) < w && !IsLineEnd(s[p]));
    if (used(p) > w) {
      // A word longer than the row is cut after the characters that fit (one at least).
      p = lastBreak > start ? lastBreak
                            : start + std::max(FittingPrefix(s.substr(start, p - start), w),
                                               NextCharStart(s, start) - start);
    }

    const std::string_view text = s.substr(start, p - start);
    const int textWidth = std::min(TextWidth(text), w);
    const int at = centre ? (w - textWidth) / 2 : 0;
    std::string row(static_cast<std::size_t>(at), ' ');
    row += text;
    row.append(static_cast<std::size_t>(w - at - textWidth), ' ');
    rows.push_back(std::move(row));

    while (p < length && s[p] == ' ') ++p;
    if (p < length && IsLineEnd(s[p])) {
      centre = false;
      if (s[p] == kLineBreak && p + 1 < length && s[p + 1] == kLineFeed) ++p;
      ++p;
    }
  }
  return rows;
}

}  // namespace

TStaticText::TStaticText(const TRect& bounds, std::string_view text) : TView(bounds), Text(text) {}

const TPalette* TStaticText::GetPalette() const { return &kStaticTextPalette; }

std::string TStaticText::GetText() const { return Text; }

void TStaticText::Draw() {
  const auto color = static_cast<std::uint8_t>(GetColor(1) & 0xFF);
  const int width = std::min(Size.X, maxViewWidth);
  const std::vector<std::string> rows = WrapLines(GetText(), width, Size.Y);
  TDrawBuffer b(width);
  for (int y = 0; y < Size.Y; ++y) {
    b.MoveChar(0, ' ', color, width);
    if (y < static_cast<int>(rows.size())) b.MoveStr(0, rows[static_cast<std::size_t>(y)], color);
    WriteLine(0, y, width, 1, b);
  }
}

TParamText::TParamText(const TRect& bounds, std::string_view format, int paramCount)
    : TStaticText(bounds, format),
      ParamCount(std::max(paramCount, 0)),
      Params(static_cast<std::size_t>(ParamCount)) {}

std::string TParamText::GetText() const { return FormatStr(Text, Params); }

std::uint32_t TParamText::DataSize() {
  return static_cast<std::uint32_t>(static_cast<std::size_t>(ParamCount) * sizeof(TFormatArg));
}

void TParamText::SetData(const void* record) {
  const auto* args = static_cast<const TFormatArg*>(record);
  SetParams(std::vector<TFormatArg>(args, args + ParamCount));
}

// A progress line takes new parameters many times a frame: only the last
// reaches the screen.
void TParamText::SetParams(std::vector<TFormatArg> params) {
  Params = std::move(params);
  DrawBeforeShow();
}
