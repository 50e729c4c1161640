/*
 * Holds the program's texts in one fixed table, fills their placeholders through FormatStr, and
 * turns any text into a form that shows its control bytes instead of sending them. Texts are
 * reached by index, so the table and the enum TTextId must keep the same order. Escaping comes in
 * two strengths: EscapeControls works on bytes, while EscapeForTerminal also decodes UTF-8 and so
 * catches stray 8-bit controls and bidirectional ones. ConsoleLine escapes first and cuts
 * afterwards; TerminalConsoleLine runs the terminal pass over that result with backslash doubling
 * off. The only state is constant data.
 */
#include "ops/messages.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "pak/pakerror.h"

namespace {

constexpr unsigned char del = 0x7F;
// UTF-8 writes U+0080 to U+009F as C2 followed by a byte equal to the code point, so the two
// bounds below serve both as second bytes and as code points.
constexpr unsigned char utf8C1Lead = 0xC2;
constexpr unsigned char c1First = 0x80;
constexpr unsigned char c1Last = 0x9F;

void AppendEscape(std::string& out, unsigned char byte) {
  // Backslash, x, two digits and the NUL fill the five bytes exactly. The parameter is unsigned so
  // that 0x9B prints as 9b; a negative char would be widened to an int and print as more than two
  // digits.
  char escape[5];
  std::snprintf(escape, sizeof escape, "\\x%02x", byte);
  out += escape;
}

// Entries 0 to 60 are the program's texts in their fixed order; 61 to 64 the
// texts of the archive engine's error codes beyond the first four; then our own
// error lines. The engine's codes take their texts from the engine's table.
constexpr std::array<std::string_view, textTableSize> textTable{
    "English",
    "Command",
    "Please enter a command to execute",
    "console",
    "~A~bout",
    "~F~ile",
    "~N~ew",
    "~O~pen",
    "~C~lose",
    "~E~xit",
    "~P~ak",
    "~A~dd",
    "E~x~tract",
    "C~o~nsole",
    "*.PAK",
    "Enter a pak file to create",
    "PAK File",
    "Select a pak file to open",
    "Opening was canceled",
    "Creating was canceled",
    "Opening PAK file %s",
    "Add a file",
    "Filename in DOS",
    "Filename in PAK",
    "~A~dd",
    "~C~ancel",
    "E~x~tract",
    "Extract files",
    "Files in PAK",
    "DOS directory",
    "%s was closed",
    "Adding file %s as %s",
    "Error  : can't open file %s",
    "Error : %s",
    "Extracting file %s into %s",
    "Error : can't create file %s",
    "File %s to %s",
    "%s was skipped",
    "Extracting",
    "Scaning PAK",
    "Error :",
    "%-56s %8d %8d",
    "Filename",
    "Startpos",
    "Size",
    PakErrorText(pakOk),
    PakErrorText(pakNoMemory),
    PakErrorText(pakInvalid),
    PakErrorText(pakNotFound),
    "IOError : %d",
    "~P~rocess command file",
    "*.CMD",
    "Select a cmd file to open",
    "CMD file",
    "Unknown command",
    "Process command",
    "~C~MD",
    "~R~ecord CMD file",
    "Filename for CMD file",
    "CMD-File",
    "Script recording is on",
    PakErrorText(pakReadError),
    PakErrorText(pakWriteError),
    PakErrorText(pakBadMember),
    PakErrorText(pakTooLarge),
    "Error : scripts nest deeper than %d",
    "Error : %s (%s)",
    "Error : no pak file is open",
    "Error : %s needs %s",
    "an archive name",
    "a file to add",
    "a wildcard",
    "a script name",
    "a script name to save the recording",
    "the recording saved first (REC and a script name)",
    "Error : recording not saved (REC and a script name)",
    PakErrorText(pakInUse),
    PakErrorText(pakNameTooLong),
    PakErrorText(pakNameAbsolute),
    PakErrorText(pakNameBadComponent),
    "not a regular file",
    "script already running",
    PakErrorText(pakNameTaken),
    PakErrorText(pakOverlapping),
    "Add ~f~older...",
    "~U~npack...",
    "Add a folder",
    "Folder",
    "Unpack files",
    "Members in PAK",
    "DOS folder",
    "~U~npack",
    "Adding",
    "Unpacking",
    "File %d of %d: %s",
    "%s was skipped: a link to a folder",
    "%s was skipped: not a file",
    "%s added, %d replaced (%s), %d not added",
    "Unpacking %s into %s",
    "Error : a link stands in the way (%s)",
    "%s unpacked (%s), %d not unpacked",
    "~V~erify...",
    "Verify for an engine",
    "Profile (%s)",
    "Error : unknown profile %s (%s)",
    "~D~elete",
    "~R~ename",
    "Co~m~pact",
    "Deleting member %s",
    "Renaming member %s as %s",
    "Error : no member matches %s",
    "Compacting",
    "Member %s of %s in place",
    "%s compacted: %s bytes given back",
    "%s members, %s bytes, %s bytes unused",
    "Delete member %s?",
    "Rename member",
    "~N~ew name",
    "a member name or pattern",
    "a member and its new name",
    "%s was skipped: the archive itself",
    "Error : %s is an open archive; close it to add it",
    "%s is a PAK archive, not a command script",
    "Error : %s; OPEN %s opens it",
    "%s; pakrun --list %s lists it",
    "%s holds a NUL byte: no command script",
    "Error : line %d of %s over %d characters, not run",
    "Warning : %s twice: %s reads the first, kept in %s",
    "Warning : %s written twice: %s replaces %s",
    "archive changed while it was read",
    "Member folder",
    "Writing picture %s into %s",
    "Error : no picture at %s: %s",
    "a picture and a PNG file",
    "*.png",
    "Write the picture as PNG",
    "~N~ame",
    "Error : %s and %s both make member %s",
    "Warning : %s has 56 bytes, no NUL: engines miss it",
    "Open ~g~ame folder...",
    "Open a game folder",
    "Game folder",
    "~M~od folder in it (empty: none)",
    "a game folder",
    "Opening game folder %s for %s",
    "Warning : %s is left out: %s",
    "Warning : %s (%s) could not be read: %s",
    "%d files from %d sources, %d shadowed, %d missing",
    "Error : %s",
    "Error : over %d scripts run; stopped at %s",
    "Error : two entries answer to %s",
    "Error : nothing to undo in %s",
    "Error : nothing to redo in %s",
    "Undoing %s",
    "Redoing %s",
    "U~n~do",
    "R~e~do",
    "Compacting ends undo for %s",
    "%s. Go on?",
    "%s of them reclaimable by COMPACT, needed by undo",
    "%s members, %s bytes, %s bytes unused (%s for undo)",
    "Stopping...",
    "Stopped after %d of %d members",
    "Stopped after %d of %d files",
    "Stopped with %d of %d members in place",
    "(and %d more like it on the console)",
    "Creating PAK file %s",
    "Replacing member %s",
    "%s deleted (%s)",
    "%s renamed",
    "Recording saved to %s",
    "no such folder: %s",
    "%s extracted (%s), %d not extracted",
};
// Ties the last name of the enum to the table's size, but compares no text with its name: a new
// text has to go to the same place in both lists, or those after it answer to the wrong names.
static_assert(txExtractedTotal + 1 == textTableSize, "every entry has its name");

// With the line end taken off, 253 characters are left for the text itself.
constexpr std::size_t maxTextLength = 255;
// CR LF, which ends every console line.
constexpr std::size_t lineEndLength = 2;

}  // namespace

