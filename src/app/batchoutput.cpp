#include "app/batchoutput.h"

#include "ops/messages.h"

bool IsFailureLine(std::string_view line) {
  const std::string_view cantOpen = MsgTable(2);
  const std::string_view cantOpenStart = cantOpen.substr(0, cantOpen.find('%'));
  return line.find(ErrorMarker) != std::string_view::npos || line.starts_with(cantOpenStart) ||
         line == TextEntry(txUnknownCommand);
}

TBatchOutput::TBatchOutput(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

TBatchOutput::~TBatchOutput() { Finish(); }

void TBatchOutput::ErrorBox(std::string_view text) { err_ << EscapeForTerminal(text) << '\n' << std::flush; }

void TBatchOutput::Finish() {
  if (!line_.empty()) EndLine();
  out_.flush();
}

void TBatchOutput::EndLine() {
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();  // the CR of CR LF
  const std::string shown = EscapeForTerminal(line_);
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
