// Lines on their way to a stream, a run of 64 KiB at a time: a long report
// (a listing, a comparison) goes out as few writes, and what it holds is one
// run, however many lines it writes.
#pragma once

#include <cstddef>
#include <cstring>
#include <ostream>
#include <string_view>
#include <vector>

// The run's text: a line is put straight into its memory. Room gives where it
// goes, Put copies text there, and LineDone takes the line's end. Whatever is
// left is sent when the run ends.
class TOutputRun {
 public:
  explicit TOutputRun(std::ostream& out) : out_(out), bytes_(runBytes + lineRoom) {}
  ~TOutputRun() { Send(); }
  TOutputRun(const TOutputRun&) = delete;
  TOutputRun& operator=(const TOutputRun&) = delete;
  // Where the next line goes, with room for length bytes.
  char* Room(std::size_t length) {
    if (used_ + length > bytes_.size()) bytes_.resize(used_ + length);
    return bytes_.data() + used_;
  }
  void Append(std::string_view text) {
    std::memcpy(Room(text.size()), text.data(), text.size());
    used_ += text.size();
  }
  // The line ends at end; the run is sent once it is full.
  void LineDone(char* end) {
    used_ = static_cast<std::size_t>(end - bytes_.data());
    if (used_ >= runBytes) Send();
  }
  void Send() {
    out_.write(bytes_.data(), static_cast<std::streamsize>(used_));
    used_ = 0;
  }

 private:
  // Lines go out once they fill this much.
  static constexpr std::size_t runBytes = 64 * 1024;
  // Room a run keeps beyond runBytes from the start: more than the longest
  // line of a listing takes (a json member whose 56 name bytes each need a \u
  // escape, 6 bytes, and two hex digits). A longer line grows it.
  static constexpr std::size_t lineRoom = 4096;
  std::ostream& out_;
  std::vector<char> bytes_;
  std::size_t used_ = 0;
};

// Copies the text to at; where it ends.
inline char* Put(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}
