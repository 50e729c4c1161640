/*
 * Turns the entries of one index into list rows and keeps the marks and their totals. Reset copies
 * names, positions and lengths by place; Rebuild then makes the rows from them through filter,
 * folder view and sort, and runs again when one of those changes. Rows refer to entries by place,
 * so row numbers shift with a Rebuild while marks, held by place, do not. The index is not owned,
 * and once it has changed Reset must run before the rest is used.
 */
#include "ui/memberlist.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "pak/membername.h"
#include "pak/memberpattern.h"

namespace {

using TMarkKey = std::tuple<std::string, std::int32_t, std::int32_t>;

// The casts matter: tolower is undefined for negative values, which a plain char above 127 may
// have.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

// The search starts one character before the last, so a folder's closing '/' is not taken for the
// separator: "maps/dm/" gives "dm/" and "maps/a.bsp" gives "a.bsp".
std::string_view BaseName(std::string_view name) {
  const std::size_t slash = name.rfind('/', name.size() > 1 ? name.size() - 2 : 0);
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

}  // namespace

void TMemberList::Reset(const TPakIndex* index) {
  // The marked members as they were last shown: the index may be the same
  // object, changed in place since.
  std::set<TMarkKey> marks;
  // Read from the copies the last Reset made, so this has to come before they are emptied below.
  for (const int place : MarkedPlaces()) {
    const auto& [position, length] = spans_[static_cast<std::size_t>(place)];
    marks.emplace(names_[static_cast<std::size_t>(place)], position, length);
  }
  index_ = index;
  const int count = index == nullptr ? 0 : index->Count();
  names_.clear();
  names_.reserve(static_cast<std::size_t>(count));
  spans_.clear();
  spans_.reserve(static_cast<std::size_t>(count));
  marked_.assign(static_cast<std::size_t>(count), 0);
  markedCount_ = 0;
  markedBytes_ = 0;
  for (int place = 0; place < count; ++place) {
    const TPakEntry& e = index->At(place);
    names_.push_back(StoredNamePath(e.Name));
    spans_.emplace_back(e.Position, e.Length);
    if (!marks.empty() && marks.contains({names_.back(), e.Position, e.Length})) {
      marked_[static_cast<std::size_t>(place)] = 1;
      ++markedCount_;
      markedBytes_ += std::max(e.Length, 0);
    }
  }
  Rebuild();
}

bool TMemberList::Kept(const std::string& name) const {
  return filter_.empty() || filterPattern_.Matches(name);
}

bool TMemberList::Before(int a, int b) const {
  const TPakEntry& x = index_->At(a);
  const TPakEntry& y = index_->At(b);
  switch (sort_) {
    case TSortKey::size:
      if (x.Length != y.Length) return x.Length < y.Length;
      break;
    case TSortKey::position:
      if (x.Position != y.Position) return x.Position < y.Position;
      break;
    // A place past the end of diskRanks_ counts as -1, unranked. With ranks {2, 0} and three
    // members the order of places is 1, 0, 2.
    case TSortKey::disk: {
      const auto rank = [this](int place) {
        return static_cast<std::size_t>(place) < diskRanks_.size()
                   ? diskRanks_[static_cast<std::size_t>(place)]
                   : -1;
      };
      const int ra = rank(a), rb = rank(b);
      if ((ra < 0) != (rb < 0)) return ra >= 0;  // ranked ones first
      if (ra != rb) return ra < rb;
      break;
    }
    case TSortKey::name: break;
  }
  return a < b;  // the index's own order: by name
}

// The rows are "..", then folders by name, then members; the sort key orders the members only. The
// filter tests whole names, so a folder's totals count just the kept members, and a folder without
// any gets no row.
void TMemberList::Rebuild() {
  rows_.clear();
  if (index_ == nullptr) return;
  std::vector<int> members;
  // Folders of the current folder by name, with their totals.
  std::map<std::string, TRow> folders;
  for (int place = 0; place < index_->Count(); ++place) {
    const std::string& name = names_[static_cast<std::size_t>(place)];
    const TPakEntry& entry = index_->At(place);
    if (!Kept(name)) continue;
    if (!folderView_) {
      members.push_back(place);
      continue;
    }
    if (!name.starts_with(folder_)) continue;
    // The text after folder_ up to the next '/' is a subfolder: with folder_ "maps/",
    // "maps/dm/a.bsp" has slash 7 and is counted under "dm/", 3 characters from 5.
    const std::size_t slash = name.find('/', folder_.size());
    if (slash == std::string::npos) {
      members.push_back(place);
      continue;
    }
    TRow& folder = folders[name.substr(folder_.size(), slash + 1 - folder_.size())];
    folder.IsFolder = true;
    ++folder.Members;
    folder.Bytes += std::max(entry.Length, 0);
  }
  if (sort_ != TSortKey::name)
    std::stable_sort(members.begin(), members.end(), [this](int a, int b) { return Before(a, b); });
  if (folderView_ && !folder_.empty()) {
    TRow up;
    up.IsFolder = true;
    up.Name = "..";
    rows_.push_back(up);
  }
  for (auto& [name, folder] : folders) {
    folder.Name = name;
    rows_.push_back(std::move(folder));
  }
  rows_.reserve(rows_.size() + members.size());
  for (const int place : members) {
    TRow row;
    row.Place = place;
    rows_.push_back(std::move(row));
  }
}

const TPakEntry* TMemberList::EntryAt(int row) const {
  if (index_ == nullptr || row < 0 || row >= Count() || Row(row).IsFolder) return nullptr;
  return &index_->At(Row(row).Place);
}

// The result points into names_ or rows_, so it does not outlast the next Rebuild or Reset.
// Cutting off folder_ works because Rebuild lets only names that start with it into the folder
// view.
std::string_view TMemberList::ShownName(int row) const {
  if (row < 0 || row >= Count()) return {};
  const TRow& r = Row(row);
  if (r.IsFolder) return r.Name;
  const std::string_view name = names_[static_cast<std::size_t>(r.Place)];
  return folderView_ ? name.substr(folder_.size()) : name;
}

int TMemberList::RowOfPlace(int place) const {
  for (int row = 0; row < Count(); ++row)
    if (Row(row).Place == place) return row;
  return -1;
}

void TMemberList::SetSort(TSortKey key) {
  sort_ = key;
  Rebuild();
}

void TMemberList::SetDiskRanks(std::vector<int> ranks) {
  diskRanks_ = std::move(ranks);
  if (sort_ == TSortKey::disk) Rebuild();
}

void TMemberList::SetFilter(std::string pattern) {
  filter_ = std::move(pattern);
  filterPattern_ = TMemberPattern(filter_);
  Rebuild();
}

void TMemberList::SetFolderView(bool on) {
  folderView_ = on;
  Rebuild();
}

void TMemberList::OpenFolder(const std::string& folder) {
  if (folder == "..") {
    FolderUp();
    return;
  }
  // The name must end in '/' to keep folder_ a usable prefix. It may refer to a row's own Name, as
  // it is used before Rebuild clears the rows.
  folder_ += folder;
  Rebuild();
}

bool TMemberList::FolderUp() {
  if (folder_.empty()) return false;
  // Starting at the last but one character passes over the closing '/': "maps/dm/" becomes
  // "maps/", and "maps/" becomes the top.
  const std::size_t slash = folder_.rfind('/', folder_.size() - 2);
  folder_ = slash == std::string::npos ? std::string() : folder_.substr(0, slash + 1);
  Rebuild();
  return true;
}

bool TMemberList::Marked(int row) const {
  return row >= 0 && row < Count() && !Row(row).IsFolder &&
         marked_[static_cast<std::size_t>(Row(row).Place)] != 0;
}

void TMemberList::ToggleMark(int row) {
  const TPakEntry* entry = EntryAt(row);
  if (entry == nullptr) return;
  std::uint8_t& mark = marked_[static_cast<std::size_t>(Row(row).Place)];
  mark = !mark;
  markedCount_ += mark ? 1 : -1;
  // A negative length counts as 0, as in Reset and MarkMatching, so unmarking takes off just what
  // marking added.
  markedBytes_ += (mark ? 1 : -1) * std::int64_t{std::max(entry->Length, 0)};
}

// Goes through the names, not the rows, so members hidden by the filter or lying in other folders
// are marked too. Without an index names_ is empty, so index_ is not null inside the loop.
int TMemberList::MarkMatching(std::string_view pattern) {
  int newly = 0;
  const TMemberPattern selected(pattern);
  for (std::size_t place = 0; place < names_.size(); ++place) {
    if (marked_[place] || !selected.Matches(names_[place])) continue;
    marked_[place] = 1;
    ++newly;
    ++markedCount_;
    markedBytes_ += std::max(index_->At(static_cast<int>(place)).Length, 0);
  }
  return newly;
}

void TMemberList::ClearMarks() {
  std::fill(marked_.begin(), marked_.end(), 0);
  markedCount_ = 0;
  markedBytes_ = 0;
}

std::vector<int> TMemberList::MarkedPlaces() const {
  std::vector<int> places;
  for (std::size_t place = 0; place < marked_.size(); ++place)
    if (marked_[place]) places.push_back(static_cast<int>(place));
  return places;
}

// The row at from is tried first: with 5 rows and from 3 the order is 3, 4, 0, 1, 2.
int TMemberList::FindPrefix(std::string_view prefix, int from) const {
  if (prefix.empty() || Count() == 0) return -1;
  from = std::clamp(from, 0, Count() - 1);
  for (int i = 0; i < Count(); ++i) {
    const int row = (from + i) % Count();
    const std::string_view shown = ShownName(row);
    if (StartsWithIgnoringCase(shown, prefix) || StartsWithIgnoringCase(BaseName(shown), prefix))
      return row;
  }
  return -1;
}
