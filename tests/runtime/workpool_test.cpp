#include "runtime/workpool.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

TEST(WorkPool, WithoutThreadsRunsEachJobInsideSubmitOnTheOwnersThread) {
  TWorkPool pool(0);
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
      pool.Submit([&, i] {
        runs[i].fetch_add(1);
        seen[i] = i + 1;
      });
      // Waiting for an older job now and then, as an owner that reports in order does.
      if (i % 100 == 99) {
        pool.WaitFor(i - 50);
        const std::uint64_t finished = pool.Finished();
        EXPECT_GE(finished, static_cast<std::uint64_t>(i - 49));
        for (std::uint64_t j = 0; j < finished; ++j) ASSERT_EQ(seen[j], static_cast<int>(j + 1));
      }
    }
    pool.WaitAll();
    EXPECT_EQ(pool.Finished(), static_cast<std::uint64_t>(jobs));
    for (int i = 0; i < jobs; ++i) ASSERT_EQ(runs[i].load(), 1) << i;
  }
}

TEST(WorkPool, AJobDoneBeforeAnOlderOneIsNotCountedUntilTheOlderOneIs) {
  TWorkPool pool(2);
  std::promise<void> gate;
  std::shared_future<void> open = gate.get_future().share();
  std::atomic<bool> youngerRan{false};
  pool.Submit([open] { open.wait(); });
  pool.Submit([&] { youngerRan = true; });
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
    TWorkPool pool(2);
    for (int i = 0; i < 5; ++i) pool.Submit([&] { ran.fetch_add(1); });
  }
  EXPECT_EQ(ran.load(), 5);
  TWorkPool idle(2);  // never handed anything: starts no thread, ends at once
  idle.WaitAll();
  EXPECT_EQ(idle.Finished(), 0u);
}

}  // namespace
