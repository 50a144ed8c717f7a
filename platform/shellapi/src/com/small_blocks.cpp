/*
 * Hands out small blocks from aligned chunks, each chunk serving one size class at a time.
 * Allocate takes the head of the class's list, reusing a freed block before carving a new one;
 * Free puts the block on its chunk's free list and passes an emptied chunk to Release. A pointer
 * is resolved by ChunkOf and then LiveIndex before its block is touched. A chunk is in its class's
 * list exactly while it has a block to give, and among the kept empties only when nothing in it is
 * live.
 */
#include "com/small_blocks.h"

#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define NESTORA_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define NESTORA_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define NESTORA_POISON(p, n) ((void)(p), (void)(n))
#define NESTORA_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace shellns {

// The head of each chunk, followed by one byte per block (kFree, or how many
// bytes of its class the block's size leaves unused), then the blocks.
struct SmallBlocks::Chunk {
  // Cannot be mistaken for a shortfall, which is at most 16 (a block of size 0 in the first
  // class).
  static constexpr std::uint8_t kFree = 0xFF;

  Chunk* prev = nullptr;  // in its class's list of chunks with room
  Chunk* next = nullptr;  // there, or among the kept empty chunks
  void* free = nullptr;   // freed blocks, linked through their first bytes
  std::uint32_t blockSize = 0;
  std::uint32_t first = 0;     // offset of block 0
  std::uint32_t capacity = 0;  // blocks
  std::uint32_t carved = 0;    // blocks 0 to carved - 1 were handed out
  std::uint32_t live = 0;
  bool listed = false;  // in its class's list

  std::uint8_t* ShortBy() { return reinterpret_cast<std::uint8_t*>(this + 1); }
  const std::uint8_t* ShortBy() const { return reinterpret_cast<const std::uint8_t*>(this + 1); }
  char* Base() { return reinterpret_cast<char*>(this); }
  std::size_t ClassIndex() const { return blockSize / kGrain - 1; }
};

namespace {

using Chunk = SmallBlocks::Chunk;

// Sizes 0 to 16 give class 0, 17 gives 1 and 512 gives 31, the last slot of room_.
std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / SmallBlocks::kGrain; }

std::size_t RoundUp(std::size_t n) {
  return (n + SmallBlocks::kGrain - 1) / SmallBlocks::kGrain * SmallBlocks::kGrain;
}

void Link(Chunk*& head, Chunk* chunk) {
  chunk->prev = nullptr;
  chunk->next = head;
  if (head != nullptr) head->prev = chunk;
  head = chunk;
  chunk->listed = true;
}

void Unlink(Chunk*& head, Chunk* chunk) {
  if (chunk->prev != nullptr) chunk->prev->next = chunk->next;
  if (chunk->next != nullptr) chunk->next->prev = chunk->prev;
  if (head == chunk) head = chunk->next;
  chunk->prev = chunk->next = nullptr;
  chunk->listed = false;
}

// Lays the chunk out for blocks of blockSize: as many as fit with their
// bytes in the head.
void Prepare(Chunk* chunk, std::size_t blockSize) {
  // The division ignores the rounding of the head, so the loop drops blocks until the layout fits.
  // With 16-byte blocks and a 48-byte Chunk, 65488 / 17 gives 3852 blocks; the head rounds up from
  // 3900 to 3904, and 3904 + 61632 fills the 65536 bytes exactly.
  std::size_t capacity = (SmallBlocks::kChunkSize - sizeof(Chunk)) / (blockSize + 1);
  while (RoundUp(sizeof(Chunk) + capacity) + capacity * blockSize > SmallBlocks::kChunkSize) {
    --capacity;
  }
  chunk->blockSize = static_cast<std::uint32_t>(blockSize);
  chunk->first = static_cast<std::uint32_t>(RoundUp(sizeof(Chunk) + capacity));
  chunk->capacity = static_cast<std::uint32_t>(capacity);
  chunk->carved = 0;
  chunk->live = 0;
  chunk->free = nullptr;
  // Blocks not handed out are unreadable to the address sanitizer; a kept
  // chunk may have had its blocks where the bytes of the head now go.
  NESTORA_UNPOISON(chunk->ShortBy(), SmallBlocks::kChunkSize - sizeof(Chunk));
  NESTORA_POISON(chunk->Base() + chunk->first, SmallBlocks::kChunkSize - chunk->first);
}

// Reads or writes the free-list link kept in a free block's first bytes.
void* LinkIn(void* block) {
  // The smallest block has kGrain bytes, enough for a pointer. The link's bytes stay readable
  // afterwards; Allocate poisons the block again before opening the size asked for.
  void* next;
  NESTORA_UNPOISON(block, sizeof next);
  std::memcpy(&next, block, sizeof next);
  return next;
}

void SetLinkIn(void* block, void* next, std::size_t blockSize) {
  NESTORA_UNPOISON(block, sizeof next);
  std::memcpy(block, &next, sizeof next);
  NESTORA_POISON(block, blockSize);
}

}  // namespace

SmallBlocks::~SmallBlocks() {
  // Kept empty chunks are still in chunks_, so this one walk gives them back too.
  chunks_.ForEach([this](void* chunk) { fresh_.Give(chunk); });
}

SmallBlocks::Chunk* SmallBlocks::ChunkOf(const void* p) const {
  // Clearing the low bits finds the chunk's start because chunks are aligned to their size:
  // 0x7f0000012340 gives 0x7f0000010000. Until that address is known to be ours it is only
  // compared, not read through.
  const auto base = reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t{kChunkSize - 1};
  auto* chunk = reinterpret_cast<Chunk*>(base);
  if (chunk == lastFound_) return chunk;
  if (base == 0 || !chunks_.Find(chunk)) return nullptr;
  lastFound_ = chunk;
  return chunk;
}

