// The write queue on its own: what it guarantees whatever the threads do.
#include "ops/writequeue.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ops/ops_fixture.h"

namespace {

// The steps of every queued write, in the order they happened, and how many
// writes are alive at once.
struct TJournal {
  std::mutex Mutex;
  std::vector<std::string> Steps;
  std::atomic<int> Alive{0};
  std::atomic<int> MostAlive{0};
  void Note(const std::string& step) {
    std::lock_guard lock(Mutex);
    Steps.push_back(step);
  }
  std::size_t IndexOf(const std::string& step) {
    return static_cast<std::size_t>(std::find(Steps.begin(), Steps.end(), step) - Steps.begin());
  }
};

class TJournalledWrite : public TQueuedWrite {
 public:
  TJournalledWrite(TJournal& journal, std::string name) : journal_(journal), name_(name) {
    const int alive = ++journal_.Alive;
    int most = journal_.MostAlive;
    while (alive > most && !journal_.MostAlive.compare_exchange_weak(most, alive)) {
    }
  }
  ~TJournalledWrite() override { --journal_.Alive; }
  void Begin(TReporter& reporter) override {
    reporter.Report(TReportKind::Progress, "begin " + name_);
  }
  void Write() override { journal_.Note("write " + name_); }
  void Finish(TReporter& reporter) override {
    journal_.Note("finish " + name_);
    reporter.Report(TReportKind::Progress, "finish " + name_);
  }

 private:
  TJournal& journal_;
  const std::string name_;
};

TEST(WriteQueue, AMemberForADestinationOnItsWayWaitsUntilTheEarlierOneIsFinished) {
  TJournal journal;
  TRecordingReporter reporter;
  {
    TWriteQueue queue(reporter, 2);
    queue.Hand(std::make_unique<TJournalledWrite>(journal, "a"), "OUT/x.txt");
    queue.Hand(std::make_unique<TJournalledWrite>(journal, "other"), "OUT/y.txt");
    // Another case of the same name: one file where case is folded.
    queue.Hand(std::make_unique<TJournalledWrite>(journal, "b"), "OUT/X.TXT");
    queue.Drain();
  }
  // Without the wait both files would be written before either is finished,
  // and the earlier one could take the name last.
  EXPECT_LT(journal.IndexOf("finish a"), journal.IndexOf("write b"));
  std::vector<std::string> lines;
  for (const auto& line : reporter.Lines) lines.push_back(line.Text);
  EXPECT_EQ(lines, (std::vector<std::string>{"begin a", "finish a", "begin other", "finish other",
                                             "begin b", "finish b"}));
}

TEST(WriteQueue, HoldsABoundedNumberOfMembersWhateverItIsHanded) {
  TJournal journal;
  TRecordingReporter reporter;
  TWriteQueue queue(reporter, 2);
  for (int i = 0; i < 1000; ++i) {
    const std::string name = std::to_string(i);
    if (i % 3 == 0)
      queue.Say([name](TReporter& lines) { lines.Report(TReportKind::Skip, "skip " + name); });
    else
      queue.Hand(std::make_unique<TJournalledWrite>(journal, name), name);
  }
  queue.Drain();
  EXPECT_LE(journal.MostAlive.load(), 64);
  EXPECT_EQ(journal.Alive.load(), 0);
  ASSERT_EQ(reporter.Lines.size(), 334u + 2 * 666);
  EXPECT_EQ(reporter.Lines[0].Text, "skip 0");
  EXPECT_EQ(reporter.Lines[1].Text, "begin 1");
  EXPECT_EQ(reporter.Lines.back().Text, "skip 999");
}

}  // namespace
