#include "ops/writequeue.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "pak/pakerror.h"
#include "pak/pakfile.h"
#include "runtime/displaytext.h"

namespace {

// Lines only: nothing for the pool to do.
class TSaidLines : public TQueuedWrite {
 public:
  explicit TSaidLines(std::function<void(TReporter&)> lines) : lines_(std::move(lines)) {}
  void Finish(TReporter& reporter) override { lines_(reporter); }

 private:
  std::function<void(TReporter&)> lines_;
};

// Takes what an extraction writes into memory, for a member small enough.
class TMemberBuffer : public TStream {
 public:
  explicit TMemberBuffer(std::vector<unsigned char>& bytes) : bytes_(bytes) {}
  void Read(void*, std::uint32_t) override { Error(stReadError, 0); }
  void Write(const void* buffer, std::uint32_t count) override {
    if (Status != stOk) return;
    const auto* from = static_cast<const unsigned char*>(buffer);
    bytes_.insert(bytes_.end(), from, from + count);
  }
  std::int64_t GetPos() override {
    return Status == stOk ? static_cast<std::int64_t>(bytes_.size()) : -1;
  }
  std::int64_t GetSize() override { return GetPos(); }
  void Seek(std::int64_t) override { Error(stError, EINVAL); }
  void Truncate() override { Error(stError, EINVAL); }

 private:
  std::vector<unsigned char>& bytes_;
};

}  // namespace

void TWriteQueue::TBoxAfterWritesReporter::Report(TReportKind kind, std::string_view text) {
  // An error box runs an event loop while this thread waits in it: no file
  // is left half made meanwhile.
  if (ShowsBox(kind)) pool_.WaitAll();
  reporter_.Report(kind, text);
}

TWriteQueue::TWriteQueue(TReporter& reporter, unsigned threads)
    : pool_(threads), reporter_(reporter, pool_) {}

TWriteQueue::~TWriteQueue() { Drain(); }

void TWriteQueue::Hand(std::unique_ptr<TQueuedWrite> write, std::string_view destination) {
  std::string key = FoldCase(destination);
  if (keys_.contains(key)) Drain();
  ++keys_[key];
  TQueuedWrite* job = write.get();
  // Numbered before it is handed, so that the oldest member's Begin comes
  // before its file work even when the pool works inline.
  Push({std::move(write), true, pool_.Handed(), std::move(key)});
  pool_.Submit([job] { job->Write(); });
  GiveOut();
}

void TWriteQueue::Say(std::function<void(TReporter&)> lines) {
  TEntry entry;
  entry.Write = std::make_unique<TSaidLines>(std::move(lines));
  Push(std::move(entry));
  GiveOut();
}

void TWriteQueue::Push(TEntry entry) {
  if (entries_.size() >= windowSize) {
    // Waiting for the oldest half at once wakes this thread once for many
    // members, not once for each.
    std::uint64_t last = 0;
    bool pooled = false;
    for (std::size_t i = 0; i < windowSize / 2; ++i) {
      if (!entries_[i].Pooled) continue;
      last = std::max(last, entries_[i].Number);
      pooled = true;
    }
    if (pooled) pool_.WaitFor(last);
    GiveOut();
  }
  entries_.push_back(std::move(entry));
  if (entries_.size() == 1) {
    entries_.front().Write->Begin(reporter_);
    entries_.front().Begun = true;
  }
}

void TWriteQueue::Drain() {
  pool_.WaitAll();
  GiveOut();
}

void TWriteQueue::GiveOut() {
  std::uint64_t finished = pool_.Finished();
  while (!entries_.empty()) {
    TEntry& oldest = entries_.front();
    if (!oldest.Begun) {
      oldest.Write->Begin(reporter_);
      oldest.Begun = true;
    }
    if (oldest.Pooled && oldest.Number >= finished) {
      // Begin may have waited for everything (an error box).
      finished = pool_.Finished();
      if (oldest.Number >= finished) return;
    }
    oldest.Write->Finish(reporter_);
    if (oldest.Pooled) {
      const auto key = keys_.find(oldest.Key);
      if (--key->second == 0) keys_.erase(key);
    }
    entries_.pop_front();
  }
}

bool IsSmallMember(const TPakEntry& entry) { return entry.Length <= pakCopyBlockSize; }

TMemberBytes ReadSmallMember(TArchive& archive, const TPakEntry& entry) {
  TMemberBytes member;
  if (entry.Length > 0) member.Bytes.reserve(static_cast<std::size_t>(entry.Length));
  TMemberBuffer buffer(member.Bytes);
  member.Outcome = archive.File().Extract(entry, buffer);
  return member;
}

void TQueuedMemberFile::Write() {
  output_ = OpenFile();
  if (output_->Status != stOk) {
    state_ = TFileState::NotCreated;
    cause_ = output_->ErrorInfo;
  } else if (member_.Outcome != pakOk) {
    state_ = TFileState::NotRead;
  } else {
    if (!member_.Bytes.empty())
      output_->Write(member_.Bytes.data(), static_cast<std::uint32_t>(member_.Bytes.size()));
    if (output_->Status != stOk) {
      state_ = TFileState::NotWritten;
      cause_ = output_->ErrorInfo;
    } else {
      state_ = output_->CommitUnderNewName() ? TFileState::Done : TFileState::NameTaken;
    }
  }
  member_.Bytes = {};
  // Only a file whose name is taken waits, still open, for the replace.
  if (state_ != TFileState::NameTaken) output_.reset();
}

TOutcome TQueuedMemberFile::FileOutcome() const {
  switch (state_) {
    case TFileState::NotCreated: return {TFault::NotCreated, cause_};
    case TFileState::NotRead: return member_.Outcome;
    case TFileState::NotWritten: return {pakWriteError, cause_};
    case TFileState::Done:
    case TFileState::NameTaken: return pakOk;
  }
  return pakOk;
}

TOutcome CommitMemberFile(TDosStream& output, const std::function<bool()>& mayReplace) {
  if (output.Commit(mayReplace)) return pakOk;
  if (output.Status == stInitError) return {TFault::NotCreated, output.ErrorInfo};
  return {pakWriteError, output.ErrorInfo};
}
