// Small blocks for the tree's nodes and labels, carved from 64 KiB chunks
// in size classes of 8 bytes. A block costs its rounded size and no heap
// header, a folder listed again reuses the blocks its last listing freed,
// and a chunk whose blocks are all free goes back to the heap (one spare
// per class is kept, so that filling and emptying a folder over and over
// does not make and drop a chunk each time). Blocks larger than
// kMaxPooled come from operator new. Thread-safe.
#pragma once

#include <cstddef>

namespace vcl_pool {

inline constexpr std::size_t kGrain = 8;
inline constexpr std::size_t kMaxPooled = 256;

// Never nullptr: throws std::bad_alloc.
void* Allocate(std::size_t size);
// size is the one given to Allocate.
void Free(void* block, std::size_t size) noexcept;

}  // namespace vcl_pool
