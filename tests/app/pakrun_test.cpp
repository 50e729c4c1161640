// The batch runner as a pipeline uses it: the built pakrun run in a temporary
// folder, its standard output, standard error and exit status read back, and
// the archives it leaves compared byte for byte.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

#include "app/app_fixture.h"
#include "pak/pakfile.h"
#include "support/reference_files.h"
#include "support/zip_files.h"

namespace {

const std::string pakrunPath = PAKDESK_BINARY_DIR "/pakrun";

struct TRun {
  int Status = -1;  // the exit status, or -1 when it ended by a signal
  int Signal = 0;   // the signal that ended it
  std::string Out;
  std::string Err;
};

// What the child takes on before it runs pakrun: the refusals a user meets,
// made where file permissions refuse root nothing.
enum class TRunAs : std::uint8_t {
  Root,
  Nobody,       // a user who may only read what root wrote
  FileLimit4K,  // a file may not grow past 4 KiB (as on a full disk)
  Memory256M,   // 256 MiB of address space (the sanitizers need far more)
};

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool addressSpaceCanBeLimited = false;
#else
constexpr bool addressSpaceCanBeLimited = true;
#endif

// Takes that on; false when it cannot be done.
bool TakeOn(TRunAs as) {
  constexpr uid_t nobody = 65534;
  switch (as) {
    case TRunAs::Root: return true;
    case TRunAs::Nobody:
      return ::geteuid() != 0 ||
             (::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0);
    case TRunAs::FileLimit4K: {
      const rlimit limit{4096, RLIM_INFINITY};
      return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    case TRunAs::Memory256M: {
      const rlimit limit{rlim_t{256} << 20, rlim_t{256} << 20};
      return ::setrlimit(RLIMIT_AS, &limit) == 0;
    }
  }
  return false;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

class PakrunTest : public AppTest {
 protected:
  // Starts pakrun in the test's folder with its output going to two files.
  pid_t Spawn(const std::vector<std::string>& args, const char* outPath = "pakrun.out",
              TRunAs as = TRunAs::Root) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int out = ::open(outPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open("pakrun.err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int in = ::open("/dev/null", O_RDONLY);
      ::dup2(out, STDOUT_FILENO);
      ::dup2(err, STDERR_FILENO);
      ::dup2(in, STDIN_FILENO);
      if (!TakeOn(as)) ::_exit(77);
      std::vector<char*> argv{const_cast<char*>(pakrunPath.c_str())};
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      ::execv(pakrunPath.c_str(), argv.data());
      ::_exit(127);
    }
    return pid;
  }

  TRun Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    TRun run;
    if (WIFEXITED(status)) run.Status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.Signal = WTERMSIG(status);
    run.Out = ReadFile("pakrun.out");
    run.Err = ReadFile("pakrun.err");
    std::filesystem::remove("pakrun.out");
    std::filesystem::remove("pakrun.err");
    return run;
  }

  TRun Pakrun(const std::vector<std::string>& args) {
    EXPECT_TRUE(std::filesystem::exists(pakrunPath)) << "build pakrun first";
    return Wait(Spawn(args));
  }

  // The -c arguments for these commands, in order.
  static std::vector<std::string> Commands(const std::vector<std::string>& commands) {
    std::vector<std::string> args;
    for (const std::string& command : commands) {
      args.push_back("-c");
      args.push_back(command);
    }
    return args;
  }
};

TEST_F(PakrunTest, CommandsRunInOrderWithTheirConsoleLinesOnStandardOutput) {
  WriteFile("a.txt", "first\n");
  WriteFile("e.txt", "second member\n");
  const TRun run = Pakrun(Commands({"OPEN t.pak", "ADD a.txt docs/a.txt", "ADD e.txt", "INFO"}));
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(Lines(run.Out), (std::vector<std::string>{
                                "Command>OPEN t.pak", "Opening PAK file t.pak",
                                "Creating PAK file t.pak", "Command>ADD a.txt docs/a.txt",
                                "Adding file a.txt as docs/a.txt", "Command>ADD e.txt",
                                "Adding file e.txt as e.txt", "Command>INFO", "t.pak was closed"}));
  EXPECT_EQ(ReadFile("t.pak"), PakBytes({{"docs/a.txt", "first\n"}, {"e.txt", "second member\n"}}));
}

TEST_F(PakrunTest, ScriptsAndCommandsMixRunInTheOrderGiven) {
  WriteFile("a.txt", "alpha\n");
  WriteFile("make.cmd", "OPEN t.pak\r\nADD a.txt\r\n");
  std::filesystem::create_directory("out");
  const TRun run = Pakrun({"make.cmd", "-c", "EXTRACT *.txt out/", "--", "make.cmd"});
  EXPECT_EQ(run.Status, 0) << run.Out;
  const std::vector<std::string> lines = Lines(run.Out);
  ASSERT_GE(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Command>RUNSCRIPT make.cmd");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Command>RUNSCRIPT make.cmd"), 2);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Extracting file a.txt into out/a.txt"),
            lines.end());
  EXPECT_EQ(ReadFile("out/a.txt"), "alpha\n");
  // The second run found the archive open and replaced the member: its data
  // twice, one directory entry.
  EXPECT_EQ(ReadFile("t.pak").size(), 12u + 6u + 6u + 64u);
}

// "pakrun game.pak" once ran the archive's bytes as commands: a member line
// "OPEN victim.pak" made that archive. Nothing runs, and the status is a
// usage error's.
TEST_F(PakrunTest, AnArchiveOrABinaryFileNamedAsAScriptRunsNothing) {
  WriteFile("secret.txt", "secret\n");
  WriteFile("trap.pak", PakBytes({{"readme.txt", "OPEN victim.pak\nADD secret.txt stolen.txt\n"}}));
  WriteFile("tool", std::string("OPEN victim.pak\n\0", 17));
  WriteFile("ok.cmd", "OPEN victim.pak\n");
  struct TCase {
    std::vector<std::string> Args;
    std::string Err;
  };
  const std::vector<TCase> cases{
      {{"trap.pak"},
       "pakrun: trap.pak is a PAK archive, not a command script; pakrun --list trap.pak lists "
       "it\n"},
      {{"ok.cmd", "tool"}, "pakrun: tool holds a NUL byte: no command script\n"},
  };
  for (const TCase& c : cases) {
    const TRun run = Pakrun(c.Args);
    EXPECT_EQ(run.Status, 2) << c.Args[0];
    EXPECT_EQ(run.Out, "") << "nothing ran, not even the script before it";
    EXPECT_EQ(run.Err, c.Err);
  }
  EXPECT_FALSE(std::filesystem::exists("victim.pak"));
}

