// TRunDestinations: the files one EXTRACT or UNPACK run has written so far, so
// that a second write of one file in the run is said, never silent.
#pragma once

#include <string>
#include <unordered_map>

class TRunDestinations {
 public:
  // What becomes of a member whose destination the run has written before.
  enum class TVerdict {
    New,             // the first write of the destination
    KeepFirst,       // another entry of the same name wrote it: that first entry,
                     // the one the default profile's engine reads, stays, and
                     // this one is not written
    ReplaceEarlier,  // another member wrote it (one base name in two folders,
                     // "a\b" beside "a/b"): this later one replaces it
  };
  struct TSecondWrite {
    TVerdict Verdict = TVerdict::New;
    std::string Earlier;  // the member that wrote the destination before
    // The warning line to give out; empty for a new destination.
    std::string Warning;
  };
  // Notes that the member (its name as shown) goes to destination, and says
  // what that means when the run wrote there before.
  TSecondWrite Take(const std::string& destination, const std::string& member);

 private:
  std::unordered_map<std::string, std::string> written_;  // destination, member
};
