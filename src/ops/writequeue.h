// TWriteQueue: the members of an extraction on their way to their files. The
// operation's thread reads each small member from the archive and hands it
// on; a few threads of a work pool create, write and link the files, which
// is the kernel's work and most of the time; the operation's thread gives out
// each member's lines, and does what only it may do (look at the open
// archives, replace what stands at a name), in the order the members came.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ops/archive.h"
#include "ops/outcome.h"
#include "ops/report.h"
#include "pak/pakformat.h"
#include "runtime/stream.h"
#include "runtime/workpool.h"

// One member on its way to a file.
class TQueuedWrite {
 public:
  virtual ~TQueuedWrite() = default;
  // The lines that come before the outcome, given out once every older
  // member's lines are: at once when nothing older is on its way.
  virtual void Begin(TReporter& reporter) { (void)reporter; }
  // The file work, on a thread of the pool (or inline): it may touch neither
  // the reporter nor the archive, nor anything Begin reads.
  virtual void Write() {}
  // On the operation's thread once Write is done and Begin given out: the
  // rest of the work and of the lines. An error line (which pakdesk shows in
  // a box, running an event loop meanwhile) waits until every write on its
  // way is done.
  virtual void Finish(TReporter& reporter) = 0;
};

class TWriteQueue {
 public:
  TWriteQueue(TReporter& reporter, unsigned threads);
  // Finishes and gives out every member still on its way.
  ~TWriteQueue();
  TWriteQueue(const TWriteQueue&) = delete;
  TWriteQueue& operator=(const TWriteQueue&) = delete;

  // A member whose file work goes to the pool. destination names the file it
  // takes: a member for the same destination (case folded) waits until every
  // member on its way is finished, so the later one stays, as when one
  // member follows the other.
  void Hand(std::unique_ptr<TQueuedWrite> write, std::string_view destination);
  // Lines only (a member skipped or refused), given out in their turn.
  void Say(std::function<void(TReporter&)> lines);
  // Every member handed is finished and its lines given out: before a
  // member written on the operation's thread, a summary, or the end.
  void Drain();

 private:
  struct TEntry {
    std::unique_ptr<TQueuedWrite> Write;
    bool Pooled = false;
    std::uint64_t Number = 0;  // the pool's number of its job, when pooled
    std::string Key;
    bool Begun = false;
  };
  // Gives out what can be without waiting: Begin of the oldest member, and
  // Finish of every done one from the oldest on.
  void GiveOut();
  void Push(TEntry entry);

  // The operation's reporter, but a line shown in a box (whose event loop
  // may run anything) first waits until every write on the pool is done.
  class TBoxAfterWritesReporter : public TReporter {
   public:
    TBoxAfterWritesReporter(TReporter& reporter, TWorkPool& pool)
        : reporter_(reporter), pool_(pool) {}
    void Report(TReportKind kind, std::string_view text) override;
    void Flush() override { reporter_.Flush(); }
    void ProgressText(std::string_view text) override { reporter_.ProgressText(text); }
    void ProgressTotal(std::int64_t bytes) override { reporter_.ProgressTotal(bytes); }
    void ProgressValue(std::int64_t bytes) override { reporter_.ProgressValue(bytes); }

   private:
    TReporter& reporter_;
    TWorkPool& pool_;
  };

  // At most this many members on their way (each small, so the bytes are
  // bounded too); when full, the oldest half is waited for at once.
  static constexpr std::size_t windowSize = 64;

  TWorkPool pool_;
  TBoxAfterWritesReporter reporter_;
  std::deque<TEntry> entries_;
  std::unordered_map<std::string, int> keys_;  // destinations on their way, with their count
};

// Whether a member is written through the queue: one of a single copy block
// at most, read whole into memory. Larger members go through the operation's
// thread block by block, their progress moving.
bool IsSmallMember(const TPakEntry& entry);

// A small member's bytes, read from the archive, and the outcome of reading
// them (pakOk, or the error an extraction would report for the member).
struct TMemberBytes {
  TPakError Outcome = pakOk;
  std::vector<unsigned char> Bytes;
};
TMemberBytes ReadSmallMember(TArchive& archive, const TPakEntry& entry);

// A small member written into a new file that takes its name once whole.
// Write does the file work; the operation's thread then learns from State
// how far it got and, when the name was taken, replaces what stands there
// through Output, still open.
class TQueuedMemberFile : public TQueuedWrite {
 public:
  void Write() final;

 protected:
  enum class TFileState { NotCreated, NotRead, NotWritten, Done, NameTaken };
  TQueuedMemberFile(std::int64_t length, TMemberBytes member)
      : length_(length), member_(std::move(member)) {}
  // The replacing stream for the member's file, on the pool's thread.
  virtual std::unique_ptr<TDosStream> OpenFile() = 0;
  // The member file's outcome as Write left it, as the path that copies a
  // large member would have met it; pakOk for a file that is whole (whose
  // name, when taken, is still to be replaced).
  TOutcome FileOutcome() const;

  const std::int64_t length_;
  TMemberBytes member_;
  std::unique_ptr<TDosStream> output_;
  TFileState state_ = TFileState::NotCreated;
  int cause_ = 0;  // errno of the failed create or write
};

// Puts a member's new file, whole, in its path's place (TDosStream::Commit):
// pakOk, or the outcome of the member file when that failed: a name that may
// not be replaced is a file not made, anything else a failed write.
TOutcome CommitMemberFile(TDosStream& output, const std::function<bool()>& mayReplace = {});
