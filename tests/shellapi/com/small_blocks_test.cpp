#include "com/small_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using shellns::SmallBlocks;

// Each live block is filled with a byte of its own, so that blocks that
// overlap, or a head written over a block, show in its contents.
struct Live {
  std::size_t size;
  unsigned char fill;
};

void Fill(void* p, const Live& live) { std::memset(p, live.fill, live.size); }

bool Intact(const void* p, const Live& live) {
  const auto* bytes = static_cast<const unsigned char*>(p);
  for (std::size_t i = 0; i < live.size; ++i) {
    if (bytes[i] != live.fill) return false;
  }
  return true;
}

std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// Blocks of every size made, resized and freed in random order against a
// map, in waves that fill many chunks and empty them again (so that emptied
// chunks are kept, handed to other sizes, and given back). Every step checks
// the block it touched; each wave's end checks every live block, an address
// inside each, and the addresses freed since.
TEST(SmallBlocks, RandomWavesMatchAMap) {
  SmallBlocks blocks;
  std::unordered_map<void*, Live> reference;
  std::vector<void*> live;
  std::mt19937 random(7);
  unsigned char nextFill = 1;
  for (int wave = 0; wave < 6; ++wave) {
    // Waves alternate between small and large sizes, so chunks change hands.
    const std::size_t top = wave % 2 == 0 ? 48 : SmallBlocks::kMaxSize;
    std::vector<void*> freed;
    // Filling, then emptying: at the top, a wave of large sizes holds more
    // chunks than are kept empty.
    for (int step = 0; step < 80000; ++step) {
      const bool filling = step < 40000;
      if (live.empty() || (filling ? random() % 4 != 0 : random() % 4 == 0)) {
        const std::size_t size = random() % (top + 1);
        void* p = blocks.Allocate(size);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(Address(p) % SmallBlocks::kGrain, 0u);
        ASSERT_EQ(reference.count(p), 0u) << "handed out twice";
        const Live l{size, nextFill++};
        Fill(p, l);
        reference[p] = l;
        live.push_back(p);
        continue;
      }
      const std::size_t j = random() % live.size();
      void* p = live[j];
      ASSERT_TRUE(Intact(p, reference[p])) << "wave " << wave << " step " << step;
      if (random() % 8 == 0) {
        const std::size_t size = random() % (top + 1);
        const bool sameClass =
            (size == 0 ? 0 : (size - 1) / SmallBlocks::kGrain) ==
            (reference[p].size == 0 ? 0 : (reference[p].size - 1) / SmallBlocks::kGrain);
        ASSERT_EQ(blocks.Resize(p, size), sameClass);
        if (sameClass) {
          reference[p].size = size;
          Fill(p, reference[p]);
        }
        ASSERT_EQ(blocks.SizeOf(p), reference[p].size);
        continue;
      }
      ASSERT_EQ(blocks.Free(p), reference[p].size);
      ASSERT_EQ(blocks.Free(p), std::nullopt) << "freed twice";
      reference.erase(p);
      live[j] = live.back();
      live.pop_back();
      freed.push_back(p);
    }
    ASSERT_EQ(blocks.Count(), reference.size());
    for (void* p : live) {
      ASSERT_EQ(blocks.SizeOf(p), reference[p].size);
      ASSERT_TRUE(Intact(p, reference[p]));
      for (std::size_t inside : {std::size_t{1}, SmallBlocks::kGrain / 2}) {
        ASSERT_EQ(blocks.SizeOf(static_cast<char*>(p) + inside), std::nullopt);
      }
    }
    for (void* p : freed) {
      ASSERT_EQ(blocks.SizeOf(p).has_value(), reference.count(p) != 0);
    }
  }
  for (void* p : live) ASSERT_TRUE(blocks.Free(p));
  EXPECT_EQ(blocks.Count(), 0u);
  // Only the kept empty chunks remain.
  EXPECT_EQ(blocks.ChunkBytes(), SmallBlocks::kKeptEmpty * SmallBlocks::kChunkSize);
}