// Each command that would have to ask in a dialog gets one error line, on both
// outputs, and the run goes on with the next command.
TEST_F(PakrunTest, ACommandThatNeedsADialogNamesTheMissingArgumentAndTheRunGoesOn) {
  struct TCase {
    std::vector<std::string> Before;
    std::string Command;
    std::string Error;
  };
  const std::vector<TCase> cases{
      {{}, "OPEN", "Error : OPEN needs an archive name"},
      {{}, "CREATE", "Error : CREATE needs an archive name"},
      {{"OPEN t.pak"}, "ADD", "Error : ADD needs a file to add"},
      {{"OPEN t.pak"}, "ADD  member", "Error : ADD needs a file to add"},
      {{"OPEN t.pak"}, "EXTRACT", "Error : EXTRACT needs a wildcard"},
      {{"OPEN t.pak"}, "DELETE", "Error : DELETE needs a member name or pattern"},
      {{"OPEN t.pak"}, "RENAME a.txt", "Error : RENAME needs a member and its new name"},
      {{}, "RUNSCRIPT", "Error : RUNSCRIPT needs a script name"},
      {{"REC"}, "REC", "Error : REC needs a script name to save the recording"},
      {{"REC"}, "QUIT", "Error : QUIT needs the recording saved first (REC and a script name)"},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> commands = c.Before;
    commands.push_back(c.Command);
    commands.push_back("CREATE after.pak");
    const TRun run = Pakrun(Commands(commands));
    SCOPED_TRACE(c.Command);
    EXPECT_EQ(run.Status, 1);
    const std::vector<std::string> lines = Lines(run.Out);
    // The last echo: REC and QUIT follow a REC of their own.
    const auto echo = std::find(lines.rbegin(), lines.rend(), "Command>" + c.Command);
    ASSERT_NE(echo, lines.rend()) << run.Out;
    ASSERT_NE(echo, lines.rbegin());
    EXPECT_EQ(*(echo - 1), c.Error);
    EXPECT_EQ(Lines(run.Err).front(), c.Error);
    EXPECT_EQ(run.Out.find("canceled"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists("after.pak")) << "the run stopped at the error";
    std::filesystem::remove("after.pak");
    std::filesystem::remove("t.pak");
  }
}

TEST_F(PakrunTest, ExitStatusIsZeroOnlyWhenNoLineReportedAFailure) {
  WriteFile("a.txt", "a\n");
  struct TCase {
    std::vector<std::string> Args;
    int Status;
    std::string ErrStart;  // the beginning of standard error
  };
  const std::vector<TCase> cases{
      {Commands({"OPEN t.pak", "ADD a.txt", "CLOSE", "CLOSE", "INFO"}), 0, ""},
      {Commands({"ADD a.txt"}), 1, "Error : no pak file is open"},
      {Commands({"OPEN t.pak", "ADD nosuch.txt"}), 1, "Error  : can't open file nosuch.txt"},
      {Commands({"OPNE t.pak"}), 1, "Unknown command"},
      {{"nosuch.cmd"}, 1, "IOError : 2"},
      {Commands({"REC", "OPEN t.pak"}), 1, "Error : recording not saved (REC and a script name)"},
      {{}, 2, "pakrun: nothing to run"},
      {{"-x"}, 2, "pakrun: unknown option -x"},
      {{"-c"}, 2, "pakrun: -c needs a command"},
      {{"--list"}, 2, "pakrun: --list needs an archive"},
      {{"--list", "t.pak", "-c", "INFO"}, 2, "pakrun: -c does not go with --list"},
      {{"-c", "INFO", "--list", "t.pak"}, 2, "pakrun: --list comes first"},
      {{"--list", "--format", "xml", "t.pak"}, 2, "pakrun: unknown format xml (text, tsv, json)"},
      {{"--list", "--strict", "t.pak"}, 2, "pakrun: --strict does not go with --list"},
      {{"--verify", "--profile"}, 2, "pakrun: --profile needs a value"},
      {{"--verify", "--profile", "quake3", "t.pak"},
       2,
       "pakrun: unknown profile quake3 (quake, quake2, darkplaces)"},
      {{"--diff", "t.pak"}, 2, "pakrun: --diff takes two archives"},
      {{"--which", "maps/e1m1.bsp"}, 2, "pakrun: --which takes a member name and one or more paks"},
      {{"--stack"}, 2, "pakrun: --stack needs a value"},
      {{"--stack", "game", "x.pak"}, 2, "pakrun: --stack takes one base directory"},
      {{"--stack", "game", "--strict"}, 2, "pakrun: --strict does not go with --stack"},
      {{"--which", "t.cfg", "--stack", "game", "a.pak"},
       2,
       "pakrun: --which with --stack takes one name and no paks"},
      {{"--which", "--game", "mod", "t.cfg", "a.pak"}, 2, "pakrun: --game goes with --stack"},
      {{"--list", "--game", "mod", "t.pak"}, 2, "pakrun: --game does not go with --list"},
      {{"--stack", "nosuch"}, 1, "Error : No such file or directory (nosuch/id1)"},
      {{"--stack", "nosuch//"}, 1, "Error : No such file or directory (nosuch/id1)"},
      {{"--stack", ".", "--game", "../up"}, 1, "Error : a mod is the name of one folder"},
      {{"--png", "t.pak", "gfx/a.lmp"},
       2,
       "pakrun: --png takes a pak, a member and the PNG file to write"},
      {{"--png", "t.pak", "gfx.wad", "a.png", "b.png"},
       2,
       "pakrun: --png takes a pak, a member and the PNG file to write"},
      {{"--list", "--member", "gfx.wad", "a.pak", "b.pak"},
       2,
       "pakrun: --list --member takes one pak"},
      {{"--verify", "--member", "gfx.wad", "t.pak"},
       2,
       "pakrun: --member does not go with --verify"},
      {Commands({"OPEN t.pak", "PNG gfx/a.lmp"}), 1, "Error : PNG needs a picture and a PNG file"},
      {{"--existing", "-c", "OPEN t.pak"}, 1, "Error : No such file or directory (t.pak)"},
      {{"my job.cmd"}, 2, "pakrun: a script name must be neither empty nor hold a blank"},
      {{""}, 2, "pakrun: a script name must be neither empty nor hold a blank"},
  };
  for (const TCase& c : cases) {
    const TRun run = Pakrun(c.Args);
    SCOPED_TRACE(c.ErrStart);
    EXPECT_EQ(run.Status, c.Status) << run.Out << run.Err;
    EXPECT_EQ(run.Err.substr(0, c.ErrStart.size()), c.ErrStart);
    if (c.Status == 2) {
      EXPECT_EQ(run.Out, "");
      EXPECT_NE(run.Err.find("Try 'pakrun --help'."), std::string::npos);
    }
    std::filesystem::remove("t.pak");
  }
}

TEST_F(PakrunTest, AMemberNamedWithTheErrorMarkerFailsNothing) {
  // The exit status follows the kind of each line, never its text.
  WriteFile("a.txt", "a\n");
  const std::string add = "ADD a.txt \"Error :A.TXT\"";
  struct TCase {
    std::vector<std::string> Commands;
    std::string LastLine;
  };
  const std::vector<TCase> cases{
      {{"OPEN t.pak", add}, "Adding file a.txt as Error :A.TXT"},
      {{"OPEN t.pak", add, "EXTRACT *.TXT"}, "1 member extracted (2 bytes), 0 not extracted"},
      {{"OPEN t.pak", add, "ADD a.txt B.BIN", "EXTRACT *.BIN"},
       "1 member extracted (2 bytes), 0 not extracted"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Commands.back());
    const TRun run = Pakrun(Commands(c.Commands));
    EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
    EXPECT_EQ(run.Err, "");
    const std::vector<std::string> lines = Lines(run.Out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], c.LastLine);
    EXPECT_EQ(lines.back(), "t.pak was closed");
    std::filesystem::remove("t.pak");
  }
  EXPECT_EQ(ReadFile("Error :A.TXT"), "a\n");
}

TEST_F(PakrunTest, AnInfoMessageThatBeginsWithTheErrorMarkerFailsTheRun) {
  // A script writes such a line to say that something went wrong.
  struct TCase {
    std::string Command;
    int Status;
  };
  const std::vector<TCase> cases{
      {"INFO Error : no maps built", 1},
      {"INFO Error  : two blanks are no marker", 0},
      {"INFO built; Error : inside", 0},
      {"INFO", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Command);
    const TRun run = Pakrun(Commands({c.Command}));
    EXPECT_EQ(run.Status, c.Status) << run.Out << run.Err;
    EXPECT_EQ(Lines(run.Out).back(), "Command>" + c.Command);
    EXPECT_EQ(run.Err, c.Status == 0 ? "" : "Command>" + c.Command + "\n");
  }
}

// The symbols of a built program, demangled, one a line.
std::string Symbols(const std::string& program) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> nm(
      ::popen(("nm -C " + program + " 2>/dev/null").c_str(), "r"), ::pclose);
  std::string symbols;
  char buffer[4096];
  for (std::size_t n; nm && (n = std::fread(buffer, 1, sizeof buffer, nm.get())) > 0;)
    symbols.append(buffer, n);
  return symbols;
}

TEST_F(PakrunTest, PakrunHoldsNoMenuBarDesktopWindowOrDialogCode) {
  const std::string pakdesk = Symbols(PAKDESK_BINARY_DIR "/pakdesk");
  const std::string pakrun = Symbols(pakrunPath);
  ASSERT_NE(pakrun.find("ExecuteCommand"), std::string::npos) << "nm listed no symbols";
  for (const std::string name : {"TMenuBar::", "TDeskTop::", "TWindow::", "TDialog::", "TProgram::",
                                 "TView::", "TScreen::"}) {
    // pakdesk has each, so the search would find it.
    EXPECT_NE(pakdesk.find(name), std::string::npos) << name;
    EXPECT_EQ(pakrun.find(name), std::string::npos) << name;
  }
}

