#include "command/interpreter.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "command/actions.h"
#include "command/session.h"
#include "ops/messages.h"

namespace {

constexpr std::string_view echoPrefix = "Command>";
constexpr std::size_t maxJournalLine = 255;

char UpcaseChar(char c) {
  switch (static_cast<unsigned char>(c)) {
    case 132: return static_cast<char>(142);
    case 148: return static_cast<char>(153);
    case 129: return static_cast<char>(154);
    default: break;
  }
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return c;
}

constexpr char quote = '"';

// The argument in double quotes at the start of rest, with the length it
// takes there: inside the quotes a doubled quote stands for one, and the
// closing quote is followed by a blank or the end. Nothing when rest holds no
// such argument.
std::optional<std::pair<std::string, std::size_t>> QuotedWord(std::string_view rest) {
  if (rest.empty() || rest.front() != quote) return std::nullopt;
  std::string word;
  for (std::size_t i = 1; i < rest.size(); ++i) {
    if (rest[i] != quote) {
      word += rest[i];
    } else if (i + 1 < rest.size() && rest[i + 1] == quote) {
      word += quote;
      ++i;
    } else if (i + 1 == rest.size() || rest[i + 1] == ' ') {
      return std::make_pair(std::move(word), i + 1);
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// The next argument, taken off rest with the blank behind it: a quoted one
// (see QuotedWord), or else the text up to the first blank, quotes and all.
// Any name can thus be written, and journalled names come back whole.
std::string TakeWord(std::string_view& rest) {
  if (auto quoted = QuotedWord(rest)) {
    rest = rest.substr(std::min(quoted->second + 1, rest.size()));
    return std::move(quoted->first);
  }
  const std::size_t blank = rest.find(' ');
  std::string word(rest.substr(0, blank));
  rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
  return word;
}

// In a batch run: the text naming what the command leaves out that only a
// dialog could ask for, or -1 when it needs no dialog.
int ArgumentOnlyADialogGives(const TParsedCommand& parsed) {
  const bool recording = Session().Journal != nullptr;
  const bool noName = parsed.Arg1.empty();
  switch (parsed.Verb) {
    case vbOpen:
    case vbCreate: return noName ? txArchiveNameNeeded : -1;
    case vbAdd: return noName ? txDosFileNeeded : -1;
    case vbExtract: return noName ? txWildcardNeeded : -1;
    case vbRunScript: return noName ? txScriptNameNeeded : -1;
    case vbRec: return recording && noName ? txRecordingNameNeeded : -1;
    // QUIT saves a running recording and takes no name: REC has to save it first.
    case vbQuit: return recording ? txQuitRecordingNeeded : -1;
    default: return -1;
  }
}

}  // namespace

std::string UpcaseText(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpcaseChar(c);
  return result;
}

TParsedCommand ParseCommand(std::string_view text) {
  TParsedCommand parsed;
  for (std::size_t v = 0; v < VerbTable.size(); ++v) {
    if (UpcaseText(text.substr(0, VerbTable[v].size())) == VerbTable[v]) {
      parsed.Verb = static_cast<int>(v);
      break;
    }
  }
  if (parsed.Verb < 0) return parsed;

  std::string_view rest = text.substr(VerbTable[static_cast<std::size_t>(parsed.Verb)].size());
  if (rest.empty()) return parsed;
  rest.remove_prefix(1);  // the separator, whatever character it is
  parsed.Arg1 = TakeWord(rest);
  if (!rest.empty()) parsed.Arg2 = TakeWord(rest);
  return parsed;
}

void ExecuteCommand(std::string_view text) {
  // The text may live in a buffer that the action changes (a script line).
  const std::string command(text);
  WriteMsgLn(std::string(echoPrefix) + command);
  const TParsedCommand parsed = ParseCommand(command);
  if (Session().Batch) {
    if (const int missing = ArgumentOnlyADialogGives(parsed); missing >= 0) {
      const std::string verb(VerbTable[static_cast<std::size_t>(parsed.Verb)]);
      WriteMsgLn(FormatMsg(TextEntry(txNeedsArgument), {verb, std::string(TextEntry(missing))}));
      return;
    }
  }
  switch (parsed.Verb) {
    case vbOpen:
      if (parsed.Arg1.empty()) {
        SelectPakFile(false);
      } else {
        OpenPak(parsed.Arg1);
      }
      break;
    case vbClose:
      ClosePak();
      break;
    case vbInfo:
      break;
    case vbAdd:
      if (parsed.Arg1.empty()) {
        DoAdd({}, {});
      } else {
        DoAdd(parsed.Arg1, parsed.Arg2);
      }
      break;
    case vbExtract:
      DoExtract(parsed.Arg1, parsed.Arg2);
      break;
    case vbRunScript:
      RunScript(parsed.Arg1);
      break;
    case vbAbout:
      ShowAbout();
      break;
    case vbCreate:
      if (parsed.Arg1.empty()) {
        SelectPakFile(true);
      } else {
        OpenPak(parsed.Arg1);
      }
      break;
    case vbQuit:
      DoQuit();
      break;
    case vbRec:
      ToggleRecording(parsed.Arg1);
      break;
    default:
      WriteMsgLn(TextEntry(txUnknownCommand));
      break;
  }
}

std::string QuoteArgument(std::string_view argument) {
  // Bare, a name reads back as itself unless it is empty, holds a blank or
  // begins with a quote.
  if (!argument.empty() && argument.find(' ') == std::string_view::npos && argument.front() != quote)
    return std::string(argument);
  std::string quoted(1, quote);
  for (const char c : argument) {
    quoted += c;
    if (c == quote) quoted += quote;
  }
  quoted += quote;
  return quoted;
}

void JournalCommand(std::string_view verb, std::string_view arg1, std::string_view arg2) {
  TJournal* journal = Session().Journal.get();
  if (journal == nullptr) return;
  std::string line(verb);
  // An empty first argument before a second one (a dialog's first field left
  // empty) is written as "", or the second would be read back as the first.
  if (!arg1.empty() || !arg2.empty()) (line += ' ') += QuoteArgument(arg1);
  if (!arg2.empty()) (line += ' ') += QuoteArgument(arg2);
  if (line.size() > maxJournalLine) line.resize(maxJournalLine);
  journal->Insert(std::move(line));
}
