/*
 * Reads a directory into sorted entries and shows them as a list with an information pane.
 * ReadDirectory filters and orders the entries, and NewList hands the vector to the list, which
 * answers from it until the next one replaces it. Focusing an entry sends its address to the
 * owner, while the pane holds only text built in SetInfo and keeps no pointer to an entry. Names
 * are folded in two ways: sorting works byte by byte, but matching and typed letters work on whole
 * UTF-8 characters.
 */
#include "framework/filelist.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sys/stat.h>
#include <utf8proc.h>

#include "framework/group.h"
#include "runtime/displaytext.h"

namespace {

// Colours, as indexes into the dialog palette: the information pane's text.
const TPalette infoPanePalette = "\x1E";

// Entries in list order: "..", directories, files; by name, ignoring case first.
bool ListsBefore(const TFileEntry& a, const TFileEntry& b) {
  const auto rank = [](const TFileEntry& e) { return e.Name == ".." ? 0 : (e.Directory ? 1 : 2); };
  if (rank(a) != rank(b)) return rank(a) < rank(b);
  const auto folded = [](unsigned char c) { return std::tolower(c); };
  const bool lessFolded =
      std::lexicographical_compare(a.Name.begin(), a.Name.end(), b.Name.begin(), b.Name.end(),
                                   [&](char x, char y) { return folded(x) < folded(y); });
  const bool moreFolded =
      std::lexicographical_compare(b.Name.begin(), b.Name.end(), a.Name.begin(), a.Name.end(),
                                   [&](char x, char y) { return folded(x) < folded(y); });
  // Equal flags can only mean both false: the names differ at most in case. The exact comparison
  // then decides, so "README" comes before "readme" and std::sort gets a strict order.
  if (lessFolded != moreFolded) return lessFolded;
  return a.Name < b.Name;
}

// A text's characters for matching, lower case: a byte that is not part of
// valid UTF-8 stands for itself, apart from every character.
std::u32string FoldedChars(std::string_view text) {
  std::u32string chars;
  for (std::size_t pos = 0; pos < text.size();) {
    utf8proc_int32_t c = 0;
    const auto length =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + pos),
                         static_cast<utf8proc_ssize_t>(text.size() - pos), &c);
    if (length <= 0) {
      // Unicode ends at 0x10FFFF, so these values cannot collide with a decoded character: a stray
      // byte 0xFF becomes 0x1100FF.
      chars += static_cast<char32_t>(0x110000 + static_cast<unsigned char>(text[pos]));
      ++pos;
    } else {
      chars += static_cast<char32_t>(utf8proc_tolower(c));
      pos += static_cast<std::size_t>(length);
    }
  }
  return chars;
}

// The wildcard characters are DOS's, * and ?, each '?' one character; case is
// ignored, and a name that starts with '.' needs a pattern that does too.
bool Matches(std::string_view name, std::string_view pattern) {
  const std::u32string n = FoldedChars(name);
  const std::u32string p = FoldedChars(pattern);
  if (!n.empty() && n[0] == U'.' && (p.empty() || p[0] != U'.')) return false;
  std::size_t pi = 0;
  std::size_t ni = 0;
  std::size_t star = std::u32string::npos;  // the last '*' passed, to try it on one character more
  std::size_t starName = 0;
  // Greedy matching that backs up only to the last '*'. For "a.b.c" against "*.c", the star first
  // takes nothing, then "a"; '.' matches but 'c' fails on "b", so the star grows to "a.b" and ".c"
  // fits the rest.
  while (ni < n.size()) {
    // Tested before the literal comparison, so that a '*' occurring in the name itself cannot use
    // up the pattern's star as a plain character.
    if (pi < p.size() && p[pi] == U'*') {
      star = pi++;
      starName = ni;
    } else if (pi < p.size() && (p[pi] == U'?' || p[pi] == n[ni])) {
      ++pi;
      ++ni;
    } else if (star != std::u32string::npos) {
      pi = star + 1;
      ni = ++starName;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == U'*') ++pi;
  // The name is used up here; anything but stars left in the pattern means it was too short, as
  // "ab" is for "ab?".
  return pi == p.size();
}

std::string FormatTime(std::time_t time) {
  std::tm parts{};
  if (localtime_r(&time, &parts) == nullptr) return {};
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
  return std::string(text, length);
}

}  // namespace

bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

bool MatchesDosFileWildcard(std::string_view name, std::string_view wildcard) {
  const std::string text(name);
  std::string pattern(wildcard);
  // Without this, "*.*" would demand a dot in the name. Names starting with '.' still fail,
  // because "*" does not start with one.
  if (pattern == "*.*") pattern = "*";
  if (Matches(text, pattern)) return true;
  // As on DOS, "NAME.*" also matches NAME without an extension.
  if (pattern.size() > 2 && pattern.ends_with(".*") && text.find('.') == std::string::npos) {
    // "MAKE.*" is retried as "MAKE". The size test keeps a bare ".*" from shrinking to an empty
    // pattern.
    return Matches(text, pattern.substr(0, pattern.size() - 2));
  }
  return false;
}