TEST_F(PakrunTest, HelpAndVersionAnswerOnStandardOutput) {
  const TRun help = Pakrun({"-c", "OPEN t.pak", "--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_EQ(help.Out.rfind("Usage: pakrun", 0), 0u) << help.Out;
  for (const char* option : {"--list [--format text|tsv|json] ARCHIVE...", "--verify", "--profile",
                             "--strict", "--diff", "--which", "--existing", "VERIFY [profile]",
                             "--stack BASEDIR [--game MOD]", "--which NAME --stack BASEDIR"})
    EXPECT_NE(help.Out.find(option), std::string::npos) << option;
  EXPECT_EQ(help.Err, "");
  EXPECT_FALSE(std::filesystem::exists("t.pak")) << "--help ran the commands";
  const TRun version = Pakrun({"--version"});
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out, "pakrun 1.0.0\n");
}

TEST_F(PakrunTest, ListPrintsTheDirectoryWindowsLinesAndWritesNothing) {
  const std::string bytes = PakBytes({{"maps/e1m1.bsp", "0123456789"}, {"HELLO.TXT", "hello\n"}});
  WriteFile("game.pak", bytes);
  const TRun run = Pakrun({"--list", "game.pak"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "");
  // In name order, as the window lists them.
  EXPECT_EQ(Lines(run.Out),
            (std::vector<std::string>{"HELLO.TXT" + std::string(47, ' ') + "       22        6",
                                      "maps/e1m1.bsp" + std::string(43, ' ') + "       12       10",
                                      "2 members, 16 bytes, 0 unused bytes"}));
  EXPECT_EQ(ReadFile("game.pak"), bytes);
}

TEST_F(PakrunTest, ListOfAMissingOrDamagedArchiveIsAnErrorAndCreatesNothing) {
  const TRun missing = Pakrun({"--list", "nope.pak"});
  EXPECT_EQ(missing.Status, 1);
  EXPECT_EQ(missing.Out, "");
  EXPECT_EQ(missing.Err, "Error : No such file or directory (nope.pak)\n");
  EXPECT_FALSE(std::filesystem::exists("nope.pak"));

  const std::string damagedBytes("PACK\x7f\0\0\0", 8);
  WriteFile("bad.pak", damagedBytes);
  const TRun damaged = Pakrun({"--list", "bad.pak"});
  EXPECT_EQ(damaged.Status, 1);
  EXPECT_EQ(damaged.Err, "Error : no valid pak file (bad.pak)\n");
  EXPECT_EQ(ReadFile("bad.pak"), damagedBytes);
}

TEST_F(PakrunTest, StandardOutputThatCannotBeWrittenFailsTheRunAndTheListing) {
  WriteFile("game.pak", PakBytes({{"HELLO.TXT", "hello\n"}}));
  // /dev/full takes no byte: every line is lost.
  // Each run fails, and says why on standard error, the one place left to say it.
  const std::string lost = "pakrun: standard output could not be written\n";
  const TRun run = Wait(Spawn({"-c", "OPEN game.pak", "-c", "INFO"}, "/dev/full"));
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, lost);
  const TRun list = Wait(Spawn({"--list", "game.pak"}, "/dev/full"));
  EXPECT_EQ(list.Status, 1);
  EXPECT_EQ(list.Err, lost);
  const TRun help = Wait(Spawn({"--help"}, "/dev/full"));
  EXPECT_EQ(help.Status, 1);
  EXPECT_EQ(help.Err, lost);
  // --diff keeps its status 2 for trouble, as diff does.
  WriteFile("other.pak", PakBytes({{"HELLO.TXT", "other\n"}}));
  const TRun diff = Wait(Spawn({"--diff", "game.pak", "other.pak"}, "/dev/full"));
  EXPECT_EQ(diff.Status, 2);
  EXPECT_EQ(diff.Err, lost);
}

// A comparison holds the two directories and little more; one that memory
// cannot hold says so, with --diff's status for trouble, and never aborts.
TEST_F(PakrunTest, DiffOfDirectoriesMemoryCannotHoldSaysSo) {
  if (!addressSpaceCanBeLimited) GTEST_SKIP() << "the sanitizers' memory cannot be limited";
  // Sparse files whose directories name that many empty members.
  const auto sparse = [](const std::string& name, std::int64_t entries) {
    WriteFile(name, "PACK" + Int32(12) + Int32(static_cast<std::int32_t>(entries * 64)));
    std::filesystem::resize_file(name, static_cast<std::uintmax_t>(12 + entries * 64));
  };
  sparse("64m.pak", 1 << 20);
  sparse("64m-too.pak", 1 << 20);
  sparse("128m.pak", 2 << 20);
  sparse("128m-too.pak", 2 << 20);
  sparse("512m.pak", 8 << 20);
  WriteFile("small.pak", PakBytes({{"a", "1"}}));
  struct TCase {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  };
  const std::vector<TCase> cases = {
      // Two directories of 64 MiB fit in 256 MiB together.
      {{"--diff", "64m.pak", "64m-too.pak"}, 0, "", ""},
      // Each of these fits alone, not both.
      {{"--diff", "128m.pak", "128m-too.pak"}, 2, "", "Error : not enough memory (128m-too.pak)\n"},
      // One larger than all the memory there is.
      {{"--diff", "512m.pak", "small.pak"}, 2, "", "Error : not enough memory (512m.pak)\n"},
  };
  for (const TCase& c : cases) {
    const TRun run = Wait(Spawn(c.args, "pakrun.out", TRunAs::Memory256M));
    EXPECT_EQ(run.Status, c.status) << c.args[1] << ' ' << c.args[2] << ": " << run.Err;
    EXPECT_EQ(run.Out, c.out) << c.args[1] << ' ' << c.args[2];
    EXPECT_EQ(run.Err, c.err) << c.args[1] << ' ' << c.args[2];
  }
}

// Member names may hold any byte; none below 32 reaches a terminal raw.
TEST_F(PakrunTest, ControlCharactersInMemberNamesAreEscapedInEveryOutput) {
  const std::string evil = "\x1b[2J\x1b]0;owned\x07\xc2\x9b\x9b\x9c\xe2\x80\xaex.txt";
  const std::string shown = "\\x1b[2J\\x1b]0;owned\\x07\\xc2\\x9b\\x9b\\x9c\\xe2\\x80\\xaex.txt";
  WriteFile("evil.pak", PakBytes({{evil, "data"}}));
  const auto rawControl = [](const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
      const auto byte = static_cast<unsigned char>(c);
      return (byte < 32 && c != '\n') || (byte >= 0x80 && byte <= 0x9F) || byte == 0xE2;
    });
  };

  const TRun list = Pakrun({"--list", "evil.pak"});
  EXPECT_EQ(list.Out.substr(0, shown.size()), shown);
  EXPECT_FALSE(rawControl(list.Out));

  // Extracting into a folder that does not exist fails for the member: its
  // name then stands in an error line on both outputs.
  const TRun run = Pakrun(Commands({"OPEN evil.pak", "EXTRACT *.txt missing/"}));
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Out.find("Extracting file " + shown), std::string::npos) << run.Out;
  EXPECT_NE(run.Err.find(shown), std::string::npos) << run.Err;
  EXPECT_FALSE(rawControl(run.Out));
  EXPECT_FALSE(rawControl(run.Err));
}

// A large add that was killed leaves its reservation of space behind the end
// of the archive; the next run that opens the archive to write gives it back.
TEST_F(PakrunTest, OpeningAnArchiveToWriteGivesBackSpaceBehindItsEnd) {
  WriteFile("r.pak", PakBytes({{"a.txt", "kept"}}));
  const auto allocated = [] {
    struct stat info {};
    return ::stat("r.pak", &info) == 0 ? std::int64_t{info.st_blocks} * 512 : -1;
  };
  {
    const int fd = ::open("r.pak", O_RDWR);
    ASSERT_GE(fd, 0);
    const int reserved = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, 16 << 20);
    ::close(fd);
    if (reserved != 0 || allocated() < (16 << 20))
      GTEST_SKIP() << "this file system reserves no space";
  }
  const TRun run = Pakrun(Commands({"OPEN r.pak", "INFO"}));
  EXPECT_EQ(run.Status, 0) << run.Out;
  EXPECT_LT(allocated(), 1 << 20);
  EXPECT_EQ(ReadFile("r.pak"), PakBytes({{"a.txt", "kept"}}));
}

// The run's end writes every archive back; when that fails, the error line
// comes before the line saying the archive was closed.
TEST_F(PakrunTest, AWriteBackThatFailsAtTheEndIsReportedBeforeTheClosingLine) {
  const std::string archive = PakBytes({{"A", "a"}});
  WriteFile("G.PAK", archive);
  WriteFile("X.TXT", std::string(100, 'x'));
  // Room for the new member's data behind the old directory, not for the new
  // directory; the output files stay below it.
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit lowered = saved;
  lowered.rlim_cur = archive.size() + 150;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
  const TRun run = Pakrun(Commands({"OPEN G.PAK", "ADD X.TXT"}));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(run.Status, 1);
  const std::vector<std::string> lines = Lines(run.Out);
  ASSERT_GE(lines.size(), 2U) << run.Out;
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
            (std::vector<std::string>{"Error : write error (G.PAK: File too large)",
                                      "G.PAK was closed"}));
  EXPECT_EQ(ReadFile("G.PAK").substr(0, archive.size()), archive);
}

