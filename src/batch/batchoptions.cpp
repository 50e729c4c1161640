/*
 * Turns the batch runner's arguments into one TBatchOptions and builds its help text. Scripts and
 * -c commands gather in a single list in the order given, whereas a reading job, which must be the
 * first argument, hands the line to a second parser that knows which options and how many operands
 * go with it. The first mistake ends the parsing and comes back as a result of its own, with the
 * message in Problem. Names are judged by their form alone, since no archive or script is opened
 * here.
 */
#include "batch/batchoptions.h"

#include <algorithm>
#include <iterator>

#include "command/verbs.h"

namespace {

// The width the usage text keeps to.
constexpr std::size_t usageWidth = 72;

}  // namespace

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be private to this source file.
const std::string_view BatchVersionText = "pakrun 1.0.0\n";
// The verb list is inserted between two fixed blocks and is the only part given usageWidth; the
// line breaks of the blocks are set by hand. An option added to the parsers has to be added to the
// text here as well.
std::string BatchUsageText() {
  return std::string(
             "Usage: pakrun [--existing] SCRIPT.CMD... | -c COMMAND...  (any order, run as given)\n"
             "       pakrun --list [--format text|tsv|json] ARCHIVE... | X.WAD...\n"
             "       pakrun --list [--format text|tsv|json] --member MEMBER PAK\n"
             "       pakrun --verify [--profile quake|quake2|darkplaces] [--strict] ARCHIVE...\n"
             "       pakrun --diff A.PAK B.PAK\n"
             "       pakrun --which [--profile PROFILE] NAME PAK...\n"
             "       pakrun --stack BASEDIR [--game MOD] [--profile PROFILE] [--format FORMAT]\n"
             "       pakrun --which NAME --stack BASEDIR [--game MOD] [--profile PROFILE]\n"
             "       pakrun --deps [--profile PROFILE] [--format F] PAK... |\n"
             "                     --stack BASEDIR [--game MOD]\n"
             "       pakrun --png PAK MEMBER OUT.PNG [--member PART]\n"
             "       pakrun --help | --version\n"
             "\n"
             "Runs pakdesk's commands and scripts without a screen; lists, verifies and\n"
             "compares archives for pipelines.\n"
             "  SCRIPT.CMD      run the command script, as RUNSCRIPT does (a PAK archive or a\n"
             "                  file holding a NUL byte is refused, exit 2, and nothing runs)\n"
             "  -c COMMAND      run one command, such as -c 'ADD maps/e1m1.bsp'\n"
             "  --existing      OPEN refuses an archive that does not exist instead of creating "
             "it\n"
             "  --              what follows is a script name (or archive), even if it begins with "
             "-\n"
             "  --list          print each archive's directory: name, start position, size, and a\n"
             "                  totals line; --format tsv or json add each member's SHA-256;\n"
             "                  a wad's lumps, or with --member those of a wad, the\n"
             "                  textures of a map, the skins of a model, the frames of\n"
             "                  a sprite inside the pak\n"
             "  --verify        check each archive against an engine's reader (--profile, default\n"
             "                  quake); exit 1 for an error line, with --strict also for a "
             "warning\n"
             "  --diff          the members only in A, only in B, and in both with other bytes;\n"
             "                  exit 1 when they differ, 2 when one cannot be read\n"
             "  --which         which pak of a search list (in load order, later ones override)\n"
             "                  provides NAME, and which copies it shadows\n"
             "  --stack         every file the engine of --profile finds in the game folder\n"
             "                  BASEDIR (id1 or baseq2, then --game MOD): the pack or loose\n"
             "                  file that provides it and the copies it shadows; with --which,\n"
             "                  only NAME; --format tsv or json add sizes and SHA-256\n"
             "  --deps          the files that maps, models and progs.dat refer to and nothing\n"
             "                  in the paks (or the game folder's stack) provides, each with\n"
             "                  its referrers; exit 1 when one is missing\n"
             "  --png           write the picture MEMBER shows (with --member, the part of a\n"
             "                  wad, map, model or sprite) as a PNG with its exact colours\n"
             "  --help          print this text and exit\n"
             "  --version       print the version and exit\n"
             "\n") +
         VerbUsageText(usageWidth) +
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

// A new TBatchOptions starts out as UsageError, so only the text needs setting. Whatever had been
// parsed so far is left behind, and a caller cannot run half a command line.
TBatchOptions Problem(std::string text) {
  TBatchOptions options;
  options.Problem = std::move(text);
  return options;
}

// The jobs that only read archives, by their option.
struct TJob {
  std::string_view Option;
  TBatchOptions::TMode Mode;
};
// A job added here also needs its options admitted in ParseJob, and a case of its own in the
// switch there unless "one or more archives" is the right rule for it.
constexpr TJob jobs[] = {
    {"--list", TBatchOptions::TMode::List},   {"--verify", TBatchOptions::TMode::Verify},
    {"--diff", TBatchOptions::TMode::Diff},   {"--which", TBatchOptions::TMode::Which},
    {"--stack", TBatchOptions::TMode::Stack}, {"--deps", TBatchOptions::TMode::Deps},
    {"--png", TBatchOptions::TMode::Png}};

// The rest of a reading job's command line: its options, then archives (and
// for --which the name first); "--" ends the options.
TBatchOptions ParseJob(TBatchOptions options, std::string_view job,
                       const std::vector<std::string>& args, std::size_t from) {
  // The job is settled before this parser starts, and no option below changes it.
  const auto mode = options.Mode;
  bool operands = false;
  for (std::size_t i = from; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An empty argument or a lone "-" counts as an operand, and so does everything after "--": in
    // "--verify -- -x.pak" the archive is "-x.pak".
    if (operands || arg.size() < 2 || arg[0] != '-') {
      // Only the first operand can become the name. With --which "" a.pak the empty text goes to
      // Archives, which keeps a.pak from being taken as the name, and the check after the loop
      // then refuses the line for its empty Name.
      if (mode == TBatchOptions::TMode::Which && options.Name.empty() && options.Archives.empty() &&
          !arg.empty()) {
        options.Name = arg;
      } else if (mode == TBatchOptions::TMode::Png && !options.Archives.empty()) {
        (options.Name.empty()     ? options.Name
         : options.Output.empty() ? options.Output
                                  : options.Archives.emplace_back()) = arg;
      } else {
        // For --png the first operand lands here as the pak. The branch above puts the next into
        // Name and the one after into Output; a fourth becomes a second archive, which the count
        // check refuses.
        options.Archives.push_back(arg);
      }
      continue;
    }
    const bool valued = arg == "--format" || arg == "--profile" || arg == "--stack" ||
                        arg == "--game" || arg == "--member";
    // This makes each ++i below stay within args. It comes before the test of whether the option
    // suits the job, so "--list --game" complains of the missing value. The value is taken
    // whatever it looks like: "--member --strict" asks for a member named "--strict".
    if (valued && i + 1 == args.size()) return Problem(arg + " needs a value");
    if (arg == "--") {
      operands = true;
    } else if (arg == "--stack" && options.StackDir.empty() &&
               (mode == TBatchOptions::TMode::Stack || mode == TBatchOptions::TMode::Which ||
                mode == TBatchOptions::TMode::Deps)) {
      // A second --stack finds StackDir filled and falls through to the refusal at the end of the
      // chain. The other valued options simply replace their earlier value.
      options.StackDir = args[++i];
      // An empty StackDir means "no --stack given" in the checks after the loop, so an empty value
      // cannot be let through.
      if (options.StackDir.empty()) return Problem("--stack needs a base directory");
    } else if (arg == "--game" &&
               (mode == TBatchOptions::TMode::Stack || mode == TBatchOptions::TMode::Which ||
                mode == TBatchOptions::TMode::Deps)) {
      // --game may stand before --stack, so whether the two occur together is checked only after
      // the loop.
      options.Game = args[++i];
    } else if (arg == "--format" &&
               (mode == TBatchOptions::TMode::List || mode == TBatchOptions::TMode::Stack ||
                mode == TBatchOptions::TMode::Deps)) {
      // i has moved on to the value by the time the message is built, so args[i] there names the
      // rejected format.
      const auto format = ListFormatNamed(args[++i]);
      if (!format) return Problem("unknown format " + args[i] + " (text, tsv, json)");
      options.Format = *format;
    } else if (arg == "--profile" &&
               (mode == TBatchOptions::TMode::Verify || mode == TBatchOptions::TMode::Which ||
                mode == TBatchOptions::TMode::Stack || mode == TBatchOptions::TMode::Deps)) {
      // An unknown name leaves a null pointer here, but the result returned then is a new one with
      // the default profile. Callers therefore get a non-null Profile in every case.
      options.Profile = FindEngineProfile(args[++i]);
      if (!options.Profile)
        return Problem("unknown profile " + args[i] + " (" + EngineProfileNames() + ")");
    } else if (arg == "--member" &&
               (mode == TBatchOptions::TMode::List || mode == TBatchOptions::TMode::Png)) {
      options.Member = args[++i];
      if (options.Member.empty()) return Problem("--member needs a name");
    } else if (arg == "--strict" && mode == TBatchOptions::TMode::Verify) {
      options.Strict = true;
    } else {
      // Options that no job knows end here too: "--list --foo" gives "--foo does not go with
      // --list".
      return Problem(arg + " does not go with " + std::string(job));
    }
  }
  // Operands and options may be mixed in any order, so the counts are known only now.
  const std::size_t count = options.Archives.size();
  switch (mode) {
    case TBatchOptions::TMode::Diff:
      if (count != 2) return Problem("--diff takes two archives");
      break;
    case TBatchOptions::TMode::Which:
      // The game folder's stack takes the place of the paks: "--which NAME --stack DIR" is
      // complete, and a pak added to it is refused.
      if (!options.StackDir.empty()) {
        if (options.Name.empty() || count != 0)
          return Problem("--which with --stack takes one name and no paks");
      } else if (!options.Game.empty()) {
        return Problem("--game goes with --stack");
      } else if (options.Name.empty() || count == 0) {
        return Problem("--which takes a member name and one or more paks");
      }
      break;
    case TBatchOptions::TMode::Stack:
      // StackDir is already known to be filled, because for this job the loop began at --stack
      // itself. Only stray operands are left to refuse.
      if (count != 0) return Problem("--stack takes one base directory");
      break;
    case TBatchOptions::TMode::Deps:
      // Exactly one source must be given. With neither, both sides are true; with a folder and two
      // paks, both are false; either way they are equal and the line is refused.
      if (options.StackDir.empty() == (count == 0))
        return Problem("--deps takes one or more paks, or --stack BASEDIR");
      if (!options.Game.empty() && options.StackDir.empty())
        return Problem("--game goes with --stack");
      break;
    case TBatchOptions::TMode::Png:
      if (count != 1 || options.Name.empty() || options.Output.empty())
        return Problem("--png takes a pak, a member and the PNG file to write");
      break;
    case TBatchOptions::TMode::List:
      if (count == 0) return Problem("--list needs an archive");
      if (!options.Member.empty() && count != 1) return Problem("--list --member takes one pak");
      break;
    default:
      // Of the jobs in the table only --verify gets here.
      if (count == 0) return Problem(std::string(job) + " needs an archive");
  }
  return options;
}

}  // namespace

