/*
 * Opens the stack of a request and either lists it whole or looks up one name in it. Both ways go
 * through OpenStack, which reports the sources left out and marks the run as failed while the work
 * goes on with the rest. In each file's copies the first is the winner and those behind it are
 * shadowed; all the output here rests on that order. A listing is built as one string before it is
 * written, so the error lines met on the way reach err first.
 */
#include "ops/stackjobs.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "game/gamestack.h"
#include "ops/messages.h"
#include "runtime/displaytext.h"

namespace {

void ErrorLine(std::ostream& err, const std::string& reason, const std::string& where) {
  // The line end is added outside the escaping, so it stays a real one whatever control characters
  // the reason or path holds.
  err << EscapeForTerminal(FormatText(txErrorInFile, {reason, where})) << '\n';
}

// The stack of the request, each source left out told on err; none after its
// error line.
std::unique_ptr<TGameStack> OpenStack(const TStackRequest& request, std::ostream& err,
                                      bool& problems) {
  std::vector<TStackProblem> leftOut;
  std::string error;
  // The request's Profile must be set, as it is dereferenced here without a test, and again by the
  // json listing.
  std::unique_ptr<TGameStack> stack = TGameStack::Open(
      request.BaseDir, request.Mod, GameProfileFor(*request.Profile), leftOut, error);
  for (const TStackProblem& problem : leftOut) ErrorLine(err, problem.Reason, problem.Path);
  // Set even when no stack comes back; later steps only ever turn the flag on, so a source left
  // out is never forgotten.
  problems = !leftOut.empty();
  if (!stack) err << EscapeForTerminal("Error : " + error) << '\n';
  return stack;
}

std::string_view KindName(TSourceKind kind) {
  switch (kind) {
    case TSourceKind::Pak: return "pak";
    case TSourceKind::Pk3: return "pk3";
    case TSourceKind::Folder: return "folder";
  }
  return "";
}

std::string Totals(const TGameStack& stack) {
  std::size_t shadowed = 0;
  // Every file needs at least one copy, or the unsigned subtraction would wrap. Files with 1 and 3
  // copies add 0 and 2, which gives "2 shadowed copies".
  for (const TStackFile& file : stack.Files()) shadowed += file.Copies.size() - 1;
  const auto count = [](std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
  };
  return count(stack.Files().size(), "file", "files") + " from " +
         count(stack.Sources().size(), "source", "sources") + ", " +
         count(shadowed, "shadowed copy", "shadowed copies");
}

// What --stack shows of each source's copies, escaped once a source: a
// pack's path, or a folder's path the loose file's name goes behind.
std::vector<std::string> SourceTexts(const TGameStack& stack) {
  // Kept in the order of Sources(), since a copy's Source number is used as the index into this
  // list.
  std::vector<std::string> texts;
  for (const auto& source : stack.Sources()) texts.push_back(EscapeForTerminal(source->Path()));
  return texts;
}

void AppendCopy(std::string& text, const TGameStack& stack, const std::vector<std::string>& sources,
                const TStackCopy& copy) {
  text += sources[static_cast<std::size_t>(copy.Source)];
  // A copy in a pack is shown by the pack's path alone; for a folder the name follows the path
  // directly, with no separator put in here.
  if (stack.SourceOf(copy).Kind() != TSourceKind::Folder) return;
  const std::string& name = stack.FileOf(copy).Name;
  text += ShownAsIs(name) ? name : EscapeForTerminal(name);
}

std::string Text(const TGameStack& stack) {
  // A name shown as it is (ShownAsIs), the usual one, is one cell a byte;
  // only the others take the general way.
  const std::vector<TStackFile>& files = stack.Files();
  // The column needs the widest name before the first line can be written, hence two passes. With
  // names 5 and 11 cells wide, the first is followed by 11 - 5 + 2 = 8 spaces and the second by 2.
  std::vector<std::size_t> widths(files.size());
  std::size_t width = 0;
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string_view name = files[i].Name;
    widths[i] = ShownAsIs(name) ? name.size()
                                : static_cast<std::size_t>(TextWidth(EscapeForTerminal(name)));
    width = std::max(width, widths[i]);
    // Only an estimate for the reserve below: a wrong one costs memory or a reallocation, not
    // output.
    bytes += 2 * name.size() + 32 * files[i].Copies.size();
  }
  const std::vector<std::string> sources = SourceTexts(stack);
  std::string text;
  text.reserve(bytes + files.size() * (width + 2));
  for (std::size_t i = 0; i < files.size(); ++i) {
    const TStackFile& file = files[i];
    if (ShownAsIs(file.Name)) {
      text += file.Name;
    } else {
      text += EscapeForTerminal(file.Name);
    }
    text.append(width - widths[i] + 2, ' ');
    AppendCopy(text, stack, sources, file.Copies.front());
    for (std::size_t c = 1; c < file.Copies.size(); ++c) {
      // The first shadowed copy opens the bracket and the line's end closes it under the same
      // condition: copies A, B and C give "A  (shadows B, C)".
      text += c == 1 ? "  (shadows " : ", ";
      AppendCopy(text, stack, sources, file.Copies[c]);
    }
    text += file.Copies.size() > 1 ? ")\n" : "\n";
  }
  return text + Totals(stack) + '\n';
}

