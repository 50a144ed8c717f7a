// Work split over a few threads, for the stat calls of a big listing.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace shellns {

// Threads a listing's stat calls may use: up to four, no more than the CPUs
// this process may run on.
unsigned StatThreads();

// Runs work(k) for each k below parts, each on a thread of its own (the
// caller's among them), and returns when all are done. Where no thread can be
// had, the caller does that part too.
void OnThreads(unsigned parts, const std::function<void(unsigned)>& work);

// Runs work(i) for each i below count, in batches taken in the order of i,
// on helper threads that run while the caller goes on with other work; the
// caller waits only for an item it needs (WaitFor), and does untaken batches
// up to it, and after it while a helper is in its batch. The helpers stay within kReach items of the furthest item waited
// for, so the caller may keep the results in a ring of kReach slots. Each call
// may touch only what belongs to its index; none may call the shell. WaitFor
// and Stop are called from one thread.
class WorkAhead {
 public:
  // Items of a batch: the shared counter stays off the hot path.
  static constexpr std::size_t kBatch = 64;
  // Batches the helpers may run past the one of the furthest item waited
  // for; more than there are helpers and the caller.
  static constexpr std::size_t kWindow = 64;
  // work(i + kReach) begins only after WaitFor was called for an item past
  // i's batch.
  static constexpr std::size_t kReach = (kWindow + 1) * kBatch;

  WorkAhead(std::size_t count, unsigned helpers, std::function<void(std::size_t)> work);
  ~WorkAhead();  // Stop
  WorkAhead(const WorkAhead&) = delete;
  WorkAhead& operator=(const WorkAhead&) = delete;

  // Returns once work(i) is done, and its writes are seen by the caller.
  void WaitFor(std::size_t i);
  // The helpers end after the batch they are in; all are joined on return.
  // Items of batches not begun stay undone. WaitFor must not follow.
  void Stop();

 private:
  // A helper's turn: takes the next batch, waits until it is within the
  // window, and does it; false when none is left or stopping.
  bool DoNextBatch();
  // Takes the next batch if it lies below below.
  bool TakeBatch(std::size_t below, std::size_t* b);
  void DoBatch(std::size_t b);

  const std::size_t count_;
  const std::size_t batches_;
  const std::function<void(std::size_t)> work_;
  std::atomic<std::size_t> next_batch_{0};
  std::atomic<std::size_t> wanted_{0};  // the batch of the furthest item waited for
  std::unique_ptr<std::atomic<std::uint32_t>[]> done_;  // per batch: 1 when done
  std::atomic<bool> stopping_{false};
  std::vector<std::thread> helpers_;
};

}  // namespace shellns
