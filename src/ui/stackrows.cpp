/*
 * Turns a game folder's files, or its missing references, into numbered list rows and answers
 * questions about a row by its number. Build makes the rows anew from the filter, the folder view
 * and the open folder, so every method that changes one of these ends in it, and row numbers taken
 * earlier no longer hold. A row keeps a kind and an index; its texts are fetched from the game on
 * demand, so the game must outlive this object. Marks are places in the stack's files, not row
 * numbers, and so survive a rebuild.
 */
#include "ui/stackrows.h"

#include <algorithm>

#include "runtime/displaytext.h"

namespace {

// text followed by blanks up to width cells, and at least one.
std::string Column(std::string_view text, int width) {
  // The width is counted in cells, not bytes: "progs.dat" takes 9, so a width of 40 adds 31
  // blanks. The minimum of 1 also keeps a longer text from giving a negative count, which would
  // become huge as a size_t.
  const int cells = TextWidth(text);
  return std::string(text) + std::string(static_cast<std::size_t>(std::max(1, width - cells)), ' ');
}

std::string FilesText(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " file" : " files");
}

std::string Referrers(const TMissingFile& file) {
  std::string text;
  for (const TReferrer& referrer : file.Referrers)
    text += (text.empty() ? "" : ", ") + referrer.File + ": " + referrer.Where;
  return text;
}

}  // namespace

TStackRows::TStackRows(const TGameFolder& game) : game_(game) { Build(); }

void TStackRows::SetFilter(TStackFilter filter) {
  filter_ = filter;
  Build();
}

void TStackRows::NextFilter() {
  switch (filter_) {
    case TStackFilter::All: SetFilter(TStackFilter::ShadowedOnly); break;
    case TStackFilter::ShadowedOnly: SetFilter(TStackFilter::Missing); break;
    case TStackFilter::Missing: SetFilter(TStackFilter::All); break;
  }
}

std::string TStackRows::FilterText() const {
  switch (filter_) {
    case TStackFilter::ShadowedOnly: return "shadowed only";
    case TStackFilter::Missing: return "missing";
    case TStackFilter::All: break;
  }
  return {};
}

// More than one copy means that the first shadows another. An empty folder_ is a prefix of every
// name, so the flat list and the top folder let all names through.
bool TStackRows::Shown(const TStackFile& file) const {
  return (filter_ == TStackFilter::All || file.Copies.size() > 1) && file.Name.starts_with(folder_);
}

void TStackRows::Build() {
  rows_.clear();
  if (filter_ == TStackFilter::Missing) {
    for (std::size_t i = 0; i < game_.References().Missing.size(); ++i)
      rows_.push_back({TKind::Missing, i, {}});
    return;
  }
  const auto& files = game_.Stack().Files();
  // Folders are gathered apart from the file rows so that they can go in front at the end. At the
  // top, maps/a.bsp, maps/b.bsp and progs.dat give one folder row "maps/" with Index 2, then one
  // file row.
  std::vector<TRow> folders;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!Shown(files[i])) continue;
    const std::string_view rest = files[i].Name.substr(folder_.size());
    const std::size_t slash = folderView_ ? rest.find('/') : std::string_view::npos;
    if (slash == std::string_view::npos) {
      rows_.push_back({TKind::File, i, {}});
      continue;
    }
    // Files come in byte order of their names, so a folder's are together.
    const std::string folder(rest.substr(0, slash + 1));
    if (folders.empty() || folders.back().Folder != folder)
      folders.push_back({TKind::Folder, 0, folder});
    ++folders.back().Index;
  }
  rows_.insert(rows_.begin(), folders.begin(), folders.end());
}

void TStackRows::SetFolderView(bool on) {
  folderView_ = on;
  // Cleared when turning the view off too, since Shown would go on limiting the flat list to the
  // folder last opened.
  folder_.clear();
  Build();
}