bool ReadDirectory(const std::string& directory, std::string_view wildcard,
                   std::vector<TFileEntry>& entries) {
  namespace fs = std::filesystem;
  entries.clear();
  std::error_code error;
  fs::directory_iterator it(directory, error);
  if (error) return false;
  const fs::path path(directory);
  // The path is normalised first, so a spelling such as "/usr/.." is also recognised as the root
  // and gets no "..".
  if (path.lexically_normal() != path.root_path()) entries.push_back({"..", true, 0, 0});
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    const std::string name = it->path().filename().string();
    if (name.starts_with('.')) continue;
    struct stat info {};
    // stat follows symbolic links, so a link to a directory is listed as a directory and can be
    // entered.
    if (::stat(it->path().c_str(), &info) != 0) continue;  // a dangling link, or gone meanwhile
    const bool isDirectory = S_ISDIR(info.st_mode);
    // Directories skip the wildcard; otherwise "*.TXT" would hide the folders needed to move
    // around.
    if (!isDirectory && !MatchesDosFileWildcard(name, wildcard)) continue;
    entries.push_back(
        {name, isDirectory, static_cast<std::uintmax_t>(info.st_size), info.st_mtime});
  }
  std::sort(entries.begin(), entries.end(), ListsBefore);
  return true;
}

TFileList::TFileList(const TRect& bounds, TScrollBar* vScrollBar)
    : TListViewer(bounds, 1, nullptr, vScrollBar) {}

std::string TFileList::GetText(int item, int maxLen) {
  const TFileEntry* entry = Entry(item);
  if (entry == nullptr) return {};
  const std::string name = entry->DisplayName();
  return name.substr(0, FittingPrefix(name, maxLen));
}

void TFileList::FocusItem(int item) {
  TListViewer::FocusItem(item);
  // Focused is read after the base class has handled the move. The pointer sent leads into
  // entries_, so a receiver must not keep it past the next NewList.
  if (const TFileEntry* entry = Entry(Focused)) {
    Message(Owner, evBroadcast, cmFileFocused, const_cast<TFileEntry*>(entry));
  }
}

void TFileList::HandleEvent(TEvent& event) {
  // Alt and Ctrl keys carry no printable character, so they pass on to the dialog.
  const auto ascii = static_cast<unsigned char>(event.KeyDown.CharCode());
  const char32_t typed = event.KeyDown.Char != 0 ? event.KeyDown.Char
                         : std::isgraph(ascii)   ? ascii
                                                 : 0;
  if (event.What == evKeyDown && typed != 0 && Range > 0) {
    const char32_t wanted = FoldedChars(EncodeUtf8(typed))[0];
    // Starts after the focused item and wraps, trying that item last: with Range 5 and Focused 3
    // the order is 4, 0, 1, 2, 3. Repeating a letter thus cycles through its entries.
    for (int step = 1; step <= Range; ++step) {
      const int item = (Focused + step) % Range;
      const std::string& name = entries_[static_cast<std::size_t>(item)].Name;
      if (FoldedChars(name.substr(0, NextCharStart(name, 0)))[0] == wanted) {
        FocusItemNum(item);
        break;
      }
    }
    // The key is consumed even when no entry matches, so a typed character does not reach the base
    // class.
    ClearEvent(event);
    return;
  }
  TListViewer::HandleEvent(event);
}

void TFileList::NewList(std::vector<TFileEntry> entries) {
  entries_ = std::move(entries);
  // The old position is dropped before the range changes, since it may lie beyond the end of a
  // shorter list.
  TopItem = 0;
  Focused = 0;
  SetRange(static_cast<int>(entries_.size()));
  if (!entries_.empty()) FocusItem(0);
  DrawView();
}

const TFileEntry* TFileList::Entry(int item) const {
  if (item < 0 || item >= static_cast<int>(entries_.size())) return nullptr;
  return &entries_[static_cast<std::size_t>(item)];
}

TFileInfoPane::TFileInfoPane(const TRect& bounds) : TView(bounds) { EventMask = 0; }

const TPalette* TFileInfoPane::GetPalette() const { return &infoPanePalette; }

void TFileInfoPane::Draw() {
  const std::uint8_t color = static_cast<std::uint8_t>(GetColor(1));
  const int width = std::max(Size.X - 2, 0);
  // A path wider than the pane keeps its end, the part that names the directory.
  const auto fitted = [width](const std::string& text) {
    if (TextWidth(text) <= width) return text;
    if (width < 3) return text.substr(FittingSuffix(text, width));
    return "..." + text.substr(FittingSuffix(text, width - 3));
  };
  for (int y = 0; y < Size.Y; ++y) {
    TDrawBuffer buffer(Size.X);
    buffer.MoveChar(0, ' ', color, Size.X);
    if (y == 0) buffer.MoveStr(1, fitted(where_), color);
    if (y == 1) buffer.MoveStr(1, what_, color, width);
    WriteLine(0, y, Size.X, 1, buffer);
  }
}

void TFileInfoPane::SetInfo(std::string_view directory, std::string_view wildcard,
                            const TFileEntry* entry) {
  where_ = std::string(directory) + std::string(wildcard);
  what_.clear();
  if (entry != nullptr) {
    // The name on the left; size (or <DIR>) and date aligned on the right.
    std::string right = entry->Directory ? "<DIR>" : std::to_string(entry->Size);
    // The ".." entry is made up by ReadDirectory with time 0, which would show as a meaningless
    // date.
    if (entry->Name != "..") right += "  " + FormatTime(entry->Time);
    const int width = std::max(Size.X - 2, 0);
    const int rightWidth = static_cast<int>(right.size());
    // With Size.X 40 the width is 38. A four-digit size, two spaces and a 16-column date make 22,
    // leaving 14 for the name; a 10-column name is then followed by 6 spaces. The padding is fixed
    // here for the current width, and Draw does not lay it out again.
    const int nameRoom = std::max(width - rightWidth - 2, 0);
    const std::string name = entry->DisplayName();
    what_ = name.substr(0, FittingPrefix(name, nameRoom));
    what_.append(static_cast<std::size_t>(std::max(width - TextWidth(what_) - rightWidth, 1)), ' ');
    what_ += right;
  }
  DrawView();
}
