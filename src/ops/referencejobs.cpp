/*
 * Runs the reference check on a stack of packs and turns the result into an exit status. Both
 * entry points open a TGameStack their own way, stop with 1 if there is none, and hand over to
 * Report, which keeps the report on out and the error lines on err.
 */
#include "ops/referencejobs.h"

#include "game/referencecheck.h"
#include "ops/messages.h"
#include "ops/referencereport.h"

namespace {

int Report(const TGameStack& stack, TListFormat format, bool complete, std::ostream& out,
           std::ostream& err) {
  const TReferenceCheck check = CheckReferences(stack);
  for (const TUnreadFile& file : check.Unread) err << UnreadFileLine(file) << '\n';
  out << ReferenceCheckIn(format, check);
  // Flushed before good() is asked, so that a write which fails only when the buffer empties still
  // gives status 1.
  out.flush();
  const bool clean = complete && check.Missing.empty() && check.Unread.empty();
  return out.good() && clean ? 0 : 1;
}

void ErrorLine(std::ostream& err, const std::string& text) {
  err << EscapeForTerminal("Error : " + text) << '\n';
}

}  // namespace

int CheckStackReferences(const std::string& baseDir, const std::string& mod,
                         const TGameProfile& profile, TListFormat format, std::ostream& out,
                         std::ostream& err) {
  std::vector<TStackProblem> problems;
  std::string error;
  const std::unique_ptr<TGameStack> stack =
      TGameStack::Open(baseDir, mod, profile, problems, error);
  if (!stack) {
    ErrorLine(err, error);
    return 1;
  }
  // A pack the engine leaves out provides nothing; what it would have is
  // named missing, and the run fails.
  for (const TStackProblem& problem : problems)
    ErrorLine(err, problem.Path + " is left out: " + problem.Reason);
  return Report(*stack, format, problems.empty(), out, err);
}

int CheckPackReferences(const std::vector<std::string>& packs, const TGameProfile& profile,
                        TListFormat format, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::unique_ptr<TGameStack> stack = TGameStack::OfPacks(packs, profile, error);
  if (!stack) {
    ErrorLine(err, error);
    return 1;
  }
  // Complete is true here because OfPacks hands back no list of packs left out; its failure is the
  // null stack above.
  return Report(*stack, format, true, out, err);
}
