/*
 * Opens a game folder in two steps and puts its findings into report lines. Building the stack can
 * fail and then ends the opening; checking the references needs the finished stack and only adds
 * warnings. The summary comes last because it counts the results of both.
 */
#include "ops/gamefolder.h"

#include <algorithm>

#include "ops/messages.h"

namespace {

// An empty mod adds nothing: a profile named P gives "P", and with mod m "P, mod m".
std::string ProfileAndMod(const TGameProfile& profile, const std::string& mod) {
  return std::string(profile.Name) + (mod.empty() ? "" : ", mod " + mod);
}

}  // namespace

std::unique_ptr<TGameFolder> TGameFolder::Open(const std::string& baseDir, const std::string& mod,
                                               const TGameProfile& profile, TReporter& reporter) {
  reporter.Report(TReportKind::Progress,
                  FormatText(txOpeningGame, {baseDir, ProfileAndMod(profile, mod)}));
  std::vector<TStackProblem> problems;
  std::string error;
  std::unique_ptr<TGameStack> stack = TGameStack::Open(baseDir, mod, profile, problems, error);
  // Only a null stack ends the opening, and then error is the one line given: what problems holds
  // is reported only for a stack that was built.
  if (!stack) {
    reporter.Report(TReportKind::Failure, FormatText(txGameNotOpened, {error}));
    return nullptr;
  }
  for (const TStackProblem& problem : problems)
    reporter.Report(TReportKind::Warning,
                    FormatText(txSourceLeftOut, {problem.Path, problem.Reason}));
  // Plain new, since make_unique cannot reach the private constructor. stack is moved from here,
  // so the steps below go through game->stack_.
  std::unique_ptr<TGameFolder> game(new TGameFolder(baseDir, mod, std::move(stack)));
  game->references_ = CheckReferences(*game->stack_);
  for (const TUnreadFile& file : game->references_.Unread)
    reporter.Report(TReportKind::Warning,
                    FormatText(txReferrerUnread, {file.File, file.Source, file.Reason}));
  reporter.Report(TReportKind::Progress,
                  FormatText(txGameSummary, {static_cast<int>(game->stack_->Files().size()),
                                             static_cast<int>(game->stack_->Sources().size()),
                                             static_cast<int>(game->ShadowingFiles()),
                                             static_cast<int>(game->references_.Missing.size())}));
  return game;
}

std::string TGameFolder::Title() const {
  return baseDir_ + " (" + ProfileAndMod(Profile(), mod_) + ")";
}

std::size_t TGameFolder::ShadowingFiles() const {
  const auto& files = stack_->Files();
  // Counts files, not copies: one with three copies adds 1.
  return static_cast<std::size_t>(std::count_if(
      files.begin(), files.end(), [](const TStackFile& file) { return file.Copies.size() > 1; }));
}
