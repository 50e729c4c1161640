// TWorkPool: a few threads that run jobs handed by one owner thread, which
// learns in the order it handed them which jobs are done. Jobs are handed to
// the threads in batches and the owner waits for many at once, so that the
// threads and the owner wake far less often than once per job.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class TWorkPool {
 public:
  using TJob = std::function<void()>;

  // A pool of threads threads, started at the first batch handed; they take
  // no signal. With none, or none the system would start, every job runs
  // inside Submit, before it returns: the same jobs, in order.
  explicit TWorkPool(unsigned threads = DefaultThreads());
  // Finishes every job handed, then ends the threads.
  ~TWorkPool();
  TWorkPool(const TWorkPool&) = delete;
  TWorkPool& operator=(const TWorkPool&) = delete;

  // The threads a pool of small file jobs gains from: a few, never more than
  // the cores this process may run on, none on one core.
  static unsigned DefaultThreads();
  unsigned Threads() const { return threadCount_; }

  // Hands a job and gives its number: 0 for the first one handed, then 1, 2...
  // The job must not throw; it runs on one of the threads, at the latest once
  // a batch is full or the owner waits (or calls Start). Only the thread that
  // made the pool may hand work and wait.
  std::uint64_t Submit(TJob job);
  // Lets the threads start on the jobs gathered for the batch now.
  void Start();
  // How many jobs, from the first, are all done: jobs 0 to Finished() - 1.
  // What those jobs wrote is visible to the owner once it has seen this.
  std::uint64_t Finished();
  // Blocks until job number and every job before it are done.
  void WaitFor(std::uint64_t number);
  // Blocks until every job handed is done.
  void WaitAll();
  std::uint64_t Handed() const { return handed_; }

 private:
  struct TTicket {
    std::uint64_t number;
    TJob job;
  };
  void Publish();
  void Serve();
  // Runs the jobs given to the threads on the owner's, in order.
  void RunQueuedHere();
  // In a debug build, stops the program when a thread other than the owner
  // hands work or waits.
  void CheckOwner() const;

  static constexpr std::size_t batchSize = 16;

  const unsigned threadCount_;
  const std::thread::id owner_ = std::this_thread::get_id();  // the thread that made the pool
  // Jobs run inside Submit: a pool of no threads, or one whose threads could
  // not be started (owner only).
  bool inline_;
  std::vector<std::thread> threads_;
  std::vector<TTicket> gathered_;  // handed, not yet given to the threads (owner only)
  std::uint64_t handed_ = 0;       // owner only

  std::mutex mutex_;
  std::condition_variable workReady_;  // the threads wait here for jobs
  std::condition_variable jobsDone_;   // the owner waits here for finished_ to pass waitTarget_
  std::deque<TTicket> queue_;          // guarded by mutex_
  // Whether each job from finished_ on is done, in the order of their
  // numbers; guarded by mutex_.
  std::deque<bool> doneFlags_;
  std::uint64_t finished_ = 0;  // guarded by mutex_
  // The owner waits until finished_ reaches it; 0: nobody waits. Guarded by mutex_.
  std::uint64_t waitTarget_ = 0;
  bool stopping_ = false;  // guarded by mutex_
};
