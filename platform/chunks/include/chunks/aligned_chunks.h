// Chunks of 64 KiB aligned to their size, so that a block's chunk is found
// by masking the block's address. They are mapped from the system a region
// at a time rather than taken from the heap: an aligned heap block leaves
// padding that the heap fills with other blocks, and mapped pages become
// resident only once touched. Under the address sanitizer, whose leak check
// reads only the heap, they come from the heap. Not thread-safe.
#pragma once

#include <cstddef>
#include <vector>

namespace chunks {

class AlignedChunks {
 public:
  static constexpr std::size_t kSize = 64 * 1024;

  AlignedChunks() = default;
  AlignedChunks(const AlignedChunks&) = delete;
  AlignedChunks& operator=(const AlignedChunks&) = delete;
  // Unmaps the chunks given back and what is left of the latest region;
  // chunks handed out stay with their takers.
  ~AlignedChunks();

  // A chunk given back earlier, else a fresh one; its bytes are undefined.
  // nullptr when the system has no memory.
  void* Take();
  // Takes a chunk from Take back. The system may reclaim its pages whenever
  // it needs memory, but until it does they stay in place, so that the next
  // Take does not fault them in again: a folder's nodes freed and made anew
  // (a rebuild) reuse the same pages.
  void Give(void* chunk) noexcept;

 private:
  char* next_ = nullptr;  // the latest region's chunks not handed out
  char* end_ = nullptr;
  std::vector<void*> given_;  // the latest given last
};

}  // namespace chunks
