// pakrun: pakdesk's commands and scripts without a screen. See batchoptions.h
// for the command line and batchrun.h for what a run does.
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "batch/batchoptions.h"
#include "batch/batchrun.h"
#include "batch/batchsignals.h"
#include "game/gameprofile.h"
#include "ops/archivejobs.h"
#include "ops/messages.h"
#include "ops/referencejobs.h"
#include "ops/stackjobs.h"
#include "pak/pakerror.h"
#include "runtime/timezone.h"

namespace {

constexpr int usageStatus = 2;

// A run's status, once standard output has taken what it was given: output
// that could not be written (a full disk, a closed pipe) fails the run, and
// says so on standard error, since nothing on standard output can.
int Finished(int status) {
  std::cout.flush();
  if (std::cout.good()) return status;
  std::cerr << "pakrun: standard output could not be written\n";
  return status == 0 ? 1 : status;
}

int RunMode(const TBatchOptions& options) {
  switch (options.Mode) {
    case TBatchOptions::TMode::Help: std::cout << BatchUsageText(); return 0;
    case TBatchOptions::TMode::Version: std::cout << BatchVersionText; return 0;
    case TBatchOptions::TMode::UsageError:
      std::cerr << "pakrun: " << EscapeForTerminal(options.Problem) << "\nTry 'pakrun --help'.\n";
      return usageStatus;
    case TBatchOptions::TMode::List:
      if (!options.Member.empty())
        return ListParts(options.Archives[0], options.Member, options.Format, std::cout, std::cerr);
      return ListArchives(options.Archives, options.Format, std::cout, std::cerr);
    case TBatchOptions::TMode::Verify:
      return VerifyArchives(options.Archives, *options.Profile, options.Strict, std::cout,
                            std::cerr);
    case TBatchOptions::TMode::Diff:
      return DiffArchives(options.Archives[0], options.Archives[1], std::cout, std::cerr);
    case TBatchOptions::TMode::Which:
      if (!options.StackDir.empty())
        return WhichInStack(options.Name, {options.StackDir, options.Game, options.Profile},
                            std::cout, std::cerr);
      return WhichArchive(options.Name, options.Archives, *options.Profile, std::cout, std::cerr);
    case TBatchOptions::TMode::Stack:
      return ListStack({options.StackDir, options.Game, options.Profile}, options.Format, std::cout,
                       std::cerr);
    case TBatchOptions::TMode::Deps: {
      const TGameProfile& profile = GameProfileFor(*options.Profile);
      return options.StackDir.empty()
                 ? CheckPackReferences(options.Archives, profile, options.Format, std::cout,
                                       std::cerr)
                 : CheckStackReferences(options.StackDir, options.Game, profile, options.Format,
                                        std::cout, std::cerr);
    }
    case TBatchOptions::TMode::Png:
      return WriteMemberPngFile(
          options.Archives[0],
          options.Member.empty() ? options.Name : options.Name + "/" + options.Member,
          options.Output, std::cout, std::cerr);
    case TBatchOptions::TMode::Run: break;
  }
  // Nothing runs when a script named is no script: an archive's bytes could
  // read as commands.
  if (const std::string refused = RefusedScript(options.Scripts); !refused.empty()) {
    std::cerr << "pakrun: " << EscapeForTerminal(refused) << '\n';
    return usageStatus;
  }
  TBatchSignals signals;
  const int status = RunBatch(options.Commands, options.ExistingOnly, std::cout, std::cerr);
  if (TBatchSignals::Caught() != 0) {
    const int sig = TBatchSignals::Caught();
    std::cerr << "pakrun: stopped by signal " << sig << " (" << strsignal(sig)
              << "); every open archive was written back\n";
    return signals.EndByCaughtSignal();
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  NameLocalTimeZone();
  try {
    const TBatchOptions options =
        ParseBatchOptions(std::vector<std::string>(argv + 1, argv + argc));
    return Finished(RunMode(options));
  } catch (const std::bad_alloc&) {
    // Whatever ran out of memory where no job said so itself: a line and a
    // failed run, never an abort.
    std::cout.flush();
    std::cerr << "pakrun: " << PakErrorText(pakNoMemory) << '\n';
    return 1;
  }
}