TEST_F(PakrunTest, QuitEndsTheRunAfterTheCommandItCameIn) {
  WriteFile("job.cmd", "QUIT\r\nOPEN inscript.pak\r\n");
  const TRun run = Pakrun({"job.cmd", "-c", "OPEN after.pak"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_TRUE(std::filesystem::exists("inscript.pak"))
      << "the rest of the script runs, as in pakdesk";
  EXPECT_FALSE(std::filesystem::exists("after.pak"));
  EXPECT_EQ(run.Out.find("Command>OPEN after.pak"), std::string::npos);
}

TEST_F(PakrunTest, ARecordingSavedByRecWithANamePlaysBack) {
  WriteFile("a.txt", "recorded\n");
  std::filesystem::create_directory("out");
  const TRun record = Pakrun(Commands({"REC", "OPEN r.pak", "ADD a.txt", "CLOSE", "REC rec.cmd"}));
  EXPECT_EQ(record.Status, 0) << record.Out;
  EXPECT_EQ(ReadFile("rec.cmd"), "OPEN r.pak\r\nADD a.txt a.txt\r\nCLOSE\r\n");
  std::filesystem::remove("r.pak");
  // The recording closes the archive, as the session did.
  const TRun play = Pakrun({"rec.cmd", "-c", "OPEN r.pak", "-c", "EXTRACT *.* out/"});
  EXPECT_EQ(play.Status, 0) << play.Out;
  EXPECT_EQ(ReadFile("out/a.txt"), "recorded\n");
}

// The same script run by pakdesk (on the headless screen, /F=) and by pakrun
// leaves the same archive and the same extracted files.
TEST_F(PakrunTest, AScriptGivesTheSameBytesInPakrunAsInPakdesk) {
  const std::string script =
      "OPEN job.pak\r\nADD a.txt\r\nADD b.bin sub/b.bin\r\n# a comment\r\nADD a.txt b.txt\r\n"
      "ADD b.bin a.txt\r\nEXTRACT *.* out/\r\nQUIT\r\n";
  const auto prepare = [&](const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "out");
    WriteFile((folder / "a.txt").string(), "the first file\n");
    WriteFile((folder / "b.bin").string(), std::string("\0\1\2binary\xff", 10));
    WriteFile((folder / "job.cmd").string(), script);
  };
  prepare("desk");
  prepare("run");

  std::filesystem::current_path("desk");
  Start("/F=job.cmd");
  Run();
  Quit();
  std::filesystem::current_path("../run");
  const TRun run = Pakrun({"job.cmd"});
  std::filesystem::current_path("..");

  EXPECT_EQ(run.Status, 0) << run.Out;
  const std::string archive = ReadFile("desk/job.pak");
  EXPECT_EQ(archive.substr(0, 4), "PACK");
  EXPECT_EQ(ReadFile("run/job.pak"), archive);
  // Members are extracted under their base names.
  for (const char* file : {"out/a.txt", "out/b.txt", "out/b.bin"}) {
    EXPECT_FALSE(ReadFile(std::string("desk/") + file).empty()) << file;
    EXPECT_EQ(ReadFile(std::string("run/") + file), ReadFile(std::string("desk/") + file)) << file;
  }
}

// SIGTERM while a script waits for its next line (read from a pipe): the run
// ends in order, with what was added written back and what was recorded
// saved, and then dies by the signal as an unhandled one would, so a calling
// shell sees it. Console lines are on standard output as they are written,
// not at the end.
TEST_F(PakrunTest, SigtermWritesTheArchiveBackAndEndsTheRunByTheSignal) {
  WriteFile("k.txt", "kept\n");
  ASSERT_EQ(::mkfifo("feed.cmd", 0600), 0);
  // Opened for both directions, so that neither side waits for the other to open it.
  const int feed = ::open("feed.cmd", O_RDWR);
  ASSERT_GE(feed, 0);
  // A recording runs: the signal saves it beside an older one of that name.
  WriteFile("pakrun-recording.cmd", "older\n");
  const pid_t pid = Spawn({"feed.cmd"});
  const std::string lines = "REC\nOPEN t.pak\nADD k.txt\n";
  ASSERT_EQ(::write(feed, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (ReadFile("pakrun.out").find("Adding file k.txt as k.txt") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_NE(ReadFile("pakrun.out").find("Adding file k.txt as k.txt"), std::string::npos)
      << "no console line before the end of the run";
  ::kill(pid, SIGTERM);
  const TRun run = Wait(pid);
  ::close(feed);

  EXPECT_EQ(run.Signal, SIGTERM);
  EXPECT_EQ(ReadFile("t.pak"), PakBytes({{"k.txt", "kept\n"}}));
  EXPECT_NE(run.Out.find("t.pak was closed"), std::string::npos) << run.Out;
  EXPECT_EQ(run.Out.find("IOError"), std::string::npos) << "the interrupted read is no error";
  EXPECT_NE(run.Err.find("pakrun: stopped by signal 15"), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("pakrun: the recording was saved to ./pakrun-recording-1.cmd"),
            std::string::npos)
      << run.Err;
  EXPECT_EQ(ReadFile("pakrun-recording-1.cmd"), "OPEN t.pak\r\nADD k.txt k.txt\r\n");
  EXPECT_EQ(ReadFile("pakrun-recording.cmd"), "older\n");
}

// A mod folder of nearly 300 files: folders three deep, one base name in many
// folders, empty files, and member names of exactly 56 bytes ("mod/" and 52).
void MakeModTree(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 5; ++b) {
      const fs::path folder = root / ("lvl" + std::to_string(a)) / ("sub" + std::to_string(b));
      fs::create_directories(folder / "deep");
      for (int i = 0; i < 8; ++i) {
        std::string bytes(static_cast<std::size_t>(a * 3000 + b * 200 + i * 37), '\0');
        for (std::size_t k = 0; k < bytes.size(); ++k)
          bytes[k] = static_cast<char>((k * 131 + i) & 0xFF);
        std::ofstream((folder / ("f" + std::to_string(i) + ".bin")).string(), std::ios::binary)
            << bytes;
        std::ofstream((folder / "deep" / ("m" + std::to_string(i) + ".mdl")).string())
            << "same name " << a << b << i << "\n";
      }
      std::ofstream((folder / "empty.txt").string());
      std::ofstream((folder / "deep" / "empty.txt").string());
      // "mod/lvlA/subB/deep/" is 19 bytes: 37 more make 56.
      std::ofstream(
          (folder / "deep" / (std::string(35, 'n') + std::to_string(a) + std::to_string(b)))
              .string())
          << "fifty-six\n";
    }
  }
  std::ofstream((root / std::string(52, 'L')).string()) << "at the top\n";
}

TEST_F(PakrunTest, AFolderTreeGoesInAndComesOutWholeAndTheSameInPakdeskAndPakrun) {
  MakeModTree("mod");
  const auto tree = FilesBelow("mod");
  ASSERT_GE(tree.size(), 250u);

  // pakdesk: Pak > Add folder..., the folder typed, the prefix it offers taken;
  // Pak > Unpack..., every member into deskout.
  Start("desk.pak");
  Session().Journal = std::make_unique<TJournal>();
  Screen().PushKey(kbAltP);
  Screen().PushKey(GetCharCode('f'));
  Screen().PushText("mod");
  Screen().PushKey(kbEnter);
  Screen().PushKey(kbEnter);
  Screen().PushKey(kbAltP);
  Screen().PushKey(GetCharCode('u'));
  Screen().PushKey(kbTab);
  Screen().PushText("deskout");
  Screen().PushKey(kbEnter);
  Run();
  std::vector<std::string> journal;
  Session().Journal->ForEach([&](const std::string& line) { journal.push_back(line); });
  const std::vector<std::string> lines = CommandLines();
  Quit();
  ASSERT_EQ(journal, (std::vector<std::string>{"ADD mod mod", "UNPACK ** deskout"}));
  EXPECT_NE(
      std::find(lines.begin(), lines.end(),
                std::to_string(tree.size()) + " members unpacked (" +
                    std::to_string(std::filesystem::file_size("desk.pak") - 12 - 64 * tree.size()) +
                    " bytes), 0 not unpacked"),
      lines.end());
  EXPECT_EQ(FilesBelow("deskout/mod"), tree);

  // pakrun: one command in, one out; the same archive.
  // The names of 56 bytes are stored, each with its warning, which fails the run.
  const TRun run = Pakrun(Commands({"OPEN run.pak", "ADD mod", "UNPACK ** runout"}));
  EXPECT_EQ(run.Status, 1) << run.Err;
  const std::vector<std::string> warnings = Lines(run.Err);
  EXPECT_EQ(warnings.size(), 16u);
  for (const std::string& line : warnings)
    EXPECT_TRUE(line.starts_with("Warning : mod/") &&
                line.ends_with(" has 56 bytes, no NUL: engines miss it"))
        << line;
  EXPECT_EQ(ReadFile("run.pak"), ReadFile("desk.pak"));
  EXPECT_EQ(FilesBelow("runout/mod"), tree);

  // What the menus journalled plays back the same.
  std::filesystem::remove_all("deskout");
  WriteFile("replay.cmd", "OPEN replay.pak\r\n" + journal[0] + "\r\n" + journal[1] + "\r\n");
  EXPECT_EQ(Pakrun({"replay.cmd"}).Status, 1);
  EXPECT_EQ(ReadFile("replay.pak"), ReadFile("desk.pak"));
  EXPECT_EQ(FilesBelow("deskout/mod"), tree);
}

TEST_F(PakrunTest, AnEmptyPrefixPutsAFolderAtTheRootAndPlaysBackTheSame) {
  MakeModTree("mod");
  const TRun run = Pakrun(Commands({"REC", "OPEN a.pak", "ADD mod \"\"", "REC rec.cmd",
                                    "OPEN b.pak", "ADD ./mod/ .", "UNPACK lvl1/** out"}));
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(ReadFile("a.pak"), ReadFile("b.pak"));
  EXPECT_EQ(ReadFile("rec.cmd"), "OPEN a.pak\r\nADD mod .\r\n");
  EXPECT_TRUE(std::filesystem::exists("out/lvl1/sub0/deep/m0.mdl"));
  EXPECT_FALSE(std::filesystem::exists("out/lvl0"));
  std::filesystem::create_directory("again");
  std::filesystem::rename("mod", "again/mod");
  std::filesystem::copy_file("rec.cmd", "again/rec.cmd");
  std::filesystem::current_path("again");
  EXPECT_EQ(Pakrun({"rec.cmd"}).Status, 0);
  std::filesystem::current_path("..");
  EXPECT_EQ(ReadFile("again/a.pak"), ReadFile("a.pak"));
}

TEST_F(PakrunTest, RefusedNamesFailTheRunAndAddNothingOfThem) {
  std::filesystem::create_directories("mod");
  WriteFile("mod/ok.txt", "ok");
  WriteFile("mod/" + std::string(60, 'x'), "long");
  WriteFile("a.txt", "a");
  const std::string long60 = "maps/" + std::string(55, 'm');
  struct TCase {
    std::string Command;
    std::string Error;
  };
  const std::vector<TCase> cases{
      {"ADD a.txt " + long60, "Error : name over 56 bytes (" + long60 + ")"},
      {"ADD a.txt /abs.txt", "Error : name begins with / (/abs.txt)"},
      {"ADD a.txt ../evil.txt", "Error : bad name component (../evil.txt)"},
      {"ADD a.txt a/../../b", "Error : bad name component (a/../../b)"},
      {"ADD a.txt a//b", "Error : bad name component (a//b)"},
      // A file that is not there is said so before its name is judged.
      {"ADD ../x/a.txt", "Error  : can't open file ../x/a.txt (No such file or directory)"},
      {"ADD mod", "Error : name over 56 bytes (mod/" + std::string(60, 'x') + ")"},
      {"ADD mod ../up", "Error : bad name component (../up)"},
  };
  for (const TCase& c : cases) {
    std::filesystem::remove("t.pak");
    const TRun run = Pakrun(Commands({"OPEN t.pak", c.Command}));
    EXPECT_EQ(run.Status, 1) << c.Command;
    EXPECT_NE(run.Err.find(c.Error), std::string::npos) << c.Command << "\n" << run.Err;
  }
  // The folder's other file went in; nothing of the refused names did.
  const TRun list = Pakrun({"--list", "t.pak"});
  EXPECT_EQ(list.Out, "0 members, 0 bytes, 0 unused bytes\n");
  std::filesystem::remove("t.pak");
  Pakrun(Commands({"OPEN t.pak", "ADD mod"}));
  EXPECT_EQ(Lines(Pakrun({"--list", "t.pak"}).Out).size(), 2u);  // the member and the totals
}

TEST_F(PakrunTest, ReadingJobsRunFromTheCommandLine) {
  WriteFile("a.pak", PakBytes({{"a.cfg", "1"}, {"a.cfg", "2"}}));
  WriteFile("b.pak", PakBytes({{"Maps/X.bsp", "x"}}));
  const TRun verify = Pakrun({"--verify", "a.pak", "b.pak"});
  EXPECT_EQ(verify.Status, 1);
  EXPECT_EQ(Lines(verify.Out).size(), 4u);  // a's error and summary, b's warning and summary
  EXPECT_EQ(Pakrun({"--verify", "b.pak"}).Status, 0);
  EXPECT_EQ(Pakrun({"--verify", "--strict", "b.pak"}).Status, 1);
  EXPECT_EQ(Pakrun({"--verify", "--profile", "quake2", "--strict", "b.pak"}).Status, 0);
  const TRun json = Pakrun({"--list", "--format", "json", "b.pak"});
  EXPECT_EQ(json.Status, 0);
  EXPECT_NE(json.Out.find("\"name\":\"Maps/X.bsp\""), std::string::npos) << json.Out;
  EXPECT_EQ(Pakrun({"--diff", "a.pak", "b.pak"}).Status, 1);
  EXPECT_EQ(Pakrun({"--which", "maps/x.bsp", "a.pak", "b.pak"}).Status, 1);
  const TRun which = Pakrun({"--which", "--profile", "darkplaces", "maps/x.bsp", "a.pak", "b.pak"});
  EXPECT_EQ(which.Out, "maps/x.bsp: provided by b.pak\n");
  // VERIFY in a script: an error fails the run, a warning does not.
  EXPECT_EQ(Pakrun(Commands({"OPEN b.pak", "VERIFY"})).Status, 0);
  EXPECT_EQ(Pakrun(Commands({"OPEN a.pak", "VERIFY quake2"})).Status, 1);
}

TEST_F(PakrunTest, StackShowsABackslashDoubledAsEveryLineDoes) {
  // A stored "\x41" would read as an escaped "A" if its backslash were not doubled.
  std::filesystem::create_directories("game/id1");
  WriteFile("game/id1/pak0.pak", PakBytes({{"x\\x41.cfg", "pak"}}));
  WriteFile("game/id1/a\\b.cfg", "loose");
  const TRun run = Pakrun({"--stack", "game"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(Lines(run.Out),
            (std::vector<std::string>{"a\\\\b.cfg    id1/a\\\\b.cfg", "x\\\\x41.cfg  id1/pak0.pak",
                                      "2 files from 2 sources, 0 shadowed copies"}));
}

TEST_F(PakrunTest, StackListsWhatTheEngineFindsAndWhichCopyWins) {
  std::filesystem::create_directories("game/id1/maps");
  std::filesystem::create_directories("game/mod");
  WriteFile("game/id1/pak0.pak", PakBytes({{"t.cfg", "id1"}, {"maps/e1m1.bsp", "map"}}));
  WriteFile("game/id1/maps/e1m1.bsp", "loose map");
  WriteFile("game/mod/pak0.pak", PakBytes({{"t.cfg", "mod"}}));
  WriteFile("game/mod/zzz.pk3", ZipBytes({{"t.cfg", "zip"}, {"progs.dat", "progs", false}}));
  WriteFile("game/mod/t.cfg", "loose");
  const TRun quake = Pakrun({"--stack", "game", "--game", "mod"});
  EXPECT_EQ(quake.Status, 0) << quake.Err;
  EXPECT_EQ(quake.Err, "");
  EXPECT_EQ(Lines(quake.Out),
            (std::vector<std::string>{
                "maps/e1m1.bsp  id1/pak0.pak  (shadows id1/maps/e1m1.bsp)",
                "t.cfg          mod/pak0.pak  (shadows mod/t.cfg, id1/pak0.pak)",
                "zzz.pk3        mod/zzz.pk3", "3 files from 4 sources, 3 shadowed copies"}));
  const TRun darkplaces = Pakrun({"--stack", "game", "--game", "mod", "--profile", "darkplaces"});
  EXPECT_EQ(darkplaces.Status, 0) << darkplaces.Err;
  EXPECT_EQ(
      Lines(darkplaces.Out),
      (std::vector<std::string>{
          "maps/e1m1.bsp  id1/maps/e1m1.bsp  (shadows id1/pak0.pak)", "progs.dat      mod/zzz.pk3",
          "t.cfg          mod/t.cfg  (shadows mod/zzz.pk3, mod/pak0.pak, id1/pak0.pak)",
          "3 files from 5 sources, 4 shadowed copies"}));
  const TRun tsv =
      Pakrun({"--stack", "game", "--game", "mod", "--profile", "darkplaces", "--format", "tsv"});
  ASSERT_EQ(Lines(tsv.Out).size(), 5u) << tsv.Out;
  EXPECT_EQ(Lines(tsv.Out)[3],
            "t.cfg\tmod/t.cfg\t5\t"
            "b5e0eee6e28efca6d6ad05d7b8a94631576037ec9e5ff6d305fe89faa0e1032e\tmod/zzz.pk3\t"
            "mod/pak0.pak\tid1/pak0.pak");
  const TRun json =
      Pakrun({"--stack", "game", "--game", "mod", "--profile", "darkplaces", "--format", "json"});
  EXPECT_EQ(json.Status, 0);
  EXPECT_NE(json.Out.find("{\"name\":\"progs.dat\",\"name_hex\":\"70726f67732e646174\","
                          "\"source\":\"mod/zzz.pk3\",\"size\":5,"),
            std::string::npos)
      << json.Out;
  // --which answers for one name with --which's lines; a name nothing holds fails.
  const TRun which =
      Pakrun({"--which", "T.CFG", "--stack", "game", "--game", "mod", "--profile", "darkplaces"});
  EXPECT_EQ(which.Status, 0);
  EXPECT_EQ(Lines(which.Out),
            (std::vector<std::string>{
                "T.CFG: provided by mod/t.cfg", "T.CFG: shadowed in mod/zzz.pk3",
                "T.CFG: shadowed in mod/pak0.pak", "T.CFG: shadowed in id1/pak0.pak"}));
  const TRun none = Pakrun({"--which", "T.CFG", "--stack", "game", "--game", "mod"});
  EXPECT_EQ(none.Status, 1);
  EXPECT_EQ(none.Out, "");
  EXPECT_EQ(none.Err, "Error : T.CFG is in none of the sources\n");
  // A copy whose bytes fail their CRC is an error line where it is read (hashed).
  std::string pk3 = ZipBytes({{"t.cfg", "zip"}, {"progs.dat", "progs", false}});
  const std::size_t data = pk3.find("progs", pk3.find("progs.dat") + 9);
  ASSERT_NE(data, std::string::npos);
  pk3[data] = 'P';
  WriteFile("game/mod/zzz.pk3", pk3);
  const TRun crc =
      Pakrun({"--stack", "game", "--game", "mod", "--profile", "darkplaces", "--format", "tsv"});
  EXPECT_EQ(crc.Status, 1);
  EXPECT_EQ(crc.Err.rfind("Error : ", 0), 0u) << crc.Err;
  EXPECT_NE(crc.Err.find("(mod/zzz.pk3: progs.dat)"), std::string::npos) << crc.Err;
  EXPECT_NE(crc.Out.find("progs.dat\tmod/zzz.pk3\t5\t-\n"), std::string::npos) << crc.Out;
  // A damaged pack is an error line and left out; the rest is still listed.
  WriteFile("game/mod/zzz.pk3", "PK\x05\x06 not a zip");
  const TRun damaged = Pakrun({"--stack", "game", "--game", "mod", "--profile", "darkplaces"});
  EXPECT_EQ(damaged.Status, 1);
  EXPECT_EQ(damaged.Err.rfind("Error : ", 0), 0u) << damaged.Err;
  EXPECT_NE(damaged.Err.find("(mod/zzz.pk3)"), std::string::npos) << damaged.Err;
  // It is still a loose file of its folder, as the engine would find it.
  EXPECT_EQ(Lines(damaged.Out).back(), "3 files from 4 sources, 3 shadowed copies");
}

// The member lines of a listing, without the totals (the unused bytes differ
// once an UNDO or REDO has written a directory of its own).
std::vector<std::string> MemberLines(const std::string& listing) {
  std::vector<std::string> lines = Lines(listing);
  if (!lines.empty()) lines.pop_back();
  return lines;
}

TEST_F(PakrunTest, FourEditsUndoneListAndUnpackAsBeforeAndRedoneAsAfter) {
  MakeModTree("mod");
  WriteFile("new.txt", "a new member\n");
  WriteFile("over.txt", std::string(3000, 'o'));
  // (Status 1: the names of 56 bytes are stored with a warning each.)
  Pakrun(Commands({"OPEN base.pak", "ADD mod", "UNPACK ** original"}));
  ASSERT_EQ(FilesBelow("original/mod"), FilesBelow("mod"));
  const std::vector<std::string> edits = {"ADD new.txt", "DELETE mod/lvl1/**",
                                          "RENAME mod/lvl0/ levels/", "ADD over.txt new.txt"};
  const auto run = [&](const std::string& archive, const std::vector<std::string>& after) {
    std::filesystem::copy_file("base.pak", archive);
    std::vector<std::string> commands = {"OPEN " + archive};
    commands.insert(commands.end(), edits.begin(), edits.end());
    commands.insert(commands.end(), after.begin(), after.end());
    return Pakrun(Commands(commands));
  };
  const std::vector<std::string> undoFour = {"UNPACK ** edited", "UNDO", "UNDO", "UNDO", "UNDO",
                                             "UNPACK ** undone"};

  const TRun undone = run("undone.pak", undoFour);
  ASSERT_EQ(undone.Status, 0) << undone.Err;
  EXPECT_NE(undone.Out.find("Undoing ADD new.txt new.txt"), std::string::npos) << undone.Out;
  EXPECT_NE(undone.Out.find("Undoing DELETE mod/lvl1/**"), std::string::npos) << undone.Out;
  EXPECT_EQ(MemberLines(Pakrun({"--list", "undone.pak"}).Out),
            MemberLines(Pakrun({"--list", "base.pak"}).Out));
  EXPECT_EQ(FilesBelow("undone"), FilesBelow("original"));

  std::vector<std::string> andRedo = undoFour;
  andRedo.insert(andRedo.end(), {"REDO", "REDO", "REDO", "REDO", "UNPACK ** redone"});
  const TRun redone = run("redone.pak", andRedo);
  ASSERT_EQ(redone.Status, 0) << redone.Err;
  ASSERT_EQ(run("edited.pak", {}).Status, 0);
  EXPECT_EQ(MemberLines(Pakrun({"--list", "redone.pak"}).Out),
            MemberLines(Pakrun({"--list", "edited.pak"}).Out));
  EXPECT_EQ(FilesBelow("redone"), FilesBelow("edited"));
  EXPECT_NE(FilesBelow("redone"), FilesBelow("original"));
}

TEST_F(PakrunTest, NothingToUndoOrRedoIsALineAndStatusOne) {
  WriteFile("a.txt", "a");
  const TRun none = Pakrun(Commands({"OPEN t.pak", "UNDO"}));
  EXPECT_EQ(none.Status, 1);
  EXPECT_EQ(none.Err, "Error : nothing to undo in t.pak\n");
  // A new edit after an UNDO drops what could have been redone.
  const TRun dropped =
      Pakrun(Commands({"OPEN t.pak", "ADD a.txt", "UNDO", "ADD a.txt b.txt", "REDO"}));
  EXPECT_EQ(dropped.Status, 1);
  EXPECT_EQ(dropped.Err, "Error : nothing to redo in t.pak\n");
  // The history is the session's: the next run has nothing to undo.
  EXPECT_EQ(Pakrun(Commands({"OPEN t.pak", "UNDO"})).Status, 1);
  // COMPACT ends it, and says so.
  const TRun compacted = Pakrun(Commands({"OPEN t.pak", "ADD a.txt c.txt", "COMPACT", "UNDO"}));
  EXPECT_EQ(compacted.Status, 1);
  EXPECT_NE(compacted.Out.find("\nCompacting ends undo for t.pak\n"), std::string::npos)
      << compacted.Out;
  EXPECT_EQ(compacted.Err, "Error : nothing to undo in t.pak\n");
}

TEST_F(PakrunTest, UndoAndRedoAreJournalledAndPlayBackTheSame) {
  WriteFile("a.txt", std::string(3000, 'a'));
  WriteFile("b.txt", "b");
  const TRun run = Pakrun(Commands({"REC", "OPEN t.pak", "ADD a.txt", "ADD b.txt", "DELETE a.txt",
                                    "UNDO", "UNDO", "REDO", "ADD b.txt c.txt", "REC rec.cmd"}));
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(ReadFile("rec.cmd"),
            "OPEN t.pak\r\nADD a.txt a.txt\r\nADD b.txt b.txt\r\nDELETE a.txt\r\nUNDO\r\nUNDO\r\n"
            "REDO\r\nADD b.txt c.txt\r\n");
  std::filesystem::create_directory("again");
  for (const char* file : {"a.txt", "b.txt", "rec.cmd"})
    std::filesystem::copy_file(file, std::string("again/") + file);
  std::filesystem::current_path("again");
  EXPECT_EQ(Pakrun({"rec.cmd"}).Status, 0);
  std::filesystem::current_path("..");
  EXPECT_EQ(ReadFile("again/t.pak"), ReadFile("t.pak"));
}

// The members of the archive, each with its bytes; nothing when the file is
// no valid archive or a member lies outside it.
std::optional<std::map<std::string, std::string>> ArchiveContents(const std::string& path) {
  auto pak = TPakFile::Init(std::make_unique<TDosStream>(path, stOpenRead));
  if (!pak) return std::nullopt;
  std::map<std::string, std::string> members;
  for (const TPakEntry& entry : pak->Index().Entries()) {
    std::string bytes(static_cast<std::size_t>(std::max(entry.Length, 0)), '\0');
    const TPakResult<std::uint32_t> read =
        pak->ReadRange(entry, 0, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    if (!read.Ok() || read.Value != bytes.size()) return std::nullopt;
    members[PakToDosName(entry.Name)] = bytes;
  }
  return members;
}

// pakrun is killed at a random moment while it takes four edits back and
// forth over and over, each UNDO and REDO a commit: wherever the kill lands
// (in a directory's write, between the syncs, in memory), the archive is a
// valid one holding one of the five states the edits went through.
TEST_F(PakrunTest, KilledDuringUndoAndRedoTheArchiveIsTheStateBeforeOrAfter) {
  std::vector<TMember> base;
  for (int i = 0; i < 40; ++i)
    base.push_back(
        {"maps/m" + std::to_string(i) + ".bsp", std::string(100 + i * 97, 'a' + i % 26)});
  base.push_back({"readme.txt", "read me\n"});
  WriteFile("base.pak", PakBytes(base));
  WriteFile("new.txt", std::string(5000, 'n'));
  WriteFile("over.txt", std::string(7000, 'v'));
  std::vector<std::map<std::string, std::string>> states(1);
  for (const TMember& member : base) states[0][member.Name] = member.Data;
  states.push_back(states.back());
  states.back()["new.txt"] = std::string(5000, 'n');
  states.push_back(states.back());
  std::erase_if(states.back(),
                [](const auto& member) { return member.first.starts_with("maps/"); });
  states.push_back(states.back());
  states.back().erase("readme.txt");
  states.back()["docs/readme.txt"] = "read me\n";
  states.push_back(states.back());
  states.back()["new.txt"] = std::string(7000, 'v');

  const std::string edits =
      "OPEN t.pak\nADD new.txt\nDELETE maps/**\nRENAME readme.txt docs/readme.txt\n"
      "ADD over.txt new.txt\nINFO ready\n";
  std::string rounds;
  // Less than a pipe holds, so that it goes in one write.
  while (rounds.size() < 60000) rounds += "UNDO\nUNDO\nUNDO\nUNDO\nREDO\nREDO\nREDO\nREDO\n";
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMs(0, 25);
  std::vector<int> seen(states.size(), 0);
  for (int kill = 0; kill < 25; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill) + ", seed " + std::to_string(seed));
    std::filesystem::remove("t.pak");
    std::filesystem::copy_file("base.pak", "t.pak");
    std::filesystem::remove("feed.cmd");
    ASSERT_EQ(::mkfifo("feed.cmd", 0600), 0);
    const int feed = ::open("feed.cmd", O_RDWR);
    ASSERT_GE(feed, 0);
    const pid_t pid = Spawn({"feed.cmd"});
    ASSERT_EQ(::write(feed, edits.data(), edits.size()), static_cast<ssize_t>(edits.size()));
    // The output is written out before pakrun waits for the next line.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ReadFile("pakrun.out").find("Command>INFO ready") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_NE(ReadFile("pakrun.out").find("Command>INFO ready"), std::string::npos);
    for (std::size_t done = 0; done < rounds.size();) {
      const ssize_t n = ::write(feed, rounds.data() + done, rounds.size() - done);
      ASSERT_GT(n, 0);
      done += static_cast<std::size_t>(n);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    ::kill(pid, SIGKILL);
    const TRun run = Wait(pid);
    ::close(feed);
    EXPECT_EQ(run.Signal, SIGKILL);
    const auto contents = ArchiveContents("t.pak");
    ASSERT_TRUE(contents.has_value()) << "no valid archive";
    const auto state = std::find(states.begin(), states.end(), *contents);
    ASSERT_NE(state, states.end()) << "a state no edit made";
    ++seen[static_cast<std::size_t>(state - states.begin())];
  }
  std::string spread;
  for (int count : seen) spread += std::to_string(count) + " ";
  std::cout << "[          ] states found after the kills: " << spread << "\n";
}

}  // namespace

TEST_F(PakrunTest, DepsOfAStackNamesWhatIsMissingAndFailsTheRun) {
  std::filesystem::create_directories("quake/id1");
  std::filesystem::create_directories("quake/mod");
  WriteFile(
      "quake/id1/pak0.pak",
      PakBytes({{"maps/start.bsp", TReferenceFiles::Map(TReferenceFiles::TMap::Quake,
                                                        "{ \"classname\" \"worldspawn\" }\n"
                                                        "{ \"noise\" \"ambience/gone.wav\" }")}}));
  const TRun missing = Pakrun({"--deps", "--stack", "quake", "--game", "mod"});
  EXPECT_EQ(missing.Status, 1);
  EXPECT_EQ(Lines(missing.Out),
            (std::vector<std::string>{
                "Missing : sound/ambience/gone.wav (maps/start.bsp: entity 1 noise)",
                "1 file read, 1 reference, 1 missing"}));
  std::filesystem::create_directories("quake/mod/sound/ambience");
  WriteFile("quake/mod/sound/ambience/gone.wav", "RIFF");
  const TRun provided = Pakrun({"--deps", "--stack", "quake", "--game", "mod", "--format", "tsv"});
  EXPECT_EQ(provided.Status, 0);
  EXPECT_EQ(Lines(provided.Out),
            (std::vector<std::string>{"# missing\tfile\tsource\twhere",
                                      "# 1 file read, 1 reference, 0 missing"}));
  for (const std::vector<std::string>& usage : {std::vector<std::string>{"--deps"},
                                                {"--deps", "a.pak", "--stack", "quake"},
                                                {"--deps", "a.pak", "--game", "mod"},
                                                {"--deps", "--stack", "quake", "--strict"}}) {
    const TRun run = Pakrun(usage);
    EXPECT_EQ(run.Status, 2) << usage.back();
    EXPECT_NE(run.Err.find("Try 'pakrun --help'."), std::string::npos);
  }
}

namespace {

// A process that has ended, its id known: what a killed run's id becomes.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// A kill while UNPACK and EXTRACT replace a file (between naming the new file
// and renaming it over the old one) leaves the temporary beside it; the next
// run over that folder removes it, and those of running processes stay.
TEST_F(PakrunTest, TheNextRunRemovesTheTemporaryThatAKilledRunLeft) {
  if (::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  WriteFile("t.pak", PakBytes({{"a.txt", "new"}, {"sub/b.txt", "new b"}}));
  std::filesystem::create_directories("out/sub");
  WriteFile("out/a.txt", "old");
  for (const char* command : {"UNPACK ** out", "EXTRACT a.txt out"}) {
    SCOPED_TRACE(command);
    const TRun killed = Pakrun({"-c", "OPEN t.pak", "-c", command});
    ASSERT_EQ(killed.Status, 0) << killed.Err;
    WriteFile("out/a.txt", "old");
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
      ::execlp("strace", "strace", "-f", "-o", "/dev/null", "-e",
               "inject=rename,renameat,renameat2:signal=KILL", pakrunPath.c_str(), "-c",
               "OPEN t.pak", "-c", command, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator("out"))
      if (entry.path().filename().string().ends_with(".part"))
        left.push_back(entry.path().filename().string());
    if (left.empty()) GTEST_SKIP() << "strace could not stop pakrun at its rename";
    EXPECT_EQ(ReadFile("out/a.txt"), "old");
    // A temporary of a running process (this one) stays; one of a process
    // that has ended goes, in the folder and below; other names stay.
    const std::string running = ".a.txt.pakdesk-" + std::to_string(::getpid()) + "-0.part";
    const std::string ended = ".b.txt.pakdesk-" + std::to_string(EndedProcess()) + "-0.part";
    WriteFile("out/" + running, "running");
    WriteFile("out/sub/" + ended, "ended");
    WriteFile("out/.a.txt.123-0.part", "the user's");
    const TRun next = Pakrun({"-c", "OPEN t.pak", "-c", command});
    EXPECT_EQ(next.Status, 0) << next.Err;
    EXPECT_EQ(ReadFile("out/a.txt"), "new");
    for (const std::string& name : left) {
      EXPECT_FALSE(std::filesystem::exists("out/" + name)) << name;
    }
    EXPECT_TRUE(std::filesystem::exists("out/" + running));
    EXPECT_TRUE(std::filesystem::exists("out/.a.txt.123-0.part"));
    EXPECT_EQ(std::filesystem::exists("out/sub/" + ended),
              std::string(command).starts_with("EXTRACT"));
    std::filesystem::remove("out/" + running);
    std::filesystem::remove("out/sub/" + ended);
    std::filesystem::remove("out/.a.txt.123-0.part");
  }
}

TEST_F(PakrunTest, PngIsJournalledPlayedBackAndWrittenByPngTheSame) {
  // A wad of one 4x2 qpic, no palette anywhere: grey.
  std::string wad = "WAD2";
  const auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) wad += static_cast<char>(v >> 8 * i);
  };
  u32(1);
  u32(12 + 16);
  u32(4), u32(2);
  wad += std::string("\x00\x10\x20\x30\x40\x50\x60\xff", 8);
  u32(12), u32(16), u32(16);
  wad += std::string("B\0\0\0BAR", 7) + std::string(13, '\0');
  WriteFile("g.pak", PakBytes({{"gfx.wad", wad}}));

  const TRun record =
      Pakrun(Commands({"REC", "OPEN g.pak", "PNG gfx.wad/BAR a.png", "CLOSE", "REC rec.cmd"}));
  EXPECT_EQ(record.Status, 0) << record.Out << record.Err;
  EXPECT_NE(record.Out.find("Writing picture gfx.wad/BAR into a.png"), std::string::npos);
  EXPECT_EQ(ReadFile("rec.cmd"), "OPEN g.pak\r\nPNG gfx.wad/BAR a.png\r\nCLOSE\r\n");
  const std::string first = ReadFile("a.png");
  ASSERT_EQ(first.substr(1, 3), "PNG");
  std::filesystem::remove("a.png");
  EXPECT_EQ(Pakrun({"rec.cmd"}).Status, 0);
  EXPECT_EQ(ReadFile("a.png"), first);

  const TRun job = Pakrun({"--png", "g.pak", "gfx.wad", "b.png", "--member", "BAR"});
  EXPECT_EQ(job.Status, 0) << job.Err;
  EXPECT_EQ(job.Out, "Writing picture gfx.wad/BAR into b.png\n");
  EXPECT_EQ(ReadFile("b.png"), first);
  const TRun list = Pakrun({"--list", "--member", "gfx.wad", "g.pak"});
  EXPECT_EQ(list.Out, "BAR              qpic               4x2       16\n1 part, 16 bytes\n");
  const TRun missing = Pakrun({"--png", "g.pak", "gfx.wad/FOO", "c.png"});
  EXPECT_EQ(missing.Status, 1);
  EXPECT_EQ(missing.Err, "Error : no picture at gfx.wad/FOO: no part of that name\n");
  EXPECT_FALSE(std::filesystem::exists("c.png"));
}

// Twelve scripts that each run the next three times would run 3^11 scripts
// (sixteen ran 1.7 million lines in 10 s): one playback stops at 10,000 with
// one error line, and what follows it on the command line still runs.
TEST_F(PakrunTest, OnePlaybackRunsAtMostTenThousandScripts) {
  for (int i = 0; i < 12; ++i) {
    const std::string next = "RUNSCRIPT s" + std::to_string(i + 1) + ".cmd\r\n";
    WriteFile("s" + std::to_string(i) + ".cmd", next + next + next);
  }
  WriteFile("s12.cmd", "INFO leaf\r\n");
  const TRun run = Pakrun({"s0.cmd", "-c", "INFO after"});
  EXPECT_EQ(run.Status, 1);
  const std::vector<std::string> lines = Lines(run.Out);
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(),
                    [](const std::string& line) { return line.starts_with("Command>RUNSCRIPT "); }),
      10001);
  EXPECT_EQ(Lines(run.Err),
            (std::vector<std::string>{"Error : over 10000 scripts run; stopped at s12.cmd"}));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "Error : over 10000 scripts run; stopped at s12.cmd");
  EXPECT_EQ(lines.back(), "Command>INFO after");
}