std::string_view TextEntry(int n) {
  // Checked before the cast, since a negative n would become a huge index. FormatText with an id
  // outside the table therefore formats an empty text.
  if (n < 0 || n >= textTableSize) return {};
  return textTable[static_cast<std::size_t>(n)];
}

std::string FormatMsg(std::string_view format, const TMsgParams& params) {
  return FormatStr(format, params);
}

std::string FormatText(TTextId format, const TMsgParams& params) {
  return FormatStr(TextEntry(format), params);
}

std::string Counted(std::int64_t count, std::string_view one, std::string_view many) {
  // Only exactly 1 takes the singular; 0 and negative counts take the other word.
  return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

std::string EscapeControls(std::string_view text) {
  // Most lines hold nothing to escape: they are copied whole, the rest from
  // the first byte that may need it.
  const auto plain = [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // The lead byte C2 stops the scan even when it begins a harmless character such as C2 A9; the
    // loop below looks at the next byte and then copies such a pair unchanged.
    return byte >= 0x20 && byte != del && byte != utf8C1Lead && c != '\\';
  };
  const std::size_t first =
      static_cast<std::size_t>(std::find_if_not(text.begin(), text.end(), plain) - text.begin());
  std::string out(text.substr(0, first));
  if (first == text.size()) return out;
  out.reserve(text.size());
  for (std::size_t i = first; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The length test comes before the next byte is read, so a C2 that ends the text is copied as
    // it is.
    const bool c1 = byte == utf8C1Lead && i + 1 < text.size() &&
                    static_cast<unsigned char>(text[i + 1]) >= c1First &&
                    static_cast<unsigned char>(text[i + 1]) <= c1Last;
    if (c1) {
      AppendEscape(out, byte);
      // Steps past the second byte as well, which would otherwise be copied raw after its own
      // escape. C2 9B comes out as the eight characters \xc2\x9b.
      AppendEscape(out, static_cast<unsigned char>(text[++i]));
    } else if (byte < 0x20 || byte == del) {
      AppendEscape(out, byte);
    } else if (text[i] == '\\') {
      // Escaped itself, so that a name holding the four characters \x1b
      // never shows as one holding ESC.
      out += "\\\\";
    } else {
      out += text[i];
    }
  }
  return out;
}

namespace {

// The length of the valid UTF-8 sequence at the start of text (2 to 4 bytes,
// no overlong form, no surrogate, nothing past U+10FFFF) with its code point;
// 0 when none begins there.
std::size_t Utf8Sequence(std::string_view text, char32_t& codePoint) {
  // Byte 0 is read unchecked, so text must not be empty; codePoint has a meaning only when the
  // result is not 0.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  // The second byte's range narrows for four leads: E0 and F0 would otherwise admit overlong
  // forms, ED the surrogates from U+D800, and F4 values past U+10FFFF. C0 and C1 can only begin
  // overlong forms, so no branch takes them.
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  // The size test must precede byte(1), which may lie past the end.
  if (length == 0 || text.size() < length || byte(1) < low || byte(1) > high) return 0;
  // The shift leaves the lead's payload bits: mask 1F for two bytes, 0F for three, 07 for four. E2
  // 80 AE gives 2, then 80 hex, then 202E hex.
  codePoint = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(i) & 0x3F);
  }
  return length;
}

