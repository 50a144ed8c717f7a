// Small blocks for the tree's nodes and labels, carved from 64 KiB chunks
// in size classes of 8 bytes. A block costs its rounded size and no heap
// header, and a folder listed again reuses the blocks its last listing
// freed. A chunk whose blocks are all free is kept for the next fill, up to
// a bound (see kKeptEmpty); beyond that it goes back to the system, which
// takes its pages only when it needs them (see AlignedChunks::Give), so that
// a big folder emptied and filled again (a rebuild) does not fault its
// memory in again. Blocks larger than kMaxPooled come from operator new.
// The chunks are mapped from the system a region at a time rather than
// taken from the heap: an aligned heap block leaves padding around it that
// the heap fills with other blocks, and mapped pages are resident only once
// touched. Thread-safe.
#pragma once

#include <cstddef>

namespace vcl_pool {

inline constexpr std::size_t kGrain = 8;
inline constexpr std::size_t kMaxPooled = 256;

// Never nullptr: throws std::bad_alloc.
void* Allocate(std::size_t size);
// size is the one given to Allocate.
void Free(void* block, std::size_t size) noexcept;
// Bytes of the chunks in use or kept; 0 where blocks come from the heap.
std::size_t ChunkBytes() noexcept;

}  // namespace vcl_pool
