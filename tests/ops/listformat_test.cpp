// The listing forms: columns that line up whatever a name holds, tsv lines of
// four fields, and json that a standard parser reads back byte for byte.
#include "ops/listformat.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/displaytext.h"

namespace {

// Runs one hand-built listing of awkward names through WriteListing in each of its three formats
// and compares the output with exact text or with the stored bytes. HostileListing() builds the
// members and totals, Written() feeds them to the writer, and Lines() splits the text forms for
// the line checks. The tests index into hostileNames by position, so a name inserted in the middle
// shifts the expected lines, positions and totals.
TListedMember Member(const std::string& name, std::int32_t position, std::int32_t length,
                     std::optional<std::string> sha256 = std::nullopt) {
  TListedMember member;
  // A name that fills the field leaves no terminating zero, which the 56-character name relies on.
  std::copy_n(name.begin(), std::min(name.size(), pakNameSize), member.Entry.Name.begin());
  member.Entry.Position = position;
  member.Entry.Length = length;
  member.Sha256 = std::move(sha256);
  return member;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline adds no empty line after a final newline, but a raw newline inside a name would add a
  // line and fail the size checks.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Names a terminal, a tab-separated reader or a JSON writer could trip on.
const std::vector<std::string> hostileNames{
    "plain.txt",
    "line\nbreak",
    "tab\there",
    "caf\xc3\xa9",
    "wide\xe5\xad\x97",  // a character two cells wide
    "csi\xc2\x9b"
    "31m",  // C1 CSI in UTF-8
    "lone\x9b"
    "31m",  // C1 CSI as a lone 8-bit byte
    "bidi\xe2\x80\xae"
    "txt.exe",  // U+202E right-to-left override
    "bad\xff\xfe utf8",
    "quote\"back\\slash",
    "#hash",
    "del\x7f",
    std::string(56, 'w'),
};

TPakListing HostileListing() {
  TPakListing listing;
  // Data starts at 12 and each named member takes 3 bytes, so the member at index i sits at 12 + 3
  // * i: "tab\there", index 2, is at 18.
  std::int32_t at = 12;
  for (const std::string& name : hostileNames) {
    listing.Members.push_back(Member(name, at, 3, std::string(64, 'a')));
    at += 3;
  }
  // The one member without a hash, for the "-" of tsv and the null of json.
  listing.Members.push_back(Member("nohash", 999, 5));
  listing.Totals.Members = static_cast<std::int64_t>(listing.Members.size());
  // 13 names of 3 bytes and the 5 of nohash make 44.
  listing.Totals.MemberBytes = 3 * static_cast<std::int64_t>(hostileNames.size()) + 5;
  listing.Totals.UnusedBytes = 7;
  listing.Totals.FileSize = 4242;
  return listing;
}

// The listing written in the format, its members walked from memory.
std::string Written(TListFormat format, const TPakListing& listing,
                    const std::string& archive = "g.pak") {
  std::ostringstream out;
  const TPakError written = WriteListing(
      format, archive, listing.Totals,
      [&listing](const std::function<void(const TListedMember&)>& each) {
        for (const TListedMember& member : listing.Members) each(member);
        return pakOk;
      },
      out);
  // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns a
  // value.
  EXPECT_EQ(written, pakOk);
  return out.str();
}

// Width in terminal cells, not bytes: "caf\xc3\xa9" is 5 bytes but 4 cells.
std::size_t Columns(const std::string& text) { return static_cast<std::size_t>(TextWidth(text)); }

}  // namespace

TEST(ListFormatTest, TextColumnsLineUpWhenNamesHoldEscapedBytes) {
  const std::vector<std::string> lines = Lines(Written(TListFormat::Text, HostileListing()));
  // One line for each hostile name, then nohash and the totals.
  ASSERT_EQ(lines.size(), hostileNames.size() + 2);
  EXPECT_EQ(lines[0], "plain.txt" + std::string(47, ' ') + "       12        3");
  EXPECT_EQ(lines[1].substr(0, 14), "line\\x0abreak ");
  // A stored backslash is doubled, or "back\x41" would read as "backA".
  EXPECT_EQ(lines[9].substr(0, 18), "quote\"back\\\\slash ");
  // The bound leaves out the totals line, which has no columns.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_EQ(Columns(lines[i]), Columns(lines[0])) << lines[i];
    // This searches single bytes, so it also relies on no printable name here having 0x9b as a
    // later byte of a UTF-8 character.
    EXPECT_EQ(lines[i].find_first_of("\n\t\x7f\x9b"), std::string::npos) << lines[i];
    EXPECT_EQ(lines[i].find("\xe2\x80\xae"), std::string::npos) << lines[i];
  }
  EXPECT_EQ(lines.back(), "14 members, 44 bytes, 7 unused bytes");
}

