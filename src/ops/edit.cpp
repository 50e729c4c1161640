#include "ops/edit.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ops/messages.h"
#include "ops/outcome.h"
#include "pak/membername.h"
#include "pak/memberpattern.h"
#include "pak/pakerror.h"
#include "runtime/termination.h"

namespace {

std::string Count(std::int64_t n) { return std::to_string(n); }

// Compaction in the progress window: members in its text, bytes in its bar.
class TCompactDisplay : public TPakCompactProgress {
 public:
  explicit TCompactDisplay(TReporter& reporter) : reporter_(reporter) {}
  void Start(int members, std::int64_t bytes) override {
    members_ = members;
    Show(0);
    reporter_.ProgressTotal(bytes);
  }
  void Moved(int members, std::int64_t bytes) override {
    placed_ = members;
    if (members != shown_) Show(members);
    reporter_.ProgressValue(bytes);
  }
  bool ShouldStop() override {
    stopped_ = WorkShouldStop();
    return stopped_;
  }
  // Stopped before every member was in place: how many were.
  bool Stopped() const { return stopped_ && placed_ < members_; }
  int Placed() const { return placed_; }
  int Members() const { return members_; }

 private:
  void Show(int members) {
    shown_ = members;
    reporter_.ProgressText(FormatText(txCompactingMembers, {Count(members), Count(members_)}));
  }

  TReporter& reporter_;
  int members_ = 0;
  int shown_ = -1;
  int placed_ = 0;
  bool stopped_ = false;
};

// An edit of the directory works on the archive alone: whatever its outcome
// blames is the archive's file.
TSubjects ArchiveSubjects(const TArchive& archive) {
  const std::string_view file = archive.FileName();
  return {file, file, file, file};
}

// An archive that may only be read keeps its directory: changed in memory, it
// could never be written back, and its window never closed.
bool RefusedAsReadOnly(const TArchive& archive, TReporter& reporter) {
  if (!archive.ReadOnly()) return false;
  ReportOutcome(reporter, archive.Outcome(pakWriteError), ArchiveSubjects(archive));
  return true;
}

}  // namespace

void DeleteMembers(TArchive& archive, TReporter& reporter, const std::string& pattern) {
  if (RefusedAsReadOnly(archive, reporter)) return;
  const TMemberPattern selected(pattern);
  auto matches = [&selected](const TPakEntry& entry) {
    return selected.Matches(StoredNamePath(entry.Name));
  };
  std::vector<std::string> names;
  std::int64_t bytes = 0;
  archive.Index().ForEach([&](const TPakEntry& entry) {
    if (!matches(entry)) return;
    names.push_back(StoredNamePath(entry.Name));
    bytes += std::max(entry.Length, 0);
  });
  if (names.empty()) {
    ReportOutcome(reporter, TFault::NoMatch, {.Name = pattern});
    return;
  }
  if (ReportOutcome(reporter, archive.Outcome(archive.File().DeleteIf(matches).Error),
                    ArchiveSubjects(archive)))
    return;
  for (const std::string& name : names)
    reporter.Report(TReportKind::Progress, FormatText(txDeletingMember, {name}));
  reporter.Report(TReportKind::Progress,
                  FormatText(txDeletedTotal,
                             {Counted(static_cast<std::int64_t>(names.size()), "member", "members"),
                              Counted(bytes, "byte", "bytes")}));
  archive.DirectoryChanged();
}

