#include "ops/listformat.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "ops/messages.h"
#include "runtime/displaytext.h"

namespace {

constexpr std::size_t nameColumn = 56;

std::string StoredName(const TPakEntry& entry) { return PakToDosName(entry.Name); }

std::size_t Columns(std::string_view text) { return static_cast<std::size_t>(TextWidth(text)); }

std::string Number(std::int64_t value, int width) {
  std::array<char, 24> text{};
  std::snprintf(text.data(), text.size(), "%*lld", width, static_cast<long long>(value));
  return text.data();
}

std::string Totals(const TPakListing& listing) {
  const auto count = [](std::int64_t n, const char* one, const char* many) {
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
  };
  return count(static_cast<std::int64_t>(listing.Members.size()), "member", "members") + ", " +
         count(listing.MemberBytes, "byte", "bytes") + ", " +
         count(listing.UnusedBytes, "unused byte", "unused bytes");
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

std::string ListingText(const TPakListing& listing) {
  // A name of printable ASCII, the usual one, is one cell a byte and needs no
  // escapes; only the others take the general way.
  std::vector<std::string> shown(listing.Members.size());
  std::vector<std::size_t> widths(listing.Members.size());
  std::size_t width = nameColumn;
  for (std::size_t i = 0; i < listing.Members.size(); ++i) {
    std::string name = StoredName(listing.Members[i].Entry);
    const bool plain =
        std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    shown[i] = plain ? std::move(name) : EscapeForTerminal(name);
    widths[i] = plain ? shown[i].size() : Columns(shown[i]);
    width = std::max(width, widths[i]);
  }
  std::string text;
  text.reserve(listing.Members.size() * (width + 20) + 64);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const TPakEntry& entry = listing.Members[i].Entry;
    text += shown[i];
    text.append(width - widths[i], ' ');
    text += ' ' + Number(entry.Position, 8) + ' ' + Number(entry.Length, 8) + '\n';
  }
  return text + Totals(listing) + '\n';
}

std::string ListingTsv(const TPakListing& listing) {
  std::string text = "# name\tposition\tsize\tsha256\n";
  for (const TListedMember& member : listing.Members) {
    std::string name = EscapeForTerminal(StoredName(member.Entry));
    if (!name.empty() && name.front() == '#') name.replace(0, 1, "\\x23");
    text += name + '\t' + std::to_string(member.Entry.Position) + '\t' +
            std::to_string(member.Entry.Length) + '\t' + member.Sha256.value_or("-") + '\n';
  }
  return text + "# " + Totals(listing) + '\n';
}

std::string ListingJson(const std::string& archive, const TPakListing& listing) {
  nlohmann::ordered_json members = nlohmann::ordered_json::array();
  for (const TListedMember& member : listing.Members) {
    const std::string name = StoredName(member.Entry);
    nlohmann::ordered_json item;
    item["name"] = name;
    item["name_hex"] = HexBytes(name);
    item["position"] = member.Entry.Position;
    item["size"] = member.Entry.Length;
    item["sha256"] =
        member.Sha256 ? nlohmann::ordered_json(*member.Sha256) : nlohmann::ordered_json(nullptr);
    members.push_back(std::move(item));
  }
  nlohmann::ordered_json document;
  document["archive"] = archive;
  document["members"] = std::move(members);
  document["totals"] = {{"members", listing.Members.size()},
                        {"bytes", listing.MemberBytes},
                        {"unused", listing.UnusedBytes},
                        {"file_size", listing.FileSize}};
  // ASCII only, so that no byte of a name reaches a terminal raw; bytes that
  // are not UTF-8 become U+FFFD (name_hex keeps them).
  return document.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace) + '\n';
}
