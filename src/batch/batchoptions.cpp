#include "batch/batchoptions.h"

#include "command/verbs.h"

namespace {

// The width the usage text keeps to.
constexpr std::size_t usageWidth = 72;

}  // namespace

const std::string_view BatchVersionText = "pakrun 1.0.0\n";
std::string BatchUsageText() {
  return std::string(
    "Usage: pakrun SCRIPT.CMD... | -c COMMAND...   (in any order, run as given)\n"
    "       pakrun --list ARCHIVE\n"
    "       pakrun --help | --version\n"
    "\n"
    "Runs pakdesk's commands and scripts without a screen.\n"
    "  SCRIPT.CMD      run the command script, as RUNSCRIPT does\n"
    "  -c COMMAND      run one command, such as -c 'ADD maps/e1m1.bsp'\n"
    "  --list ARCHIVE  print the archive's directory: name, start position, size\n"
    "  --              what follows is a script name, even if it begins with -\n"
    "  --help          print this text and exit\n"
    "  --version       print the version and exit\n"
    "\n") + VerbUsageText(usageWidth) +
    "A modder's three jobs:\n"
    "  pakrun -c 'OPEN mymod.pak' -c 'ADD mymod .'     pack a mod folder at the root\n"
    "  pakrun -c 'OPEN pak0.pak' -c 'UNPACK ** pak0/'  unpack a pak keeping folders\n"
    "  pakrun -c 'OPEN mymod.pak' -c 'ADD e1m1.bsp maps/e1m1.bsp'   replace a file\n"
    "Console lines go to standard output, error texts to standard error.\n"
    "Exit status: 0 when no line reported an error, 1 when one did or when\n"
    "standard output could not be written, 2 for a usage error. Archives are\n"
    "written back on every exit, also on SIGINT, SIGHUP and SIGTERM.\n"
    "See pakrun(1).\n";
}

namespace {

TBatchOptions Problem(std::string text) {
  TBatchOptions options;
  options.Problem = std::move(text);
  return options;
}

}  // namespace

TBatchOptions ParseBatchOptions(const std::vector<std::string>& args) {
  TBatchOptions options;
  options.Mode = TBatchOptions::TMode::Run;
  bool onlyScripts = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool option = !onlyScripts && arg.size() > 1 && arg[0] == '-';
    if (option && arg == "--help") {
      options.Mode = TBatchOptions::TMode::Help;
      return options;
    }
    if (option && arg == "--version") {
      options.Mode = TBatchOptions::TMode::Version;
      return options;
    }
    if (option && arg == "--") {
      onlyScripts = true;
    } else if (option && arg == "--list") {
      if (args.size() != 2 || i != 0) return Problem("--list takes one archive and nothing else");
      options.Mode = TBatchOptions::TMode::List;
      options.Archive = args[1];
      return options;
    } else if (option && arg == "-c") {
      if (++i == args.size()) return Problem("-c needs a command");
      options.Commands.push_back(args[i]);
    } else if (option) {
      return Problem("unknown option " + arg);
    } else if (arg.empty() || arg.find(' ') != std::string::npos) {
      // A command's arguments end at a blank, so RUNSCRIPT could not name it.
      return Problem("a script name must be neither empty nor hold a blank: '" + arg + "'");
    } else {
      options.Commands.push_back("RUNSCRIPT " + arg);
    }
  }
  if (options.Commands.empty()) return Problem("nothing to run: give a script, -c COMMAND or --list");
  return options;
}
