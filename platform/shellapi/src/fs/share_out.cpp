#include "fs/share_out.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace shellns {

unsigned StatThreads() {
  constexpr unsigned kMost = 4;
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::clamp(static_cast<unsigned>(CPU_COUNT(&set)), 1u, kMost);
}

void ShareOut(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work) {
  // Batches keep the shared counter off the hot path.
  constexpr std::size_t kBatch = 64;
  std::atomic<std::size_t> next{0};
  const auto run = [&] {
    for (std::size_t at; (at = next.fetch_add(kBatch, std::memory_order_relaxed)) < count;) {
      for (const std::size_t end = std::min(count, at + kBatch); at < end; ++at) work(at);
    }
  };
  std::vector<std::thread> helpers;
  for (unsigned i = 1; i < threads; ++i) {
    try {
      helpers.emplace_back(run);
    } catch (const std::system_error&) {
      break;  // no more threads now: the ones there do the rest
    }
  }
  run();
  for (std::thread& t : helpers) t.join();
}

}  // namespace shellns
