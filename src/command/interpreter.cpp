#include "command/interpreter.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "ops/messages.h"
#include "runtime/termination.h"

namespace {

constexpr std::string_view echoPrefix = "Command>";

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

bool NeedsAsking(const TVerb& verb, const TSession& session, const TCommandArgs& args) {
  switch (verb.AskWhen) {
    case TAskWhen::Never: return false;
    case TAskWhen::NoFirstArgument: return args.Arg1.empty();
    case TAskWhen::NoSecondArgument: return args.Arg2.empty();
    case TAskWhen::RecordingWithoutArgument: return session.Recording() && args.Arg1.empty();
    case TAskWhen::Recording: return session.Recording();
  }
  return false;
}

// An echo is an echo, but for a message verb whose text (behind the verb and
// its separator) begins with the error marker.
TReportKind EchoKind(const TVerb* verb, std::string_view command) {
  if (verb == nullptr || !verb->EchoIsMessage || command.size() <= verb->Name.size())
    return TReportKind::Echo;
  const std::string_view message = command.substr(verb->Name.size() + 1);
  return message.starts_with(TextEntry(txErrorMarker)) ? TReportKind::Failure : TReportKind::Echo;
}

}  // namespace

std::string UpcaseText(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpcaseChar(c);
  return result;
}

TParsedCommand ParseCommand(std::string_view text) {
  TParsedCommand parsed;
  parsed.Verb = MatchVerb(text);
  if (parsed.Verb == nullptr) return parsed;
  std::string_view rest = text.substr(parsed.Verb->Name.size());
  if (rest.empty()) return parsed;
  rest.remove_prefix(1);  // the separator, whatever character it is
  parsed.Arg1 = TakeWord(rest);
  if (!rest.empty()) {
    parsed.Arg2 = TakeWord(rest);
    parsed.Arg2Given = true;
  }
  return parsed;
}

void ExecuteCommand(TSession& session, std::string_view text) {
  // The text may live in a buffer that the action changes (a script line).
  const std::string command(text);
  // Esc in the progress window stops the operation it was pressed for (and
  // the script that ran it), not the next command.
  ClearStop();
  TReporter& reporter = session.Reporter();
  // However the command ends: what the reporter holds for its end goes out.
  struct TCommandEnd {
    TReporter& Reporter;
    ~TCommandEnd() { Reporter.EndCommand(); }
  } commandEnd{reporter};
  const TParsedCommand parsed = ParseCommand(command);
  reporter.Report(EchoKind(parsed.Verb, command), std::string(echoPrefix) + command);
  if (parsed.Verb == nullptr) {
    reporter.Report(TReportKind::Warning, TextEntry(txUnknownCommand));
    return;
  }
  const TVerb& verb = *parsed.Verb;
  if (verb.Ready != nullptr && !verb.Ready(session)) return;
  TCommandArgs args{parsed.Arg1, parsed.Arg2, parsed.Arg2Given, {}};
  if (NeedsAsking(verb, session, args)) {
    // Stopping a recording offers the name it was started with.
    if (verb.Question == TQuestion::SaveRecording) args.Arg1 = session.RecordingName;
    switch (session.Prompter().Ask(verb, args)) {
      case TAnswer::Given: break;
      case TAnswer::Refused: return;
      case TAnswer::Cancelled:
        if (verb.Cancelled) reporter.Report(TReportKind::Progress, TextEntry(*verb.Cancelled));
        if (!verb.RunsWhenCancelled) return;
        args.Arg1.clear();
        break;
    }
  }
  if (verb.Complete != nullptr) verb.Complete(args);
  if (!verb.JournalAs.empty()) {
    const std::string& arg1 = args.JournalArg1.empty() ? args.Arg1 : args.JournalArg1;
    session.JournalCommand(verb.JournalAs, verb.JournalArgs >= 1 ? arg1 : std::string(),
                           verb.JournalArgs >= 2 ? args.Arg2 : std::string());
  }
  verb.Action(session, args);
}