void RenameMembers(TArchive& archive, TReporter& reporter, const std::string& typedFrom,
                   const std::string& to) {
  if (RefusedAsReadOnly(archive, reporter)) return;
  // A typed '\\' is a '/', as in every name typed.
  std::string from = typedFrom;
  std::replace(from.begin(), from.end(), '\\', '/');
  const bool folder = !from.empty() && from.back() == '/';
  std::string target = to;
  if (folder && !target.empty() && target.back() != '/') target += '/';
  std::vector<std::pair<std::string, std::string>> lines;
  std::vector<std::pair<TPakName, TPakName>> renames;
  std::unordered_set<std::string> shown;
  for (int i = 0; i < archive.Index().Count(); ++i) {
    const TPakEntry& entry = archive.Index().At(i);
    const std::string name = StoredNamePath(entry.Name);
    if (folder ? !name.starts_with(from) : name != from) continue;
    // Entries a foreign archive holds under one name go together; two that
    // only show as one ("a\\b" and "a/b") cannot both take the new name.
    if (!renames.empty() && renames.back().first == entry.Name) continue;
    if (!shown.insert(name).second) {
      ReportOutcome(reporter, TFault::TwoAnswer, {.Name = name});
      return;
    }
    // Stored, a '\\' is a '/': the rules see the name as it will be stored.
    std::string renamed = folder ? target + name.substr(from.size()) : target;
    std::replace(renamed.begin(), renamed.end(), '\\', '/');
    if (ReportOutcome(reporter, CheckMemberName(renamed), {.Name = renamed})) return;
    lines.push_back({name, renamed});
    renames.push_back({entry.Name, DosToPakName(renamed)});
  }
  if (renames.empty()) {
    ReportOutcome(reporter, TFault::NoMatch, {.Name = from});
    return;
  }
  const TPakError outcome = archive.File().Rename(renames);
  if (outcome == pakNameTaken) {
    // The name that another member keeps.
    for (const auto& [old, renamed] : lines) {
      const TPakName field = DosToPakName(renamed);
      const bool renamedAway =
          std::any_of(renames.begin(), renames.end(),
                      [&field](const auto& pair) { return pair.first == field; });
      if (archive.Index().Find(field) && !renamedAway) {
        ReportOutcome(reporter, pakNameTaken, {.Name = renamed});
        return;
      }
    }
  }
  if (ReportOutcome(reporter, archive.Outcome(outcome), ArchiveSubjects(archive))) return;
  for (const auto& [old, renamed] : lines) {
    reporter.Report(TReportKind::Progress, FormatText(txRenamingMember, {old, renamed}));
    if (FillsNameField(renamed))
      reporter.Report(TReportKind::Warning, FormatText(txNameFillsField, {renamed}));
  }
  reporter.Report(TReportKind::Progress,
                  FormatText(txRenamedTotal, {Counted(static_cast<std::int64_t>(lines.size()),
                                                      "member", "members")}));
  archive.DirectoryChanged();
}

void CompactArchive(TArchive& archive, TReporter& reporter) {
  reporter.BeginProgress(TextEntry(txCompactingTitle));
  TCompactDisplay display(reporter);
  const TPakResult<std::int64_t> given = archive.File().Compact(&display);
  reporter.EndProgress();
  // Members may have moved even when a later round failed.
  archive.DirectoryChanged();
  if (ReportOutcome(reporter, given.Error, ArchiveSubjects(archive))) return;
  if (display.Stopped())
    reporter.Report(TReportKind::Progress,
                    FormatText(txStoppedCompact, {display.Placed(), display.Members()}));
  reporter.Report(TReportKind::Progress,
                  FormatText(txCompacted, {archive.FileName(), Count(given.Value)}));
}

void EditAsOneStep(TArchive& archive, TReporter& reporter, std::string label,
                   const std::function<void()>& edit) {
  TPakFile& file = archive.File();
  if (ReportOutcome(reporter, file.BeginStep(std::move(label)), ArchiveSubjects(archive))) return;
  edit();
  file.EndStep();
}

namespace {

void TakeStep(TArchive& archive, TReporter& reporter, bool back) {
  TPakFile& file = archive.File();
  const std::string* label = back ? file.UndoLabel() : file.RedoLabel();
  if (label == nullptr) {
    ReportOutcome(reporter, back ? TFault::NothingToUndo : TFault::NothingToRedo,
                  ArchiveSubjects(archive));
    return;
  }
  const std::string command = *label;
  if (ReportOutcome(reporter, back ? file.Undo() : file.Redo(), ArchiveSubjects(archive))) return;
  reporter.Report(TReportKind::Progress, FormatText(back ? txUndoing : txRedoing, {command}));
  // A write-back that fails keeps the directory taken in memory, as it keeps
  // an addition: a later one tries again.
  archive.WriteBack(reporter);
  archive.DirectoryChanged();
}

}  // namespace

void UndoEdit(TArchive& archive, TReporter& reporter) { TakeStep(archive, reporter, true); }

void RedoEdit(TArchive& archive, TReporter& reporter) { TakeStep(archive, reporter, false); }
