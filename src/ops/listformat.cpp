#include "ops/listformat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <utility>

#include "ops/messages.h"
#include "ops/outputrun.h"
#include "runtime/displaytext.h"

namespace {

constexpr std::size_t nameColumn = 56;

// Cells, not bytes: padding by size() would put the numbers out of line after a name with
// multi-byte characters.
std::size_t Columns(std::string_view text) { return static_cast<std::size_t>(TextWidth(text)); }

// A stored name as a listing takes it: its bytes up to the first NUL, and
// whether they are all printable ASCII, the usual case, which is one cell a
// byte and needs no escapes.
struct TNameBytes {
  std::string_view Bytes;
  bool Plain = true;
};

bool PlainByte(char c) { return c >= 0x20 && c < 0x7F; }

// Read eight bytes at a time where words are little-endian: the first NUL
// ends the name, and the bytes before it are checked all at once.
TNameBytes ReadName(const TPakEntry& entry) {
  const char* name = entry.Name.data();
  if constexpr (std::endian::native != std::endian::little) {
    const std::string_view bytes(name, ::strnlen(name, pakNameSize));
    return {bytes, std::all_of(bytes.begin(), bytes.end(), PlainByte)};
  }
  constexpr std::uint64_t ones = 0x0101010101010101ULL;
  constexpr std::uint64_t highs = 0x8080808080808080ULL;
  static_assert(pakNameSize % 8 == 0, "a name is whole words");
  bool plain = true;
  for (std::size_t i = 0; i < pakNameSize; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, name + i, sizeof word);
    // The lowest byte flagged here is the first NUL.
    const std::uint64_t nuls = (word - ones) & ~word & highs;
    const int kept = nuls != 0 ? std::countr_zero(nuls) / 8 : 8;
    const std::uint64_t keep = kept == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * kept)) - 1;
    // The bytes from the NUL on are taken as 'A', which is plain.
    const std::uint64_t shown = (word & keep) | (0x41 * ones & ~keep);
    const std::uint64_t below = (shown - 0x20 * ones) & ~shown & highs;  // under 0x20
    const std::uint64_t above = ((shown + ones) | shown) & highs;        // 0x7F and up
    plain = plain && (below | above) == 0;
    if (kept < 8) return {{name, i + static_cast<std::size_t>(kept)}, plain};
  }
  return {{name, pakNameSize}, plain};
}

std::string Totals(const TPakTotals& totals) {
  const auto count = [](std::int64_t n, const char* one, const char* many) {
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
  };
  return count(totals.Members, "member", "members") + ", " +
         count(totals.MemberBytes, "byte", "bytes") + ", " +
         count(totals.UnusedBytes, "unused byte", "unused bytes");
}

// Blanks, written in whole blocks of this many: a line's room holds one more
// block than its blanks need.
constexpr std::size_t blankBlock = 64;

char* PutBlanks(char* at, std::size_t count) {
  static constexpr std::array<char, blankBlock> blanks = [] {
    std::array<char, blankBlock> block{};
    block.fill(' ');
    return block;
  }();
  for (std::size_t done = 0; done < count; done += blankBlock)
    std::memcpy(at + done, blanks.data(), blankBlock);
  return at + count;
}

// The number in decimal, right-aligned in width characters (wider when it
// needs more). The columns' numbers, below 10^8, are written in place.
char* PutNumber(char* at, std::int64_t value, std::size_t width = 0) {
  if (width == 8 && value >= 0 && value < 100'000'000) {
    std::memcpy(at, "        ", 8);
    char* digit = at + 8;
    do {
      *--digit = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    return at + 8;
  }
  char digits[24];
  const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), value);
  (void)error;  // 24 characters hold every 64-bit number
  const auto length = static_cast<std::size_t>(end - digits);
  if (length < width) at = PutBlanks(at, width - length);
  return Put(at, {digits, length});
}

std::string JsonText(const nlohmann::ordered_json& value) {
  // ASCII only, so that no byte of a name reaches a terminal raw; bytes that
  // are not UTF-8 become U+FFFD (name_hex keeps them).
  return value.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
}

// Whether the name is shown escaped, as all of pakrun's lines show text: a
// byte that is not printable ASCII as \xNN, and so a backslash as \\, so
// that no two names look alike.
bool ShownEscaped(const TNameBytes& name) {
  return !name.Plain || name.Bytes.find('\\') != std::string_view::npos;
}

TPakError WriteText(const TPakTotals& totals, std::size_t width, const TMemberWalk& walk,
                    std::ostream& out) {
  TOutputRun run(out);
  const TPakError walked = walk([&](const TListedMember& member) {
    const TNameBytes name = ReadName(member.Entry);
    std::string shown;
    const bool escaped = ShownEscaped(name);
    std::size_t cells = name.Bytes.size();
    if (escaped) {
      shown = EscapeForTerminal(std::string(name.Bytes));
      cells = Columns(shown);
    }
    const std::size_t blanks = width - cells + 1;
    char* at = run.Room(std::max(shown.size(), pakNameSize) + blanks + 3 * blankBlock);
    if (!escaped) {
      // The whole name field at once; the blanks go over what follows the name.
      std::memcpy(at, member.Entry.Name.data(), pakNameSize);
      at += name.Bytes.size();
    } else {
      at = Put(at, shown);
    }
    at = PutBlanks(at, blanks);
    at = PutNumber(at, member.Entry.Position, 8);
    *at++ = ' ';
    at = PutNumber(at, member.Entry.Length, 8);
    *at++ = '\n';
    run.LineDone(at);
  });
  if (walked == pakOk) run.Append(Totals(totals) + '\n');
  return walked;
}

