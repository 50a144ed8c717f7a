#include "chunks/aligned_chunks.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace chunks {

namespace {

// Chunks mapped at once; the pages of those not handed out yet stay unused.
constexpr std::size_t kRegion = 16 * AlignedChunks::kSize;

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
AlignedChunks::~AlignedChunks() = default;
void* AlignedChunks::Take() { return std::aligned_alloc(kSize, kSize); }
void AlignedChunks::Give(void* chunk) noexcept { std::free(chunk); }
#else
AlignedChunks::~AlignedChunks() {
  for (void* chunk : given_) munmap(chunk, kSize);
  if (next_ != end_) munmap(next_, static_cast<std::size_t>(end_ - next_));
}

void* AlignedChunks::Take() {
  if (!given_.empty()) {
    void* chunk = given_.back();
    given_.pop_back();
    return chunk;
  }
  if (next_ == end_) {
    // One chunk more than the region, so that an aligned region fits; the
    // parts before and after it go back at once.
    void* region =
        mmap(nullptr, kRegion + kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(region);
    const auto aligned = (start + kSize - 1) & ~std::uintptr_t{kSize - 1};
    if (aligned != start) munmap(region, aligned - start);
    const auto end = aligned + kRegion;
    if (start + kRegion + kSize != end) {
      munmap(reinterpret_cast<void*>(end), start + kRegion + kSize - end);
    }
    next_ = reinterpret_cast<char*>(aligned);
    end_ = next_ + kRegion;
  }
  void* chunk = next_;
  next_ += kSize;
  return chunk;
}

void AlignedChunks::Give(void* chunk) noexcept {
  // Without room to note it, or on a system that cannot reclaim lazily, the
  // chunk goes back at once.
  try {
    given_.push_back(chunk);
  } catch (...) {
    munmap(chunk, kSize);
    return;
  }
  if (madvise(chunk, kSize, MADV_FREE) != 0) {
    given_.pop_back();
    munmap(chunk, kSize);
  }
}
#endif

}  // namespace chunks