TEST(ListFormatTest, TsvHasFourFieldsALineAndCommentsOnlyWhereMeant) {
  const std::vector<std::string> lines = Lines(Written(TListFormat::Tsv, HostileListing()));
  // One more line than the text form, for the header.
  ASSERT_EQ(lines.size(), hostileNames.size() + 3);
  EXPECT_EQ(lines.front(), "# name\tposition\tsize\tsha256");
  EXPECT_EQ(lines[3], "tab\\x09here\t18\t3\t" + std::string(64, 'a'));
  // A leading '#' would make the member look like a comment line, so it is escaped as \x23.
  EXPECT_EQ(lines[11], "\\x23hash\t42\t3\t" + std::string(64, 'a'));
  EXPECT_EQ(lines[10], "quote\"back\\\\slash\t39\t3\t" + std::string(64, 'a'));
  EXPECT_EQ(lines[lines.size() - 2], "nohash\t999\t5\t-");
  EXPECT_EQ(lines.back(), "# 14 members, 44 bytes, 7 unused bytes");
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    // Three tabs separate four fields; a raw tab from a name would make a fourth.
    EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '\t'), 3) << lines[i];
    EXPECT_NE(lines[i].front(), '#') << lines[i];
  }
}

TEST(ListFormatTest, JsonParsesAndMatchesTheDirectoryByteForByte) {
  const TPakListing listing = HostileListing();
  const std::string text = Written(TListFormat::Json, listing);
  // The final newline is checked here because the range below stops one byte short of it.
  ASSERT_EQ(text.back(), '\n');
  // Plain printable ASCII: nothing a terminal could take as a control.
  EXPECT_TRUE(
      std::all_of(text.begin(), text.end() - 1, [](char c) { return c >= 0x20 && c < 0x7F; }));
  const nlohmann::json document = nlohmann::json::parse(text);
  EXPECT_EQ(document["archive"], "g.pak");
  ASSERT_EQ(document["members"].size(), listing.Members.size());
  for (std::size_t i = 0; i < listing.Members.size(); ++i) {
    const nlohmann::json& member = document["members"][i];
    const TPakEntry& entry = listing.Members[i].Entry;
    // Searching for the zero with the field's end as the limit also handles a name that fills the
    // field.
    const std::string stored(entry.Name.begin(),
                             std::find(entry.Name.begin(), entry.Name.end(), '\0'));
    std::string bytes;
    const std::string hex = member["name_hex"];
    // Two hex digits give one byte, so "706c" becomes "pl". Comparing these bytes covers names
    // that are not valid UTF-8, which the name field cannot carry unchanged.
    for (std::size_t at = 0; at < hex.size(); at += 2)
      bytes += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
    EXPECT_EQ(bytes, stored) << i;
    EXPECT_EQ(member["position"], entry.Position);
    EXPECT_EQ(member["size"], entry.Length);
  }
  EXPECT_EQ(document["members"][3]["name"], "caf\xc3\xa9");
  EXPECT_EQ(document["members"][8]["name"], "bad\xef\xbf\xbd\xef\xbf\xbd utf8");  // U+FFFD each
  // Unlike the text and tsv forms, the parsed name has a single backslash.
  EXPECT_EQ(document["members"][9]["name"], "quote\"back\\slash");
  EXPECT_TRUE(document["members"].back()["sha256"].is_null());
  // A braced list of pairs that each start with a string becomes a json object, so key order does
  // not matter but an extra key would fail.
  EXPECT_EQ(document["totals"],
            (nlohmann::json{{"members", 14}, {"bytes", 44}, {"unused", 7}, {"file_size", 4242}}));
}
