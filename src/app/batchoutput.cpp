#include "app/batchoutput.h"

#include <cstdio>

#include "ops/messages.h"

namespace {

constexpr unsigned char del = 0x7F;
constexpr unsigned char utf8C1Lead = 0xC2;
constexpr unsigned char c1First = 0x80;
constexpr unsigned char c1Last = 0x9F;

void AppendEscape(std::string& out, unsigned char byte) {
  char escape[5];
  std::snprintf(escape, sizeof escape, "\\x%02x", byte);
  out += escape;
}

}  // namespace

std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool c1 = byte == utf8C1Lead && i + 1 < text.size() &&
                    static_cast<unsigned char>(text[i + 1]) >= c1First &&
                    static_cast<unsigned char>(text[i + 1]) <= c1Last;
    if (c1) {
      AppendEscape(out, byte);
      AppendEscape(out, static_cast<unsigned char>(text[++i]));
    } else if (byte < 0x20 || byte == del) {
      AppendEscape(out, byte);
    } else {
      out += text[i];
    }
  }
  return out;
}

bool IsFailureLine(std::string_view line) {
  const std::string_view cantOpen = MsgTable(2);
  const std::string_view cantOpenStart = cantOpen.substr(0, cantOpen.find('%'));
  return line.find(ErrorMarker) != std::string_view::npos || line.starts_with(cantOpenStart) ||
         line == TextEntry(txUnknownCommand);
}

TBatchOutput::TBatchOutput(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

TBatchOutput::~TBatchOutput() { Finish(); }

void TBatchOutput::ErrorBox(std::string_view text) { err_ << EscapeControls(text) << '\n' << std::flush; }

void TBatchOutput::Finish() {
  if (!line_.empty()) EndLine();
  out_.flush();
}

void TBatchOutput::EndLine() {
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();  // the CR of CR LF
  const std::string shown = EscapeControls(line_);
  out_ << shown << '\n';
  if (IsFailureLine(line_)) {
    ++failures_;
    // A failure without an error box would otherwise not reach standard error.
    if (line_.find(ErrorMarker) == std::string::npos) err_ << shown << '\n' << std::flush;
  }
  line_.clear();
}

TBatchOutput::int_type TBatchOutput::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  if (ch == '\n') {
    EndLine();
  } else {
    line_ += ch;
  }
  return c;
}

std::streamsize TBatchOutput::xsputn(const char* text, std::streamsize count) {
  for (std::streamsize i = 0; i < count; ++i) overflow(traits_type::to_int_type(text[i]));
  return count;
}

// Lines go out as soon as they are complete (WriteMsg flushes after every text).
int TBatchOutput::sync() {
  out_.flush();
  return 0;
}
