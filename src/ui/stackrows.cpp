#include "ui/stackrows.h"

#include <algorithm>

#include "runtime/displaytext.h"

namespace {

// text followed by blanks up to width cells, and at least one.
std::string Column(std::string_view text, int width) {
  const int cells = TextWidth(text);
  return std::string(text) + std::string(static_cast<std::size_t>(std::max(1, width - cells)), ' ');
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

void TStackRows::Build() {
  rows_.clear();
  if (filter_ == TStackFilter::Missing) {
    for (std::size_t i = 0; i < game_.References().Missing.size(); ++i) rows_.push_back({true, i});
    return;
  }
  const auto& files = game_.Stack().Files();
  for (std::size_t i = 0; i < files.size(); ++i)
    if (filter_ == TStackFilter::All || files[i].Copies.size() > 1) rows_.push_back({false, i});
}

std::string TStackRows::Text(int row) const {
  if (row < 0 || row >= Count()) return {};
  const TRow& r = rows_[static_cast<std::size_t>(row)];
  if (r.Missing) {
    const TMissingFile& file = game_.References().Missing[r.Index];
    return Column(file.Name, NameWidth) + "missing: " + Referrers(file);
  }
  const TStackFile& file = game_.Stack().Files()[r.Index];
  std::string text = Column(file.Name, NameWidth) + game_.Stack().CopyText(file.Copies.front());
  if (file.Copies.size() > 1) text += "  +" + std::to_string(file.Copies.size() - 1);
  return text;
}

std::string TStackRows::Status(int row) const {
  if (row < 0 || row >= Count()) return {};
  const TRow& r = rows_[static_cast<std::size_t>(row)];
  if (r.Missing) return "asked for by " + Referrers(game_.References().Missing[r.Index]);
  const TStackFile& file = game_.Stack().Files()[r.Index];
  if (file.Copies.size() == 1) return "shadows no copy";
  std::string text = "shadows ";
  for (std::size_t i = 1; i < file.Copies.size(); ++i)
    text += (i > 1 ? ", " : "") + game_.Stack().CopyText(file.Copies[i]);
  return text;
}

bool TStackRows::IsMissing(int row) const {
  return row >= 0 && row < Count() && rows_[static_cast<std::size_t>(row)].Missing;
}

const TStackFile* TStackRows::File(int row) const {
  if (row < 0 || row >= Count() || IsMissing(row)) return nullptr;
  return &game_.Stack().Files()[rows_[static_cast<std::size_t>(row)].Index];
}

int TStackRows::RowOf(const std::string& name) const {
  for (int row = 0; row < Count(); ++row)
    if (const TStackFile* file = File(row); file != nullptr && file->Name == name) return row;
  return -1;
}

void TStackRows::ToggleMark(int row) {
  if (File(row) == nullptr) return;
  const std::size_t file = rows_[static_cast<std::size_t>(row)].Index;
  if (!marks_.erase(file)) marks_.insert(file);
}

bool TStackRows::IsMarked(int row) const {
  return File(row) != nullptr && marks_.contains(rows_[static_cast<std::size_t>(row)].Index);
}

std::vector<std::size_t> TStackRows::FilesToUnpack() const {
  if (!marks_.empty()) return {marks_.begin(), marks_.end()};
  std::vector<std::size_t> files;
  for (const TRow& row : rows_)
    if (!row.Missing) files.push_back(row.Index);
  return files;
}