// A script that is a named pipe with no writer keeps pakrun waiting in its
// open; a signal then ends the run by that signal, without an error line for
// the open it interrupted.
TEST_F(PakrunTest, ASignalWhileWaitingToOpenAScriptPipeEndsTheRunWithoutAnError) {
  ASSERT_EQ(::mkfifo("wait.cmd", 0600), 0);
  const pid_t pid = Spawn({"wait.cmd"});
  // Waits until pakrun sleeps in the open of the pipe (its wait channel
  // names the pipe's), however long the machine takes to get it there.
  const std::string wchan = "/proc/" + std::to_string(pid) + "/wchan";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (ReadFile(wchan).find("pipe") == std::string::npos &&
         ReadFile(wchan).find("partner") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ::kill(pid, SIGTERM);
  const TRun run = Wait(pid);
  EXPECT_EQ(run.Signal, SIGTERM);
  EXPECT_EQ(run.Out.find("IOError"), std::string::npos) << run.Out;
  EXPECT_EQ(run.Err.find("IOError"), std::string::npos) << run.Err;
}

// The bad inputs a modder meets, each with the exact line it gives and
// pakrun's status: nothing is said without its cause.
TEST_F(PakrunTest, EachBadInputGivesItsLineWithItsCause) {
  WriteFile("a.txt", "a");
  WriteFile("big.bin", std::string(8192, 'b'));
  WriteFile("secret.txt", "s");
  ::chmod("secret.txt", 0600);
  std::filesystem::create_directory("sd");
  WriteFile("sd/secret.txt", "s");
  ::chmod("sd/secret.txt", 0600);
  std::filesystem::create_directory("mine");
  ::chmod("mine", 0777);
  ::chmod(".", 0755);
  WriteFile("t.pak", PakBytes({{"A/X.TXT", "first"}, {"B/X.TXT", "second"}}));
  const std::string pak = ReadFile("t.pak");
  struct TCase {
    std::string Name;
    TRunAs As;
    std::vector<std::string> Commands;
    std::string Line;
    int Status;
  };
  const std::vector<TCase> cases{
      {"missing folder",
       TRunAs::Root,
       {"OPEN t.pak", "EXTRACT *.TXT nosuch"},
       "Error : can't create file nosuch/X.TXT (no such folder: nosuch)",
       1},
      {"read-only archive",
       TRunAs::Nobody,
       {"OPEN t.pak", "DELETE X.TXT"},
       "Error : write error (t.pak: Permission denied)",
       1},
      {"full disk",
       TRunAs::FileLimit4K,
       {"OPEN t.pak", "ADD big.bin"},
       "Error : write error (t.pak: File too large)",
       1},
      {"nothing matched",
       TRunAs::Root,
       {"OPEN t.pak", "EXTRACT *.WAV"},
       "Error : no member matches *.WAV",
       1},
      {"two files one name",
       TRunAs::Root,
       {"OPEN t.pak", "EXTRACT *.TXT"},
       "Warning : ./X.TXT written twice: B/X.TXT replaces A/X.TXT",
       1},
      {"permission denied",
       TRunAs::Nobody,
       {"OPEN mine/m.pak", "ADD secret.txt"},
       "Error  : can't open file secret.txt (Permission denied)",
       1},
      {"permission denied in a folder",
       TRunAs::Nobody,
       {"OPEN mine/m.pak", "ADD sd"},
       "Error  : can't open file sd/secret.txt (Permission denied)",
       1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TRun run = Wait(Spawn(Commands(c.Commands), "pakrun.out", c.As));
    if (run.Status == 77) {
      std::cout << "[ SKIPPED  ] " << c.Name << ": the refusal could not be made here\n";
      continue;
    }
    const std::vector<std::string> lines = Lines(run.Out);
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.Line), lines.end()) << run.Out;
    EXPECT_EQ(run.Status, c.Status) << run.Out << run.Err;
    EXPECT_EQ(ReadFile("t.pak"), pak) << "the archive changed";
  }
}

}  // namespace
