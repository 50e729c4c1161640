#include "ops/listformat.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "ops/messages.h"
#include "runtime/displaytext.h"

namespace {

constexpr std::size_t nameColumn = 56;
// Lines go out once they fill this much.
constexpr std::size_t listingRun = 64 * 1024;

std::string StoredName(const TPakEntry& entry) { return PakToDosName(entry.Name); }

std::size_t Columns(std::string_view text) { return static_cast<std::size_t>(TextWidth(text)); }

// A name of printable ASCII, the usual one, is one cell a byte and needs no
// escapes.
bool Plain(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

void AppendNumber(std::string& out, std::int64_t value, std::size_t width = 0) {
  char digits[24];
  const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), value);
  (void)error;  // 24 characters hold every 64-bit number
  const auto length = static_cast<std::size_t>(end - digits);
  if (length < width) out.append(width - length, ' ');
  out.append(digits, length);
}

std::string Totals(const TPakTotals& totals) {
  const auto count = [](std::int64_t n, const char* one, const char* many) {
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
  };
  return count(totals.Members, "member", "members") + ", " +
         count(totals.MemberBytes, "byte", "bytes") + ", " +
         count(totals.UnusedBytes, "unused byte", "unused bytes");
}

// The lines of a listing on their way out, a run at a time.
class TListingRun {
 public:
  explicit TListingRun(std::ostream& out) : out_(out) { text_.reserve(listingRun + 512); }
  ~TListingRun() { Send(); }
  TListingRun(const TListingRun&) = delete;
  TListingRun& operator=(const TListingRun&) = delete;
  std::string& Text() { return text_; }
  // Sends the run once it is full.
  void LineDone() {
    if (text_.size() >= listingRun) Send();
  }
  void Send() {
    out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }

 private:
  std::ostream& out_;
  std::string text_;
};

std::string JsonText(const nlohmann::ordered_json& value) {
  // ASCII only, so that no byte of a name reaches a terminal raw; bytes that
  // are not UTF-8 become U+FFFD (name_hex keeps them).
  return value.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
}

// The stored name's bytes, up to the first NUL, in place.
std::string_view NameBytes(const TPakEntry& entry) {
  return {entry.Name.data(), ::strnlen(entry.Name.data(), entry.Name.size())};
}

TPakError WriteText(const TPakTotals& totals, const TMemberWalk& walk, std::ostream& out) {
  std::size_t width = nameColumn;
  const TPakError measured = walk([&width](const TListedMember& member) {
    const std::string_view name = NameBytes(member.Entry);
    width =
        std::max(width, Plain(name) ? name.size() : Columns(EscapeForTerminal(std::string(name))));
  });
  if (measured != pakOk) return measured;
  TListingRun run(out);
  std::string& text = run.Text();
  const TPakError walked = walk([&](const TListedMember& member) {
    const std::string_view name = NameBytes(member.Entry);
    std::size_t cells = name.size();
    if (Plain(name)) {
      text += name;
    } else {
      const std::string shown = EscapeForTerminal(std::string(name));
      cells = Columns(shown);
      text += shown;
    }
    text.append(width - cells + 1, ' ');
    AppendNumber(text, member.Entry.Position, 8);
    text += ' ';
    AppendNumber(text, member.Entry.Length, 8);
    text += '\n';
    run.LineDone();
  });
  if (walked == pakOk) text += Totals(totals) + '\n';
  return walked;
}

TPakError WriteTsv(const TPakTotals& totals, const TMemberWalk& walk, std::ostream& out) {
  TListingRun run(out);
  std::string& text = run.Text();
  text += "# name\tposition\tsize\tsha256\n";
  const TPakError walked = walk([&](const TListedMember& member) {
    std::string name = EscapeForTerminal(StoredName(member.Entry));
    if (!name.empty() && name.front() == '#') name.replace(0, 1, "\\x23");
    text += name;
    text += '\t';
    AppendNumber(text, member.Entry.Position);
    text += '\t';
    AppendNumber(text, member.Entry.Length);
    text += '\t';
    text += member.Sha256.value_or("-");
    text += '\n';
    run.LineDone();
  });
  if (walked == pakOk) text += "# " + Totals(totals) + '\n';
  return walked;
}

TPakError WriteJson(const std::string& archive, const TPakTotals& totals, const TMemberWalk& walk,
                    std::ostream& out) {
  TListingRun run(out);
  std::string& text = run.Text();
  text += "{\"archive\":" + JsonText(archive) + ",\"members\":[";
  bool first = true;
  const TPakError walked = walk([&](const TListedMember& member) {
    const std::string name = StoredName(member.Entry);
    nlohmann::ordered_json item;
    item["name"] = name;
    item["name_hex"] = HexBytes(name);
    item["position"] = member.Entry.Position;
    item["size"] = member.Entry.Length;
    item["sha256"] =
        member.Sha256 ? nlohmann::ordered_json(*member.Sha256) : nlohmann::ordered_json(nullptr);
    if (!first) text += ',';
    first = false;
    text += JsonText(item);
    run.LineDone();
  });
  if (walked != pakOk) return walked;
  nlohmann::ordered_json sums = {{"members", totals.Members},
                                 {"bytes", totals.MemberBytes},
                                 {"unused", totals.UnusedBytes},
                                 {"file_size", totals.FileSize}};
  text += "],\"totals\":" + JsonText(sums) + "}\n";
  return pakOk;
}

}  // namespace

std::optional<TListFormat> ListFormatNamed(std::string_view name) {
  if (name == "text") return TListFormat::Text;
  if (name == "tsv") return TListFormat::Tsv;
  if (name == "json") return TListFormat::Json;
  return std::nullopt;
}

bool ListFormatHashes(TListFormat format) { return format != TListFormat::Text; }

std::string HexBytes(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    hex += digits[byte >> 4];
    hex += digits[byte & 0x0F];
  }
  return hex;
}

TPakError WriteListing(TListFormat format, const std::string& archive, const TPakTotals& totals,
                       const TMemberWalk& walk, std::ostream& out) {
  switch (format) {
    case TListFormat::Text: return WriteText(totals, walk, out);
    case TListFormat::Tsv: return WriteTsv(totals, walk, out);
    case TListFormat::Json: return WriteJson(archive, totals, walk, out);
  }
  return pakOk;
}

TPakError WriteArchiveListing(TPakFile& pak, const std::string& archive, TListFormat format,
                              std::ostream& out) {
  const bool hashes = ListFormatHashes(format);
  return WriteListing(
      format, archive, ListingTotals(pak),
      [&pak, hashes](const std::function<void(const TListedMember&)>& each) {
        return ForEachListedMember(pak, hashes, each);
      },
      out);
}
