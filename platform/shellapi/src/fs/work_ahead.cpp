#include "fs/work_ahead.h"

#include <sched.h>

#include <algorithm>
#include <system_error>

namespace shellns {

unsigned StatThreads() {
  constexpr unsigned kMost = 4;
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::clamp(static_cast<unsigned>(CPU_COUNT(&set)), 1u, kMost);
}

void OnThreads(unsigned parts, const std::function<void(unsigned)>& work) {
  std::vector<std::thread> helpers;
  unsigned k = 1;
  for (; k < parts; ++k) {
    try {
      helpers.emplace_back(work, k);
    } catch (const std::system_error&) {
      break;
    }
  }
  work(0);
  for (; k < parts; ++k) work(k);
  for (std::thread& t : helpers) t.join();
}

WorkAhead::WorkAhead(std::size_t count, unsigned helpers, std::function<void(std::size_t)> work)
    : count_(count),
      batches_((count + kBatch - 1) / kBatch),
      work_(std::move(work)),
      done_(std::make_unique<std::atomic<std::uint32_t>[]>(batches_)) {
  for (std::size_t b = 0; b < batches_; ++b) done_[b].store(0, std::memory_order_relaxed);
  // More helpers could hold batches past the window of the caller's own.
  helpers = std::min<unsigned>(helpers, kWindow - 2);
  for (unsigned i = 0; i < helpers; ++i) {
    try {
      helpers_.emplace_back([this] {
        while (DoNextBatch()) {
        }
      });
    } catch (const std::system_error&) {
      break;  // no more threads now: the ones there, and the caller, do the rest
    }
  }
}

WorkAhead::~WorkAhead() { Stop(); }

bool WorkAhead::TakeBatch(std::size_t below, std::size_t* b) {
  std::size_t next = next_batch_.load(std::memory_order_relaxed);
  do {
    if (next >= below) return false;
  } while (!next_batch_.compare_exchange_weak(next, next + 1, std::memory_order_relaxed));
  *b = next;
  return true;
}

bool WorkAhead::DoNextBatch() {
  if (stopping_.load(std::memory_order_relaxed)) return false;
  const std::size_t b = next_batch_.fetch_add(1, std::memory_order_relaxed);
  if (b >= batches_) return false;
  for (std::size_t w; b > (w = wanted_.load(std::memory_order_acquire)) + kWindow;) {
    wanted_.wait(w, std::memory_order_acquire);
    if (stopping_.load(std::memory_order_relaxed)) return false;  // the batch stays undone
  }
  DoBatch(b);
  return true;
}

void WorkAhead::DoBatch(std::size_t b) {
  for (std::size_t i = b * kBatch, end = std::min(count_, i + kBatch); i < end; ++i) work_(i);
  done_[b].store(1, std::memory_order_release);
  done_[b].notify_all();
}

void WorkAhead::WaitFor(std::size_t i) {
  const std::size_t b = i / kBatch;
  if (b > wanted_.load(std::memory_order_relaxed)) {
    // The caller is past the batches before: their slots may be used again.
    wanted_.store(b, std::memory_order_release);
    wanted_.notify_all();
  }
  if (done_[b].load(std::memory_order_acquire) != 0) return;
  // Batches up to i's that no helper has taken are done here, in order.
  for (std::size_t taken; TakeBatch(b + 1, &taken);) DoBatch(taken);
  // i's batch is with a helper that is still at it. Rather than wait, the
  // caller does batches after it that nobody took, within the window (their
  // slots are free): where the helpers cannot keep up, it shares their work.
  const std::size_t ahead = std::min(batches_, b + kWindow);
  while (done_[b].load(std::memory_order_acquire) == 0) {
    std::size_t taken;
    if (!TakeBatch(ahead, &taken)) {
      done_[b].wait(0, std::memory_order_acquire);
      return;
    }
    DoBatch(taken);
  }
}

void WorkAhead::Stop() {
  stopping_.store(true, std::memory_order_relaxed);
  // Wakes the helpers waiting for the window: a wait ends only on a change.
  wanted_.store(batches_ + kWindow + 1, std::memory_order_release);
  wanted_.notify_all();
  for (std::thread& t : helpers_) t.join();
  helpers_.clear();
}

}  // namespace shellns