TPakError WriteTsv(const TPakTotals& totals, const TMemberWalk& walk, std::ostream& out) {
  TOutputRun run(out);
  run.Append("# name\tposition\tsize\tsha256\n");
  const TPakError walked = walk([&](const TListedMember& member) {
    const TNameBytes name = ReadName(member.Entry);
    std::string shown;
    std::string_view text = name.Bytes;
    if (ShownEscaped(name)) {
      shown = EscapeForTerminal(std::string(name.Bytes));
      text = shown;
    }
    const std::string_view hash = member.Sha256 ? std::string_view(*member.Sha256) : "-";
    char* at = run.Room(text.size() + 3 + hash.size() + 2 * 24 + 4);
    if (!text.empty() && text.front() == '#') {
      at = Put(at, "\\x23");
      text.remove_prefix(1);
    }
    at = Put(at, text);
    *at++ = '\t';
    at = PutNumber(at, member.Entry.Position);
    *at++ = '\t';
    at = PutNumber(at, member.Entry.Length);
    *at++ = '\t';
    at = Put(at, hash);
    *at++ = '\n';
    run.LineDone(at);
  });
  if (walked == pakOk) run.Append("# " + Totals(totals) + '\n');
  return walked;
}

TPakError WriteJson(const std::string& archive, const TPakTotals& totals, const TMemberWalk& walk,
                    std::ostream& out) {
  static constexpr char hexDigits[] = "0123456789abcdef";
  TOutputRun run(out);
  run.Append("{\"archive\":" + JsonText(archive) + ",\"members\":[");
  bool first = true;
  const TPakError walked = walk([&](const TListedMember& member) {
    const TNameBytes stored = ReadName(member.Entry);
    const std::string_view name = stored.Bytes;
    // A plain name is its own json string; any other is written by the json
    // library, which escapes it.
    std::string quoted;
    if (!stored.Plain || name.find_first_of("\"\\") != std::string_view::npos)
      quoted = JsonText(nlohmann::ordered_json(std::string(name)));
    const std::string_view hash = member.Sha256 ? std::string_view(*member.Sha256) : "null";
    char* at = run.Room(quoted.size() + 3 * name.size() + hash.size() + 2 * 24 + 96);
    if (!first) *at++ = ',';
    first = false;
    at = Put(at, "{\"name\":");
    if (quoted.empty()) {
      *at++ = '"';
      at = Put(at, name);
      *at++ = '"';
    } else {
      at = Put(at, quoted);
    }
    at = Put(at, ",\"name_hex\":\"");
    for (const char c : name) {
      const auto byte = static_cast<unsigned char>(c);
      *at++ = hexDigits[byte >> 4];
      *at++ = hexDigits[byte & 0x0F];
    }
    at = Put(at, "\",\"position\":");
    at = PutNumber(at, member.Entry.Position);
    at = Put(at, ",\"size\":");
    at = PutNumber(at, member.Entry.Length);
    at = Put(at, ",\"sha256\":");
    if (member.Sha256) *at++ = '"';
    at = Put(at, hash);
    if (member.Sha256) *at++ = '"';
    *at++ = '}';
    run.LineDone(at);
  });
  if (walked != pakOk) return walked;
  nlohmann::ordered_json sums = {{"members", totals.Members},
                                 {"bytes", totals.MemberBytes},
                                 {"unused", totals.UnusedBytes},
                                 {"file_size", totals.FileSize}};
  run.Append("],\"totals\":" + JsonText(sums) + "}\n");
  return pakOk;
}

}  // namespace

std::optional<TListFormat> ListFormatNamed(std::string_view name) {
  if (name == "text") return TListFormat::Text;
  if (name == "tsv") return TListFormat::Tsv;
  if (name == "json") return TListFormat::Json;
  return std::nullopt;
}

// ListingText never reads Sha256, so hashing members for it would be wasted work.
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

std::size_t NameCells(const TPakEntry& entry) {
  const TNameBytes name = ReadName(entry);
  return ShownEscaped(name) ? Columns(EscapeForTerminal(std::string(name.Bytes)))
                            : name.Bytes.size();
}

TPakError WriteListing(TListFormat format, const std::string& archive, const TPakTotals& totals,
                       const TMemberWalk& walk, std::ostream& out) {
  std::size_t width = nameColumn;
  if (format == TListFormat::Text) {
    const TPakError measured = walk([&width](const TListedMember& member) {
      width = std::max(width, NameCells(member.Entry));
    });
    if (measured != pakOk) return measured;
  }
  return WriteListing(format, archive, totals, width, walk, out);
}

TPakError WriteListing(TListFormat format, const std::string& archive, const TPakTotals& totals,
                       std::size_t nameCells, const TMemberWalk& walk, std::ostream& out) {
  switch (format) {
    case TListFormat::Text: return WriteText(totals, std::max(nameCells, nameColumn), walk, out);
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

TPakError SurveyListing(TStoredListing& listing, TListFormat format, std::size_t& nameCells) {
  nameCells = 0;
  if (format != TListFormat::Text) return listing.Survey(nullptr);
  return listing.Survey(
      [&nameCells](const TPakEntry& entry) { nameCells = std::max(nameCells, NameCells(entry)); });
}

TPakError WriteArchiveListing(TStoredListing& listing, const std::string& archive,
                              TListFormat format, std::size_t nameCells, std::ostream& out) {
  const bool hashes = ListFormatHashes(format);
  return WriteListing(
      format, archive, listing.Totals(), nameCells,
      [&listing, hashes](const std::function<void(const TListedMember&)>& each) {
        return listing.ForEachListedMember(hashes, each);
      },
      out);
}
