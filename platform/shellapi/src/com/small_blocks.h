// The shell allocator's small blocks (item ID lists, names), carved from
// 64 KiB chunks in size classes of 16 bytes. A block costs its rounded size
// and one byte in its chunk's head (how far its size falls short of its
// class, or that it is free), not a heap header and a slot in a table of
// blocks. The chunks are known by address, so any pointer that is not a
// live block (foreign, inside a block, freed) is told apart exactly, and
// memory outside the chunks is never read. Not thread-safe: the allocator
// locks around it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "chunks/aligned_chunks.h"
#include "com/block_table.h"

namespace shellns {

class SmallBlocks {
 public:
  static constexpr std::size_t kGrain = 16;  // malloc's alignment, kept
  static constexpr std::size_t kMaxSize = 512;
  static constexpr std::size_t kChunkSize = chunks::AlignedChunks::kSize;
  // Chunks whose blocks are all free kept for the next fill, so that a block
  // made and freed over and over does not take and give back a chunk each
  // time; those beyond go back to the system, lazily (AlignedChunks::Give).
  static constexpr std::size_t kKeptEmpty = 64;

  struct Chunk;  // the head of a chunk

  SmallBlocks() = default;
  SmallBlocks(const SmallBlocks&) = delete;
  SmallBlocks& operator=(const SmallBlocks&) = delete;
  ~SmallBlocks();

  // A block of size bytes (at most kMaxSize), aligned to kGrain; nullptr
  // when out of memory.
  void* Allocate(std::size_t size);
  // The size of a live block; nothing for any other address.
  std::optional<std::size_t> SizeOf(const void* p) const;
  // Frees a live block and gives its size; nothing, and no change, for any
  // other address.
  std::optional<std::size_t> Free(void* p);
  // Gives a live block a new size in place; false, and no change, when the
  // size belongs to another class.
  bool Resize(void* p, std::size_t size);

  std::size_t Count() const { return count_; }
  // Bytes of the chunks in use or kept.
  std::size_t ChunkBytes() const { return chunks_.Count() * kChunkSize; }

 private:
  static constexpr std::size_t kClasses = kMaxSize / kGrain;

  // The chunk p lies in, or nullptr when it lies in none of ours.
  Chunk* ChunkOf(const void* p) const;
  // The index of the live block starting at p in chunk, or nothing.
  static std::optional<std::size_t> LiveIndex(const Chunk& chunk, const void* p);
  Chunk* NewChunk(std::size_t blockSize);
  void Release(Chunk* chunk);

  BlockTable chunks_;  // by address; the sizes there are unused
  // The chunk the latest lookup found: blocks made one after another, and
  // so mostly freed one after another, share their chunk.
  mutable const Chunk* lastFound_ = nullptr;
  Chunk* room_[kClasses] = {};  // per class, the chunks with a block to give
  Chunk* empty_ = nullptr;
  std::size_t emptyCount_ = 0;
  std::size_t count_ = 0;
  chunks::AlignedChunks fresh_;
};

}  // namespace shellns
