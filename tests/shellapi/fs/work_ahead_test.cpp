// Work done ahead on helper threads: each item exactly once whatever the
// helpers and the caller share, its result seen once WaitFor returns, and
// nothing running after Stop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

#include "fs/work_ahead.h"

namespace {

struct Split {
  std::size_t count;
  unsigned helpers;
};

class WorkAheadSplit : public ::testing::TestWithParam<Split> {};

TEST_P(WorkAheadSplit, EachItemOnceAndSeenByTheCaller) {
  const auto [count, helpers] = GetParam();
  // Plain slots: only WaitFor's ordering makes the helpers' writes visible.
  std::vector<std::size_t> results(count, 0);
  auto calls = std::make_unique<std::atomic<int>[]>(count);
  shellns::WorkAhead work(count, helpers, [&](std::size_t i) {
    calls[i].fetch_add(1, std::memory_order_relaxed);
    results[i] = i * i + 1;
  });
  for (std::size_t i = 0; i < count; ++i) {
    work.WaitFor(i);
    ASSERT_EQ(results[i], i * i + 1) << "item " << i;
  }
  work.Stop();
  for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(calls[i].load(), 1) << "item " << i;
}

// Batch edges and a caller that does everything itself.
INSTANTIATE_TEST_SUITE_P(Splits, WorkAheadSplit,
                         ::testing::Values(Split{1, 0}, Split{1, 3}, Split{64, 1}, Split{65, 1},
                                           Split{1000, 0}, Split{1000, 1}, Split{5000, 3}));

TEST(WorkAhead, TheCallerNeedNotWaitForEveryItem) {
  std::atomic<std::size_t> done{0};
  {
    shellns::WorkAhead work(10000, 2, [&](std::size_t) { done.fetch_add(1); });
    work.WaitFor(9999);
  }  // the rest, if any, is done or dropped; no helper outlives the object
  EXPECT_GE(done.load(), 64u);
}

// The helpers stay within kReach items of the caller: results kept in a
// ring of that many slots are still there when the caller, slower than the
// helpers, gets to them.
TEST(WorkAhead, ResultsInARingOfItsReachAreNotOverwritten) {
  constexpr std::size_t kItems = 6 * shellns::WorkAhead::kReach;
  std::vector<std::size_t> ring(shellns::WorkAhead::kReach);
  shellns::WorkAhead work(kItems, 3, [&](std::size_t i) { ring[i % ring.size()] = i; });
  for (std::size_t i = 0; i < kItems; ++i) {
    work.WaitFor(i);
    ASSERT_EQ(ring[i % ring.size()], i);
    if (i % 64 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

// A helper stuck in its batch does not hold the caller up: the caller does
// the batches after it that nobody took, and so where the helpers cannot
// keep up the caller shares their work.
TEST(WorkAhead, TheCallerDoesLaterBatchesWhileAHelperIsInIts) {
  constexpr std::size_t kItems = 4 * shellns::WorkAhead::kBatch;
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> started{false}, later_done{false};
  std::vector<std::thread::id> by(kItems);
  bool helper_timed_out = false;
  shellns::WorkAhead work(kItems, 1, [&](std::size_t i) {
    by[i] = std::this_thread::get_id();
    if (i != 0) {
      if (i == shellns::WorkAhead::kBatch) later_done = true;
      return;
    }
    started = true;
    // Held until the caller has done an item of the next batch.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!later_done.load()) {
      if (std::chrono::steady_clock::now() > give_up) {
        helper_timed_out = true;
        break;
      }
      std::this_thread::yield();
    }
  });
  while (!started.load()) std::this_thread::yield();
  for (std::size_t i = 0; i < kItems; ++i) work.WaitFor(i);
  work.Stop();
  EXPECT_FALSE(helper_timed_out) << "the caller waited for the helper's batch";
  EXPECT_NE(by[0], caller);
  EXPECT_EQ(by[shellns::WorkAhead::kBatch], caller);
}

TEST(WorkAhead, StopEndsTheHelpersAndLeavesTheRestUndone) {
  constexpr std::size_t kItems = 100000;
  std::atomic<bool> release{false};
  std::atomic<std::size_t> started{0}, finished{0};
  shellns::WorkAhead work(kItems, 3, [&](std::size_t) {
    started.fetch_add(1);
    while (!release.load()) std::this_thread::yield();
    finished.fetch_add(1);
  });
  while (started.load() < 3) std::this_thread::yield();
  // Stop is asked while every helper is inside a call; it returns once they
  // are let go and have ended their batches.
  std::thread stopper([&] { work.Stop(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  release = true;
  stopper.join();
  const std::size_t after = finished.load();
  EXPECT_EQ(started.load(), after) << "a call was cut off";
  EXPECT_LT(after, kItems);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(finished.load(), after) << "work ran after Stop";
}

}  // namespace
