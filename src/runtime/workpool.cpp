#include "runtime/workpool.h"

#include <sched.h>

#include <algorithm>
#include <cassert>
#include <system_error>
#include <utility>

#include "runtime/signalfreethread.h"

TWorkPool::TWorkPool(unsigned threads) : threadCount_(threads), inline_(threads == 0) {}

TWorkPool::~TWorkPool() {
  WaitAll();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  workReady_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

unsigned TWorkPool::DefaultThreads() {
  // Creating, writing and linking many small files in one folder ran fastest
  // on two to four threads; more only contend for the folder.
  constexpr unsigned mostThreads = 4;
  cpu_set_t usable;
  CPU_ZERO(&usable);
  unsigned cores = std::thread::hardware_concurrency();
  if (::sched_getaffinity(0, sizeof usable, &usable) == 0)
    cores = static_cast<unsigned>(CPU_COUNT(&usable));
  if (cores <= 1) return 0;
  return std::min(cores, mostThreads);
}

void TWorkPool::CheckOwner() const { assert(std::this_thread::get_id() == owner_); }

std::uint64_t TWorkPool::Submit(TJob job) {
  CheckOwner();
  const std::uint64_t number = handed_++;
  if (inline_) {
    job();
    std::lock_guard lock(mutex_);
    finished_ = handed_;
    return number;
  }
  gathered_.push_back({number, std::move(job)});
  if (gathered_.size() >= batchSize) Publish();
  return number;
}

void TWorkPool::Start() {
  CheckOwner();
  if (!gathered_.empty()) Publish();
}

void TWorkPool::Publish() {
  {
    std::lock_guard lock(mutex_);
    for (TTicket& ticket : gathered_) {
      queue_.push_back(std::move(ticket));
      doneFlags_.push_back(false);
    }
  }
  gathered_.clear();
  // The threads start with the first batch: a pool that is handed nothing
  // costs nothing.
  if (threads_.empty()) {
    try {
      for (unsigned i = 0; i < threadCount_; ++i)
        threads_.push_back(StartSignalFreeThread([this] { Serve(); }));
    } catch (const std::system_error&) {
      // As many as the system gave; with none, the owner does the work.
    }
    if (threads_.empty()) {
      inline_ = true;
      RunQueuedHere();
    }
  } else {
    workReady_.notify_all();
  }
}

void TWorkPool::RunQueuedHere() {
  std::unique_lock lock(mutex_);
  while (!queue_.empty()) {
    TTicket ticket = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    ticket.job();
    ticket.job = nullptr;
    lock.lock();
    doneFlags_.pop_front();
    ++finished_;
  }
}

std::uint64_t TWorkPool::Finished() {
  std::lock_guard lock(mutex_);
  return finished_;
}

void TWorkPool::WaitFor(std::uint64_t number) {
  CheckOwner();
  if (handed_ == 0) return;
  number = std::min(number, handed_ - 1);
  Start();
  std::unique_lock lock(mutex_);
  if (finished_ > number) return;
  waitTarget_ = number + 1;
  jobsDone_.wait(lock, [&] { return finished_ > number; });
  waitTarget_ = 0;
}

void TWorkPool::WaitAll() {
  if (handed_ > 0) WaitFor(handed_ - 1);
}

void TWorkPool::Serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    workReady_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and nothing is left
    TTicket ticket = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    ticket.job();
    ticket.job = nullptr;  // what the job holds goes before the owner hears it is done
    lock.lock();
    doneFlags_[ticket.number - finished_] = true;
    const std::uint64_t before = finished_;
    while (!doneFlags_.empty() && doneFlags_.front()) {
      doneFlags_.pop_front();
      ++finished_;
    }
    // Only the job that lets the owner go on wakes it.
    if (waitTarget_ != 0 && before < waitTarget_ && finished_ >= waitTarget_)
      jobsDone_.notify_one();
  }
}
