#include "runtime/workpool.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <vector>

namespace {

TEST(WorkPool, WithoutThreadsRunsEachJobInsideSubmitOnTheOwnersThread) {
  TWorkPool pool(0);
  // No lock is needed, because each job runs on the owner's thread before Submit returns.
  std::vector<std::thread::id> ranOn;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pool.Submit([&] { ranOn.push_back(std::this_thread::get_id()); }),
              static_cast<std::uint64_t>(i));
    EXPECT_EQ(ranOn.size(), static_cast<std::size_t>(i + 1));
    EXPECT_EQ(pool.Finished(), static_cast<std::uint64_t>(i + 1));
  }
  pool.WaitAll();
  for (const auto& id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(WorkPool, RunsEveryJobOnceAndCountsThemFinishedInOrder) {
  for (unsigned threads : {0u, 1u, 3u}) {
    SCOPED_TRACE(threads);
    constexpr int jobs = 1000;
    auto runs = std::make_unique<std::atomic<int>[]>(jobs);
    std::vector<int> seen(jobs, 0);  // written by the jobs, read once they count as finished
    TWorkPool pool(threads);
    for (int i = 0; i < jobs; ++i) {
      // The index is captured by value because the loop moves on while the job may still be
      // waiting. The arrays captured by reference are declared before the pool, so they outlive
      // its threads.
      pool.Submit([&, i] {
        runs[i].fetch_add(1);
        seen[i] = i + 1;
      });
      // Waiting for an older job now and then, as an owner that reports in order does.
      if (i % 100 == 99) {
        // At i = 99 this waits for job 49, after which at least 50 jobs count as finished.
        pool.WaitFor(i - 50);
        const std::uint64_t finished = pool.Finished();
        EXPECT_GE(finished, static_cast<std::uint64_t>(i - 49));
        // Only entries below finished may be read: later jobs may still be writing theirs, and
        // these are plain ints.
        for (std::uint64_t j = 0; j < finished; ++j) ASSERT_EQ(seen[j], static_cast<int>(j + 1));
      }
    }
    pool.WaitAll();
    EXPECT_EQ(pool.Finished(), static_cast<std::uint64_t>(jobs));
    for (int i = 0; i < jobs; ++i) ASSERT_EQ(runs[i].load(), 1) << i;
  }
}

TEST(WorkPool, AJobDoneBeforeAnOlderOneIsNotCountedUntilTheOlderOneIs) {
  // Two threads are needed: one is held at the gate while the other runs the younger job. With a
  // single thread the loop below would never end.
  TWorkPool pool(2);
  std::promise<void> gate;
  std::shared_future<void> open = gate.get_future().share();
  std::atomic<bool> youngerRan{false};
  pool.Submit([open] { open.wait(); });
  pool.Submit([&] { youngerRan = true; });
  // Submitted jobs can be held back for a batch, so these two are started explicitly before the
  // loop waits for one of them.
  pool.Start();
  while (!youngerRan) std::this_thread::yield();
  EXPECT_EQ(pool.Finished(), 0u);
  gate.set_value();
  pool.WaitFor(1);
  EXPECT_EQ(pool.Finished(), 2u);
}

TEST(WorkPool, EndingThePoolFinishesTheJobsStillGatheredForABatch) {
  std::atomic<int> ran{0};
  {
    // The inner scope ends the pool without a WaitAll, so the count checked after it rests on the
    // destructor alone.
    TWorkPool pool(2);
    for (int i = 0; i < 5; ++i) pool.Submit([&] { ran.fetch_add(1); });
  }
  EXPECT_EQ(ran.load(), 5);
  TWorkPool idle(2);  // never handed anything: starts no thread, ends at once
  idle.WaitAll();
  EXPECT_EQ(idle.Finished(), 0u);
}

TEST(WorkPool, ItsThreadsTakeNoSignal) {
  TWorkPool pool(2);
  std::atomic<int> blocking{0};
  for (int i = 0; i < 40; ++i) {
    pool.Submit([&] {
      sigset_t mask;
      // With a null set the call changes nothing and only reads the calling thread's mask.
      pthread_sigmask(SIG_BLOCK, nullptr, &mask);
      if (sigismember(&mask, SIGINT) == 1 && sigismember(&mask, SIGTERM) == 1 &&
          sigismember(&mask, SIGHUP) == 1)
        blocking.fetch_add(1);
    });
  }
  pool.WaitAll();
  EXPECT_EQ(blocking.load(), 40);
}

// The sanitizers keep far more address space than the limit below leaves.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool addressSpaceCanBeLimited = false;
#else
constexpr bool addressSpaceCanBeLimited = true;
#endif

TEST(WorkPool, WhereNoThreadCanBeStartedTheOwnerDoesEveryJob) {
  if (!addressSpaceCanBeLimited) GTEST_SKIP() << "the sanitizers' memory cannot be limited";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A pool waiting for threads it never had would hang: the alarm ends it.
    ::alarm(120);
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::vector<std::thread> probes;
    probes.reserve(64);
    // Room for the jobs, not for a thread's stack.
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t room =
        static_cast<rlim_t>(pages) * static_cast<rlim_t>(::getpagesize()) + (2 << 20);
    const rlimit limit{room, room};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(3);
    // The C library keeps the stacks of ended threads for new ones, so
    // threads this process ran before may still start: probes that stay
    // alive take those stacks until none is left.
    for (bool started = true; started;) {
      if (probes.size() == 64) ::_exit(2);  // threads start all the same: nothing shown
      try {
        probes.emplace_back([released] { released.wait(); });
      } catch (const std::system_error&) {
        started = false;
      }
    }
    int ran = 0;
    {
      TWorkPool pool(3);
      for (int i = 0; i < 40; ++i) pool.Submit([&] { ++ran; });
      pool.WaitAll();
      if (pool.Finished() != 40) ::_exit(4);
    }
    release.set_value();
    for (std::thread& probe : probes) probe.join();
    ::_exit(ran == 40 ? 0 : 5);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the pool hung or crashed";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