// Addresses that are not live blocks: nothing is reported, freed or resized,
// and the blocks around them stay as they were.
TEST(SmallBlocks, AddressesThatAreNotLiveBlocks) {
  SmallBlocks blocks;
  void* a = blocks.Allocate(40);
  void* b = blocks.Allocate(40);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  std::memset(a, 'a', 40);
  std::memset(b, 'b', 40);
  const auto chunk = Address(a) & ~std::uintptr_t{SmallBlocks::kChunkSize - 1};
  char onStack[64] = {};
  void* onHeap = std::malloc(64);
  const std::uintptr_t highest = std::max(Address(a), Address(b));
  const struct {
    const char* what;
    std::uintptr_t address;
  } cases[] = {
      {"nullptr", 0},
      {"on the stack", Address(onStack)},
      {"from malloc", Address(onHeap)},
      {"the chunk's head", chunk},
      {"inside the chunk's head", chunk + 24},
      {"inside a block", Address(a) + 16},
      {"the block after the last handed out", highest + 48},
      {"the chunk's last bytes", chunk + SmallBlocks::kChunkSize - 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* p = reinterpret_cast<void*>(c.address);
    EXPECT_EQ(blocks.SizeOf(p), std::nullopt);
    EXPECT_EQ(blocks.Free(p), std::nullopt);
    EXPECT_FALSE(blocks.Resize(p, 8));
  }
  EXPECT_EQ(blocks.Count(), 2u);
  EXPECT_EQ(blocks.SizeOf(a), 40u);
  EXPECT_EQ(blocks.SizeOf(b), 40u);
  EXPECT_EQ(std::memcmp(a, std::string(40, 'a').data(), 40), 0);
  EXPECT_EQ(std::memcmp(b, std::string(40, 'b').data(), 40), 0);
  std::free(onHeap);
  // A freed block is no longer one, until it is handed out again.
  ASSERT_EQ(blocks.Free(a), 40u);
  EXPECT_EQ(blocks.SizeOf(a), std::nullopt);
  EXPECT_FALSE(blocks.Resize(a, 40));
  EXPECT_EQ(blocks.Allocate(33), a);
  EXPECT_EQ(blocks.SizeOf(a), 33u);
  EXPECT_TRUE(blocks.Free(a));
  EXPECT_TRUE(blocks.Free(b));
}

// Chunks emptied beyond those kept go back to the system: their blocks are
// not known any more, the latest freed asked about first.
TEST(SmallBlocks, BlocksOfChunksGivenBackAreNotKnown) {
  SmallBlocks blocks;
  constexpr std::size_t kSize = 48;
  std::vector<void*> made((SmallBlocks::kKeptEmpty + 3) * (SmallBlocks::kChunkSize / kSize));
  for (void*& p : made) {
    p = blocks.Allocate(kSize);
    ASSERT_NE(p, nullptr);
  }
  ASSERT_GT(blocks.ChunkBytes(), (SmallBlocks::kKeptEmpty + 2) * SmallBlocks::kChunkSize);
  for (void* p : made) ASSERT_EQ(blocks.Free(p), kSize);
  EXPECT_EQ(blocks.ChunkBytes(), SmallBlocks::kKeptEmpty * SmallBlocks::kChunkSize);
  for (auto p = made.rbegin(); p != made.rend(); ++p) {
    ASSERT_EQ(blocks.SizeOf(*p), std::nullopt);
    ASSERT_EQ(blocks.Free(*p), std::nullopt);
  }
}

// Sizes at the edges of the classes: zero, a class's top, one past it, the
// largest small size; and none beyond it.
TEST(SmallBlocks, SizesAtTheClassEdges) {
  SmallBlocks blocks;
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, SmallBlocks::kGrain,
                           SmallBlocks::kGrain + 1, SmallBlocks::kMaxSize - 1,
                           SmallBlocks::kMaxSize}) {
    SCOPED_TRACE(size);
    void* p = blocks.Allocate(size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(blocks.SizeOf(p), size);
    std::memset(p, 0x5A, size);
    const std::size_t classTop = size == 0 ? SmallBlocks::kGrain
                                           : (size + SmallBlocks::kGrain - 1) /
                                                 SmallBlocks::kGrain * SmallBlocks::kGrain;
    EXPECT_TRUE(blocks.Resize(p, classTop));
    EXPECT_EQ(blocks.SizeOf(p), classTop);
    EXPECT_EQ(blocks.Resize(p, classTop + 1), false);
    EXPECT_EQ(blocks.SizeOf(p), classTop);
    EXPECT_EQ(blocks.Free(p), classTop);
  }
  EXPECT_EQ(blocks.Allocate(SmallBlocks::kMaxSize + 1), nullptr);
  EXPECT_EQ(blocks.Count(), 0u);
}

}  // namespace