// The winner's size and hash, each failure an error line.
struct TWinner {
  // Stays negative when the size could not be had; the tsv and json listings print it as it is.
  std::int64_t Size = -1;
  std::optional<std::string> Sha256;
};
TWinner Winner(const TGameStack& stack, const TStackFile& file, std::ostream& err, bool& failed) {
  TWinner winner;
  std::string error;
  winner.Size = stack.Size(file.Copies.front(), error);
  // No hash is tried after a failed size, so error still holds the size's reason and the file gets
  // one error line. When only the hash fails, the size is kept.
  if (winner.Size >= 0) winner.Sha256 = CopySha256(stack, file.Copies.front(), error);
  if (!winner.Sha256) {
    ErrorLine(err, error, stack.CopyText(file.Copies.front()) + ": " + std::string(file.Name));
    failed = true;
  }
  return winner;
}

std::string Tsv(const TGameStack& stack, std::ostream& err, bool& failed) {
  std::string text = "# name\tsource\tsize\tsha256\tshadowed\n";
  for (const TStackFile& file : stack.Files()) {
    const TWinner winner = Winner(stack, file, err, failed);
    std::string name = EscapeForTerminal(file.Name);
    // A name beginning with # would read as a header or totals line: "#a.txt" is written as
    // "\x23a.txt". This comes after the escaping, so the backslash put in is not itself escaped.
    if (!name.empty() && name.front() == '#') name.replace(0, 1, "\\x23");
    text += name + '\t' + EscapeForTerminal(stack.CopyText(file.Copies.front())) + '\t' +
            std::to_string(winner.Size) + '\t' + winner.Sha256.value_or("-");
    // One field for each shadowed copy, so the rows differ in length: a file with a single copy
    // ends after its hash.
    for (std::size_t c = 1; c < file.Copies.size(); ++c)
      text += '\t' + EscapeForTerminal(stack.CopyText(file.Copies[c]));
    text += '\n';
  }
  return text + "# " + Totals(stack) + '\n';
}

std::string Json(const TStackRequest& request, const TGameStack& stack, std::ostream& err,
                 bool& failed) {
  using json = nlohmann::ordered_json;
  json sources = json::array();
  for (const auto& source : stack.Sources())
    sources.push_back({{"path", source->Path()}, {"kind", KindName(source->Kind())}});
  json files = json::array();
  std::size_t shadowedCount = 0;
  for (const TStackFile& file : stack.Files()) {
    const TWinner winner = Winner(stack, file, err, failed);
    json shadowed = json::array();
    for (std::size_t c = 1; c < file.Copies.size(); ++c) {
      std::string error;
      shadowed.push_back({{"source", stack.CopyText(file.Copies[c])},
                          {"size", stack.Size(file.Copies[c], error)}});
    }
    shadowedCount += file.Copies.size() - 1;
    // The ordered json type writes keys as they were first assigned, so moving these lines changes
    // the output.
    json item;
    item["name"] = file.Name;
    item["name_hex"] = HexBytes(file.Name);
    item["source"] = stack.CopyText(file.Copies.front());
    item["size"] = winner.Size;
    // Both branches are wrapped in json because the conditional needs one type; a missing hash
    // becomes null here, where tsv has "-".
    item["sha256"] = winner.Sha256 ? json(*winner.Sha256) : json(nullptr);
    item["shadowed"] = std::move(shadowed);
    files.push_back(std::move(item));
  }
  json document;
  document["basedir"] = request.BaseDir;
  document["game"] = request.Mod.empty() ? json(nullptr) : json(request.Mod);
  document["profile"] = request.Profile->Name;
  document["sources"] = std::move(sources);
  document["files"] = std::move(files);
  document["totals"] = {{"files", stack.Files().size()},
                        {"sources", stack.Sources().size()},
                        {"shadowed", shadowedCount}};
  // ASCII only, as --list's json: bytes that are not UTF-8 become U+FFFD
  // (name_hex keeps them).
  return document.dump(-1, ' ', true, json::error_handler_t::replace) + '\n';
}

}  // namespace

int ListStack(const TStackRequest& request, TListFormat format, std::ostream& out,
              std::ostream& err) {
  bool failed = false;
  const std::unique_ptr<TGameStack> stack = OpenStack(request, err, failed);
  if (!stack) return 1;
  switch (format) {
    // The text listing reads no sizes or hashes, so only the other two formats can add failures of
    // their own.
    case TListFormat::Text: out << Text(*stack); break;
    case TListFormat::Tsv: out << Tsv(*stack, err, failed); break;
    case TListFormat::Json: out << Json(request, *stack, err, failed); break;
  }
  // Flushed before the state is tested, so that a write error still waiting in the buffer counts
  // in the result.
  out.flush();
  return out.good() && !failed ? 0 : 1;
}

int WhichInStack(const std::string& name, const TStackRequest& request, std::ostream& out,
                 std::ostream& err) {
  bool failed = false;
  const std::unique_ptr<TGameStack> stack = OpenStack(request, err, failed);
  if (!stack) return 1;
  // The lookup gives a file with the same order of copies as a listing: the provider in front,
  // then those it hides.
  const std::optional<TStackFile> file = stack->Find(name);
  if (!file) {
    err << EscapeForTerminal("Error : " + name + " is in none of the sources") << '\n';
    return 1;
  }
  const auto line = [&](const std::string& text) { out << EscapeForTerminal(text) << '\n'; };
  line(name + ": provided by " + stack->CopyText(file->Copies.front()));
  for (std::size_t c = 1; c < file->Copies.size(); ++c)
    line(name + ": shadowed in " + stack->CopyText(file->Copies[c]));
  out.flush();
  // A source left out gives 1 even though the name was found and its lines were printed.
  return out.good() && !failed ? 0 : 1;
}
