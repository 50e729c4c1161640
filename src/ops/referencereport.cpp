/*
 * Renders the result of a reference check as text, tab-separated rows or one JSON document, with
 * ReferenceCheckIn choosing among them. Text and rows pass names through EscapeForTerminal and add
 * their own tabs and line ends afterwards, so that these stay real separators; JSON relies on the
 * library's escaping. Only JSON carries the unread files, which otherwise come out through
 * UnreadFileLine.
 */
#include "ops/referencereport.h"

#include <nlohmann/json.hpp>

#include "ops/messages.h"

namespace {

std::string Totals(const TReferenceCheck& check) {
  const auto count = [](std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
  };
  return count(check.FilesRead, "file read", "files read") + ", " +
         count(check.References, "reference", "references") + ", " +
         std::to_string(check.Missing.size()) + " missing";
}

// A tsv field: escaped, its tabs and line ends too, so that a field never
// splits a line.
std::string Field(const std::string& text) { return EscapeForTerminal(text); }

}  // namespace

std::string ReferenceCheckText(const TReferenceCheck& check) {
  std::string text;
  for (const TMissingFile& file : check.Missing) {
    std::string referrers;
    for (const TReferrer& referrer : file.Referrers)
      referrers += (referrers.empty() ? "" : ", ") + referrer.File + ": " + referrer.Where;
    // One line for each missing file, however many files refer to it, with the referrers joined by
    // commas.
    text += EscapeForTerminal("Missing : " + file.Name + " (" + referrers + ")") + '\n';
  }
  return text + Totals(check) + '\n';
}

// One row for each referrer, so a missing file that three others name takes three rows, each
// repeating its name. Lines starting with "# " are the heading and the totals.
std::string ReferenceCheckTsv(const TReferenceCheck& check) {
  std::string text = "# missing\tfile\tsource\twhere\n";
  for (const TMissingFile& file : check.Missing) {
    const std::string name = Field(file.Name);
    // A name that starts with '#' would look like a heading line, so "#a" is written as "\x23a".
    // This comes after the escaping, which therefore does not touch the added backslash.
    for (const TReferrer& referrer : file.Referrers)
      text += (name.starts_with('#') ? "\\x23" + name.substr(1) : name) + '\t' +
              Field(referrer.File) + '\t' + Field(referrer.Source) + '\t' + Field(referrer.Where) +
              '\n';
  }
  return text + "# " + Totals(check) + '\n';
}

std::string ReferenceCheckJson(const TReferenceCheck& check) {
  nlohmann::ordered_json missing = nlohmann::ordered_json::array();
  for (const TMissingFile& file : check.Missing) {
    nlohmann::ordered_json referrers = nlohmann::ordered_json::array();
    for (const TReferrer& referrer : file.Referrers)
      referrers.push_back(
          {{"file", referrer.File}, {"source", referrer.Source}, {"where", referrer.Where}});
    missing.push_back({{"name", file.Name}, {"referrers", std::move(referrers)}});
  }
  nlohmann::ordered_json unread = nlohmann::ordered_json::array();
  for (const TUnreadFile& file : check.Unread)
    unread.push_back({{"file", file.File}, {"source", file.Source}, {"reason", file.Reason}});
  // The ordered type keeps the keys in the order they are set here, and the indent of -1 below
  // puts the whole document on one line.
  nlohmann::ordered_json document;
  document["missing"] = std::move(missing);
  document["unread"] = std::move(unread);
  document["totals"] = {{"files_read", check.FilesRead},
                        {"references", check.References},
                        {"missing", check.Missing.size()}};
  // ASCII only; bytes that are not UTF-8 become U+FFFD.
  return document.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace) + '\n';
}

std::string ReferenceCheckIn(TListFormat format, const TReferenceCheck& check) {
  // Text leaves the switch and shares the final return with a value outside the enumerators.
  switch (format) {
    case TListFormat::Tsv: return ReferenceCheckTsv(check);
    case TListFormat::Json: return ReferenceCheckJson(check);
    case TListFormat::Text: break;
  }
  return ReferenceCheckText(check);
}

std::string UnreadFileLine(const TUnreadFile& file) {
  return EscapeForTerminal("Error : " + file.File + " (" + file.Source +
                           ") could not be read: " + file.Reason);
}