// Reads from left to right and stops at the first argument that settles the outcome: --help after
// a valid script still gives Help, but after an unknown option the problem is reported instead.
TBatchOptions ParseBatchOptions(const std::vector<std::string>& args) {
  TBatchOptions options;
  // The default mode is UsageError, so a normal run has to be set explicitly.
  options.Mode = TBatchOptions::TMode::Run;
  bool onlyScripts = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is no option and passes as a script name. After "--" nothing is an option, so
    // even "--help" names a script.
    const bool option = !onlyScripts && arg.size() > 1 && arg[0] == '-';
    if (option && arg == "--help") {
      options.Mode = TBatchOptions::TMode::Help;
      return options;
    }
    if (option && arg == "--version") {
      options.Mode = TBatchOptions::TMode::Version;
      return options;
    }
    // The table is searched for every argument, but a match counts only together with option:
    // after "--", a script may be called "--list".
    const auto job = std::find_if(std::begin(jobs), std::end(jobs),
                                  [&](const TJob& j) { return j.Option == arg; });
    if (option && job != std::end(jobs)) {
      // A job is accepted only as the very first argument, so nothing gathered for a run can be
      // mixed with it.
      if (i != 0) return Problem(arg + " comes first and goes with no script, -c or --existing");
      options.Mode = job->Mode;
      // --stack's own value, the base directory, is read as the option's.
      return ParseJob(options, job->Option, args, job->Mode == TBatchOptions::TMode::Stack ? 0 : 1);
    }
    if (option && arg == "--") {
      onlyScripts = true;
    } else if (option && arg == "--existing") {
      // One flag covers the whole run, so its place among the scripts and commands makes no
      // difference.
      options.ExistingOnly = true;
    } else if (option && arg == "-c") {
      // The next argument is taken as it stands, even when it begins with "-", and its text is not
      // examined here.
      if (++i == args.size()) return Problem("-c needs a command");
      options.Commands.push_back(args[i]);
    } else if (option) {
      return Problem("unknown option " + arg);
    } else if (arg.empty() || arg.find(' ') != std::string::npos) {
      // A command's arguments end at a blank, so RUNSCRIPT could not name it.
      return Problem("a script name must be neither empty nor hold a blank: '" + arg + "'");
    } else {
      // A script goes into both lists. "a.cmd -c 'OPEN b.pak' c.cmd" gives the Commands RUNSCRIPT
      // a.cmd, OPEN b.pak, RUNSCRIPT c.cmd, and the Scripts a.cmd and c.cmd; the running order is
      // that of Commands.
      options.Commands.push_back("RUNSCRIPT " + arg);
      options.Scripts.push_back(arg);
    }
  }
  // No arguments at all, or only --existing or "--", end up here.
  if (options.Commands.empty())
    return Problem(
        "nothing to run: give a script, -c COMMAND, or --list, --verify, --diff, --which, "
        "--stack, --deps or --png");
  return options;
}