std::optional<std::size_t> SmallBlocks::LiveIndex(const Chunk& chunk, const void* p) {
  if (chunk.carved == 0) return std::nullopt;  // a kept empty chunk
  const std::size_t offset =
      reinterpret_cast<std::uintptr_t>(p) - reinterpret_cast<std::uintptr_t>(&chunk);
  if (offset < chunk.first || (offset - chunk.first) % chunk.blockSize != 0) return std::nullopt;
  const std::size_t i = (offset - chunk.first) / chunk.blockSize;
  // The index is checked against carved first, as Prepare leaves the bytes of blocks not yet
  // carved unset. With first 2032 and 32-byte blocks, offset 2096 is block 2 and needs carved to
  // be at least 3; offset 2100 has already failed the remainder test.
  if (i >= chunk.carved || chunk.ShortBy()[i] == Chunk::kFree) return std::nullopt;
  return i;
}

SmallBlocks::Chunk* SmallBlocks::NewChunk(std::size_t blockSize) {
  Chunk* chunk = empty_;
  if (chunk != nullptr) {
    empty_ = chunk->next;
    --emptyCount_;
    chunk->next = nullptr;
  } else {
    void* memory = fresh_.Take();
    if (memory == nullptr) return nullptr;
    // A chunk must be in chunks_ before it gives any block, or Free could not find it again. Kept
    // chunks never left the table and skip this.
    if (!chunks_.Insert(memory, 0)) {
      fresh_.Give(memory);
      return nullptr;
    }
    chunk = new (memory) Chunk;
  }
  Prepare(chunk, blockSize);
  return chunk;
}

void SmallBlocks::Release(Chunk* chunk) {
  if (emptyCount_ < kKeptEmpty) {
    // With carved at 0, LiveIndex refuses every old pointer into the chunk, though ChunkOf still
    // finds it. The next Prepare may lay it out for another class.
    chunk->carved = 0;
    chunk->free = nullptr;
    chunk->next = empty_;
    empty_ = chunk;
    ++emptyCount_;
    return;
  }
  // ChunkOf trusts lastFound_ without a lookup, so it must not outlast the chunk's place in the
  // table.
  if (lastFound_ == chunk) lastFound_ = nullptr;
  chunks_.Erase(chunk);
  fresh_.Give(chunk);
}

void* SmallBlocks::Allocate(std::size_t size) {
  if (size > kMaxSize) return nullptr;
  Chunk*& room = room_[ClassOf(size)];
  Chunk* chunk = room;
  if (chunk == nullptr) {
    chunk = NewChunk((ClassOf(size) + 1) * kGrain);
    if (chunk == nullptr) return nullptr;
    Link(room, chunk);
  }
  char* block;
  std::size_t i;
  if (chunk->free != nullptr) {
    block = static_cast<char*>(chunk->free);
    chunk->free = LinkIn(block);
    i = (static_cast<std::size_t>(block - chunk->Base()) - chunk->first) / chunk->blockSize;
  } else {
    i = chunk->carved++;
    block = chunk->Base() + chunk->first + i * chunk->blockSize;
  }
  NESTORA_POISON(block, chunk->blockSize);
  NESTORA_UNPOISON(block, size);
  // A request for 20 bytes takes a 32-byte block and stores 12; SizeOf later gets 20 back as 32 -
  // 12.
  chunk->ShortBy()[i] = static_cast<std::uint8_t>(chunk->blockSize - size);
  ++chunk->live;
  ++count_;
  // A full chunk leaves the list at once, which is why the code above can use the list's head
  // without checking it for room.
  if (chunk->free == nullptr && chunk->carved == chunk->capacity) Unlink(room, chunk);
  return block;
}

std::optional<std::size_t> SmallBlocks::SizeOf(const void* p) const {
  const Chunk* chunk = ChunkOf(p);
  if (chunk == nullptr) return std::nullopt;
  const auto i = LiveIndex(*chunk, p);
  if (!i) return std::nullopt;
  return chunk->blockSize - chunk->ShortBy()[*i];
}

std::optional<std::size_t> SmallBlocks::Free(void* p) {
  Chunk* chunk = ChunkOf(p);
  if (chunk == nullptr) return std::nullopt;
  const auto i = LiveIndex(*chunk, p);
  if (!i) return std::nullopt;
  // Read before the byte is overwritten with kFree, and kept in a local because Release may give
  // the chunk away.
  const std::size_t size = chunk->blockSize - chunk->ShortBy()[*i];
  chunk->ShortBy()[*i] = Chunk::kFree;
  SetLinkIn(p, chunk->free, chunk->blockSize);
  chunk->free = p;
  --chunk->live;
  --count_;
  Chunk*& room = room_[chunk->ClassIndex()];
  // A chunk that was full had left the list; it now has a block to give again.
  if (!chunk->listed) Link(room, chunk);
  if (chunk->live == 0) {
    Unlink(room, chunk);
    Release(chunk);
  }
  return size;
}

bool SmallBlocks::Resize(void* p, std::size_t size) {
  Chunk* chunk = ChunkOf(p);
  if (chunk == nullptr || size > kMaxSize || ClassOf(size) != chunk->ClassIndex()) return false;
  const auto i = LiveIndex(*chunk, p);
  if (!i) return false;
  // Only the shortfall changes: going from 20 to 30 bytes stays in the 32-byte class and stores 2,
  // while going to 16 belongs to the class below and was refused above.
  chunk->ShortBy()[*i] = static_cast<std::uint8_t>(chunk->blockSize - size);
  NESTORA_POISON(p, chunk->blockSize);
  NESTORA_UNPOISON(p, size);
  return true;
}

}  // namespace shellns
