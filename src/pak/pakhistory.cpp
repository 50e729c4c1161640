// The undo history of an archive's directory. Each step keeps the whole
// directory on its other side, so that Undo and Redo are an exchange of two
// directories and never a replay. What the directory coming out names and the
// one going in does not is held, so that no later addition writes over bytes
// an Undo or Redo would bring back.
#include <algorithm>
#include <new>

#include "pak/pakfile.h"

namespace {

std::vector<TPakExtent> MemberExtents(const std::vector<TPakEntry>& entries) {
  std::vector<TPakExtent> extents;
  extents.reserve(entries.size());
  for (const TPakEntry& entry : entries)
    if (entry.Length > 0) extents.push_back({entry.Position, entry.Length});
  std::sort(extents.begin(), extents.end(), [](const TPakExtent& a, const TPakExtent& b) {
    return a.Position != b.Position ? a.Position < b.Position : a.Length < b.Length;
  });
  return extents;
}

}  // namespace

TPakError TPakFile::BeginStep(std::string label) {
  if (open_) {
    ++joined_;
    return pakOk;
  }
  TPakError outcome = pakOk;
  try {
    // Room for the step among those to undo now, so that EndStep cannot fail.
    undo_.reserve(undo_.size() + 1);
    open_.emplace(TStep{std::move(label), index_.Entries()});
  } catch (const std::bad_alloc&) {
    open_.reset();
    outcome = pakNoMemory;
  }
  editsAtOpen_ = edits_;
  return outcome;
}

void TPakFile::EndStep() {
  if (!open_) return;
  if (joined_ > 0) {
    --joined_;
    return;
  }
  if (edits_ != editsAtOpen_) {
    undo_.push_back(std::move(*open_));
    // Bytes only the dropped steps named stay held until the history ends.
    redo_.clear();
  }
  open_.reset();
  if (!HistoryLives()) ClearHistory();
}

TPakError TPakFile::Undo() {
  joined_ = 0;
  EndStep();
  if (undo_.empty()) return pakNotFound;
  try {
    redo_.reserve(redo_.size() + 1);
  } catch (const std::bad_alloc&) {
    return pakNoMemory;
  }
  if (const TPakError exchanged = Exchange(undo_.back()); exchanged != pakOk) return exchanged;
  redo_.push_back(std::move(undo_.back()));
  undo_.pop_back();
  return pakOk;
}

TPakError TPakFile::Redo() {
  joined_ = 0;
  EndStep();
  if (redo_.empty()) return pakNotFound;
  try {
    undo_.reserve(undo_.size() + 1);
  } catch (const std::bad_alloc&) {
    return pakNoMemory;
  }
  if (const TPakError exchanged = Exchange(redo_.back()); exchanged != pakOk) return exchanged;
  undo_.push_back(std::move(redo_.back()));
  redo_.pop_back();
  return pakOk;
}

TPakError TPakFile::Exchange(TStep& step) {
  try {
    const std::vector<TPakExtent> leaving = MemberExtents(index_.Entries());
    const std::vector<TPakExtent> coming = MemberExtents(step.Directory);
    std::vector<TPakExtent> onlyLeaving;
    std::set_difference(
        leaving.begin(), leaving.end(), coming.begin(), coming.end(),
        std::back_inserter(onlyLeaving), [](const TPakExtent& a, const TPakExtent& b) {
          return a.Position != b.Position ? a.Position < b.Position : a.Length < b.Length;
        });
    held_.insert(held_.end(), onlyLeaving.begin(), onlyLeaving.end());
  } catch (const std::bad_alloc&) {
    return pakNoMemory;
  }
  index_.SwapEntries(step.Directory);
  memberBytes_ = 0;
  for (const TPakEntry& entry : index_.Entries()) memberBytes_ += std::max(entry.Length, 0);
  // DirOffset stays as it is: where the directory goes is decided at
  // write-back (DirectoryPlace), among the bytes nothing refers to.
  header_.DirLength = index_.Count() * static_cast<std::int32_t>(pakEntrySize);
  space_.reset();
  Edited();
  return pakOk;
}

const std::string* TPakFile::UndoLabel() const {
  return undo_.empty() ? nullptr : &undo_.back().Label;
}

const std::string* TPakFile::RedoLabel() const {
  return redo_.empty() ? nullptr : &redo_.back().Label;
}

void TPakFile::ClearHistory() {
  undo_.clear();
  redo_.clear();
  open_.reset();
  joined_ = 0;
  held_.clear();
  held_.shrink_to_fit();
  heldBytes_.reset();
  space_.reset();
}

std::int64_t TPakFile::HeldBytes() const {
  if (held_.empty()) return 0;
  if (!heldBytes_) {
    try {
      heldBytes_ = BytesOutside(held_, MemberExtents(index_.Entries()));
    } catch (const std::bad_alloc&) {
      return 0;
    }
  }
  return *heldBytes_;
}
