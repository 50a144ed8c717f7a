// The shell allocator with as many blocks as the item ID lists of a tree of
// 100,000 nodes: the bytes it keeps per block (heap and its own chunks) on
// top of malloc's own,
// and the time to allocate them and free them in random order against
// malloc and free of the same blocks. Prints:
// IMalloc bookkeeping N=<blocks>: <bytes> bytes per block
// IMalloc Alloc+Free N=<blocks>: <median> ms = <ratio>x malloc+free
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

#include "bench_support/timing.h"
#include "shellapi/shell.h"

namespace {

constexpr int kBlocks = 200000;
constexpr std::size_t kBlockSize = 40;  // about one file's item ID list

using AllocFn = std::function<void*(std::size_t)>;
using FreeFn = std::function<void(void*)>;

// The heap's bytes in use and the chunks the shell allocator maps for its
// small blocks.
std::size_t HeldBytes() {
  const auto info = mallinfo2();
  return info.uordblks + info.hblkhd + ShellMallocChunkBytes();  // large arrays are mapped apart
}

// Bytes per block while kBlocks blocks are held.
double HeldPerBlock(const AllocFn& alloc, const FreeFn& release) {
  std::vector<void*> blocks(kBlocks);
  malloc_trim(0);
  const std::size_t before = HeldBytes();
  for (auto& b : blocks) b = alloc(kBlockSize);
  const std::size_t after = HeldBytes();
  for (void* b : blocks) release(b);
  return static_cast<double>(after - before) / kBlocks;
}

double AllocFreeMs(const AllocFn& alloc, const FreeFn& release,
                   const std::vector<std::size_t>& order) {
  std::vector<void*> blocks(kBlocks);
  return Ms([&] {
    for (auto& b : blocks) b = alloc(kBlockSize);
    for (std::size_t i : order) release(blocks[i]);
  });
}

}  // namespace

int main() {
  IMalloc* shell = nullptr;
  SHGetMalloc(&shell);
  const AllocFn shellAlloc = [shell](std::size_t n) { return shell->Alloc(n); };
  const FreeFn shellFree = [shell](void* p) { shell->Free(p); };
  const AllocFn plainAlloc = [](std::size_t n) { return std::malloc(n); };
  const FreeFn plainFree = [](void* p) { std::free(p); };

  const double plainHeld = HeldPerBlock(plainAlloc, plainFree);
  const double shellHeld = HeldPerBlock(shellAlloc, shellFree);
  std::printf("IMalloc bookkeeping N=%d: %.1f bytes per block\n", kBlocks, shellHeld - plainHeld);
  std::fflush(stdout);

  std::vector<std::size_t> order(kBlocks);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(5));
  std::vector<double> plainMs, shellMs;
  AllocFreeMs(shellAlloc, shellFree, order);  // warm the caches
  for (int run = 0; run < kRuns; ++run) {
    plainMs.push_back(AllocFreeMs(plainAlloc, plainFree, order));
    shellMs.push_back(AllocFreeMs(shellAlloc, shellFree, order));
  }
  Report("IMalloc Alloc+Free", kBlocks, shellMs, Median(plainMs), "malloc+free", 2);
  if (ShellMallocLiveBlocks() != 0) {
    std::fprintf(stderr, "%zu blocks left\n", ShellMallocLiveBlocks());
    return 1;
  }
  return 0;
}
