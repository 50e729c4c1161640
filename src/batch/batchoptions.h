// The batch runner's command line: scripts and -c commands (run in the order
// given), --list ARCHIVE, --help and --version.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct TBatchOptions {
  enum class TMode { Run, List, Help, Version, UsageError };
  TMode Mode = TMode::UsageError;
  // Run: the command texts, a script given as RUNSCRIPT and its name.
  std::vector<std::string> Commands;
  // List: the archive.
  std::string Archive;
  // UsageError: what is wrong.
  std::string Problem;
};

TBatchOptions ParseBatchOptions(const std::vector<std::string>& args);

// The --help text; its list of commands comes from the verb table.
std::string BatchUsageText();
extern const std::string_view BatchVersionText;