void TStackRows::OpenFolder(int row) {
  if (!IsFolder(row)) return;
  folder_ += rows_[static_cast<std::size_t>(row)].Folder;
  Build();
}

void TStackRows::FolderUp() {
  if (folder_.empty()) return;
  // The final '/' goes first, so that rfind meets the one before it: "a/b/" becomes "a/b", then
  // "a/". "maps/" becomes "maps", which has no slash left, and is erased whole.
  folder_.pop_back();
  folder_.erase(folder_.rfind('/') == std::string::npos ? 0 : folder_.rfind('/') + 1);
  Build();
}

bool TStackRows::IsFolder(int row) const {
  return row >= 0 && row < Count() && rows_[static_cast<std::size_t>(row)].Kind == TKind::Folder;
}

std::string TStackRows::Text(int row) const {
  if (row < 0 || row >= Count()) return {};
  const TRow& r = rows_[static_cast<std::size_t>(row)];
  if (r.Kind == TKind::Missing) {
    const TMissingFile& file = game_.References().Missing[r.Index];
    return Column(file.Name, NameWidth) + "missing: " + Referrers(file);
  }
  if (r.Kind == TKind::Folder) return Column(r.Folder, NameWidth) + FilesText(r.Index);
  const TStackFile& file = game_.Stack().Files()[r.Index];
  std::string text = Column(file.Name.substr(folder_.size()), NameWidth) +
                     game_.Stack().CopyText(file.Copies.front());
  // The first copy is the one that wins, so three copies show as "+2".
  if (file.Copies.size() > 1) text += "  +" + std::to_string(file.Copies.size() - 1);
  return text;
}

std::string TStackRows::Status(int row) const {
  if (row < 0 || row >= Count()) return {};
  const TRow& r = rows_[static_cast<std::size_t>(row)];
  if (r.Kind == TKind::Missing)
    return "asked for by " + Referrers(game_.References().Missing[r.Index]);
  if (r.Kind == TKind::Folder) return folder_ + r.Folder + ": " + FilesText(r.Index);
  const TStackFile& file = game_.Stack().Files()[r.Index];
  if (file.Copies.size() == 1) return "shadows no copy";
  std::string text = "shadows ";
  for (std::size_t i = 1; i < file.Copies.size(); ++i)
    text += (i > 1 ? ", " : "") + game_.Stack().CopyText(file.Copies[i]);
  return text;
}

bool TStackRows::IsMissing(int row) const {
  return row >= 0 && row < Count() && rows_[static_cast<std::size_t>(row)].Kind == TKind::Missing;
}

// Null also for a folder row and for a row out of range, which lets the mark methods use it as
// their check before they index rows_.
const TStackFile* TStackRows::File(int row) const {
  if (row < 0 || row >= Count() || rows_[static_cast<std::size_t>(row)].Kind != TKind::File)
    return nullptr;
  return &game_.Stack().Files()[rows_[static_cast<std::size_t>(row)].Index];
}

void TStackRows::ToggleMark(int row) {
  if (File(row) == nullptr) return;
  const std::size_t file = rows_[static_cast<std::size_t>(row)].Index;
  // erase returns how many it removed, so 0 means that the file was unmarked and is to be marked
  // now.
  if (!marks_.erase(file)) marks_.insert(file);
}

bool TStackRows::IsMarked(int row) const {
  return File(row) != nullptr && marks_.contains(rows_[static_cast<std::size_t>(row)].Index);
}

std::vector<std::size_t> TStackRows::FilesToUnpack() const {
  // Marks come before the filter and the open folder: a marked file is included even when no row
  // shows it. The set hands the places over in ascending order.
  if (!marks_.empty()) return {marks_.begin(), marks_.end()};
  std::vector<std::size_t> files;
  // Needed before the loop, because Shown treats the missing filter like the shadowed one and
  // would return files here.
  if (filter_ == TStackFilter::Missing) return files;
  const auto& all = game_.Stack().Files();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (Shown(all[i])) files.push_back(i);
  return files;
}
