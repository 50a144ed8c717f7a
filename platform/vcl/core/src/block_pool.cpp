#include "block_pool.h"

#include "chunks/aligned_chunks.h"

#include <cstdint>
#include <mutex>
#include <new>

namespace vcl_pool {

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer checks each block on its own.
void* Allocate(std::size_t size) { return ::operator new(size); }
void Free(void* block, std::size_t) noexcept { ::operator delete(block); }
std::size_t ChunkBytes() noexcept { return 0; }
#else
namespace {

constexpr std::size_t kChunk = chunks::AlignedChunks::kSize;
constexpr std::size_t kClasses = kMaxPooled / kGrain;

// The head of each chunk; blocks follow it.
struct Chunk {
  Chunk* prev = nullptr;  // in its class's list of chunks with room
  Chunk* next = nullptr;
  void* free = nullptr;  // freed blocks, linked through their first bytes
  std::size_t carved;    // offset of the first byte never handed out
  std::size_t blockSize;
  std::size_t live = 0;
  bool listed = false;
};
constexpr std::size_t kFirstBlock = (sizeof(Chunk) + kGrain - 1) / kGrain * kGrain;

// Empty chunks kept for the next fill, of any class, without a system call
// each: a folder of 100,000 files takes about 16 MiB of nodes and labels.
constexpr std::size_t kKeptEmpty = 256;

struct SizeClass {
  Chunk* room = nullptr;  // chunks with a free or uncarved block
};

struct Pool {
  std::mutex mutex;
  SizeClass classes[kClasses];
  Chunk* empty = nullptr;  // linked through next
  std::size_t emptyCount = 0;
  chunks::AlignedChunks fresh;
  std::size_t chunkBytes = 0;
};

Pool& ThePool() {
  // Never destroyed: nodes may go in static destructors.
  static Pool* pool = new Pool;
  return *pool;
}

void Link(SizeClass& c, Chunk* chunk) {
  chunk->prev = nullptr;
  chunk->next = c.room;
  if (c.room) c.room->prev = chunk;
  c.room = chunk;
  chunk->listed = true;
}

void Unlink(SizeClass& c, Chunk* chunk) {
  if (chunk->prev) chunk->prev->next = chunk->next;
  if (chunk->next) chunk->next->prev = chunk->prev;
  if (c.room == chunk) c.room = chunk->next;
  chunk->prev = chunk->next = nullptr;
  chunk->listed = false;
}

bool Full(const Chunk* chunk) {
  return chunk->free == nullptr && chunk->carved + chunk->blockSize > kChunk;
}

Chunk* NewChunk(Pool& pool, std::size_t blockSize) {
  void* memory = pool.empty;
  if (memory) {
    pool.empty = pool.empty->next;
    --pool.emptyCount;
    static_cast<Chunk*>(memory)->~Chunk();
  } else {
    memory = pool.fresh.Take();
    if (!memory) throw std::bad_alloc();
    pool.chunkBytes += kChunk;
  }
  auto* chunk = new (memory) Chunk;
  chunk->carved = kFirstBlock;
  chunk->blockSize = blockSize;
  return chunk;
}

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

}  // namespace

void* Allocate(std::size_t size) {
  if (size > kMaxPooled) return ::operator new(size);
  Pool& pool = ThePool();
  SizeClass& c = pool.classes[ClassOf(size)];
  const std::lock_guard lock(pool.mutex);
  Chunk* chunk = c.room;
  if (!chunk) {
    chunk = NewChunk(pool, (ClassOf(size) + 1) * kGrain);
    Link(c, chunk);
  }
  void* block;
  if (chunk->free) {
    block = chunk->free;
    chunk->free = *static_cast<void**>(block);
  } else {
    block = reinterpret_cast<char*>(chunk) + chunk->carved;
    chunk->carved += chunk->blockSize;
  }
  ++chunk->live;
  if (Full(chunk)) Unlink(c, chunk);
  return block;
}

void Free(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  if (size > kMaxPooled) {
    ::operator delete(block);
    return;
  }
  Pool& pool = ThePool();
  SizeClass& c = pool.classes[ClassOf(size)];
  auto* chunk = reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(block) & ~(kChunk - 1));
  const std::lock_guard lock(pool.mutex);
  *static_cast<void**>(block) = chunk->free;
  chunk->free = block;
  --chunk->live;
  if (!chunk->listed) Link(c, chunk);
  if (chunk->live != 0) return;
  Unlink(c, chunk);
  if (pool.emptyCount < kKeptEmpty) {
    chunk->next = pool.empty;
    pool.empty = chunk;
    ++pool.emptyCount;
    return;
  }
  chunk->~Chunk();
  pool.fresh.Give(chunk);
  pool.chunkBytes -= kChunk;
}

std::size_t ChunkBytes() noexcept {
  Pool& pool = ThePool();
  const std::lock_guard lock(pool.mutex);
  return pool.chunkBytes;
}
#endif

}  // namespace vcl_pool
