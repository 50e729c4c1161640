// TBatchOutput: where a batch run's console text goes. It arrives through the
// standard text stream and leaves as lines on standard output (LF line ends);
// the texts of error boxes go to standard error. Control characters are shown
// escaped, never sent raw to a terminal, and every line that reports a failure
// is counted for the exit status.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

// A console line that reports a failure: one holding the error marker, the add
// operation's can't-open line (two blanks before its colon keep it out of the
// error box, not out of the exit status) and "Unknown command".
bool IsFailureLine(std::string_view line);

class TBatchOutput : public std::streambuf {
 public:
  TBatchOutput(std::ostream& out, std::ostream& err);
  ~TBatchOutput() override;
  TBatchOutput(const TBatchOutput&) = delete;
  TBatchOutput& operator=(const TBatchOutput&) = delete;

  // The text of an error box: one line on standard error.
  void ErrorBox(std::string_view text);
  // Writes a line that is still unfinished.
  void Finish();
  int FailureCount() const { return failures_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  void EndLine();

  std::ostream& out_;
  std::ostream& err_;
  std::string line_;
  int failures_ = 0;
};