bool IsBidiControl(char32_t c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

namespace {

// Pass false for backslashes when the text has been through EscapeControls; otherwise its \x1b
// would be doubled into \\x1b.
std::string EscapeForTerminal(std::string_view text, bool backslashes) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    char32_t codePoint = 0;
    // A length of 0 stands both for ASCII and for a byte that begins no valid sequence; either is
    // then handled alone below.
    const std::size_t length = byte < 0x80 ? 0 : Utf8Sequence(text.substr(i), codePoint);
    if (length > 0) {
      // A decoded sequence is never below U+0080, so the first comparison picks out just the C1
      // controls.
      const bool control = codePoint <= c1Last || IsBidiControl(codePoint);
      for (std::size_t k = 0; k < length; ++k) {
        if (control)
          AppendEscape(out, static_cast<unsigned char>(text[i + k]));
        else
          out += text[i + k];
      }
      i += length;
      continue;
    }
    // After a broken sequence only one byte is consumed, and decoding starts afresh at the next:
    // E2 80 followed by a letter gives E2 as it is, 80 escaped, then the letter.
    if (byte < 0x20 || byte == del || (byte >= c1First && byte <= c1Last))
      AppendEscape(out, byte);
    else if (backslashes && text[i] == '\\')
      out += "\\\\";
    else
      out += text[i];
    ++i;
  }
  return out;
}

}  // namespace

std::string EscapeForTerminal(std::string_view text) { return EscapeForTerminal(text, true); }

bool ShownAsIs(std::string_view text) {
  // Bytes from 0x80 up fail whether char is signed (they are below 0x20) or unsigned (they are
  // above 0x7E). An empty text passes.
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c >= 0x20 && c < 0x7F && c != '\\'; });
}

std::string TerminalConsoleLine(std::string_view text) {
  // The console line has its backslashes escaped already.
  return EscapeForTerminal(ConsoleLine(text), false);
}

std::string ConsoleLine(std::string_view text) {
  std::string line = EscapeControls(text);
  // The limit applies to the escaped length: 100 ESC bytes become 400 characters, of which 253
  // stay. Cutting before escaping would let the line outgrow the limit again.
  if (line.size() > maxTextLength - lineEndLength) line.resize(maxTextLength - lineEndLength);
  return line;
}
