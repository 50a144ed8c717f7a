/*
 * Exercises the IMalloc that SHGetMalloc hands out: its block sizes, its knowledge of which
 * addresses it owns, and its live counts. The counts come from free functions and may already
 * include other blocks, so tests take a baseline first and compare differences. Fixed cases cover
 * null, zero, foreign addresses and resizes across size classes. A long random run is then checked
 * against a map, and a last test uses the allocator from four threads at once.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "shellapi/shell.h"
#include "winapi/com_ptr.h"

namespace {

// Uses EXPECT_EQ because the ASSERT macros return without a value, which a function returning a
// pointer cannot do.
ComPtr<IMalloc> Malloc() {
  ComPtr<IMalloc> m;
  EXPECT_EQ(SHGetMalloc(m.Put()), S_OK);
  return m;
}

TEST(ShellMalloc, CountsLiveBlocksAndBytes) {
  auto m = Malloc();
  const auto blocks = ShellMallocLiveBlocks();
  const auto bytes = ShellMallocLiveBytes();
  void* a = m->Alloc(10);
  void* b = m->Alloc(30);
  EXPECT_EQ(ShellMallocLiveBlocks(), blocks + 2);
  EXPECT_EQ(ShellMallocLiveBytes(), bytes + 40);
  // The result replaces b because a resize may move the block. The total then falls from 40 to 15:
  // 10 for a and 5 for b.
  b = m->Realloc(b, 5);
  EXPECT_EQ(ShellMallocLiveBytes(), bytes + 15);
  EXPECT_EQ(m->GetSize(b), 5u);
  m->Free(a);
  m->Free(b);
  EXPECT_EQ(ShellMallocLiveBlocks(), blocks);
  EXPECT_EQ(ShellMallocLiveBytes(), bytes);
}

TEST(ShellMalloc, DidAllocIsExactAndForeignBlocksAreLeftAlone) {
  auto m = Malloc();
  void* own = m->Alloc(4);
  USHORT inside_something_else[2] = {0, 0};
  EXPECT_EQ(m->DidAlloc(own), 1);
  EXPECT_EQ(m->DidAlloc(inside_something_else), 0);
  // Null has an answer of its own, -1, apart from 0 for an address that is not a live block.
  EXPECT_EQ(m->DidAlloc(nullptr), -1);
  EXPECT_EQ(m->GetSize(inside_something_else), static_cast<std::size_t>(-1));
  const auto blocks = ShellMallocLiveBlocks();
  m->Free(inside_something_else);  // must not reach free()
  EXPECT_EQ(ShellMallocLiveBlocks(), blocks);
  m->Free(own);
  EXPECT_EQ(m->DidAlloc(own), 0);
}

// A block of size zero still has a non-null address, counts as allocated and has to be freed.
TEST(ShellMalloc, EmptyBlocksAreBlocksOfSizeZero) {
  auto m = Malloc();
  void* p = m->Alloc(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(m->DidAlloc(p), 1);
  EXPECT_EQ(m->GetSize(p), 0u);
  m->Free(p);
}

TEST(ShellMalloc, ReallocKeepsTheContentsAndForgetsTheOldAddress) {
  auto m = Malloc();
  const auto blocks = ShellMallocLiveBlocks();
  const auto bytes = ShellMallocLiveBytes();
  auto* p = static_cast<char*>(m->Alloc(16));
  // Fifteen characters and the terminator fill the 16 bytes exactly, so the string compare after
  // the move also covers the last byte.
  std::memcpy(p, "fifteen letters", 16);
  void* keep = m->Alloc(16);  // stands behind p, so that p cannot grow in place
  // Kept as an integer because p is no longer a valid pointer once the block has moved.
  const auto old = reinterpret_cast<std::uintptr_t>(p);
  // Large enough that malloc maps it apart: the block moves.
  auto* q = static_cast<char*>(m->Realloc(p, 1 << 20));
  ASSERT_NE(q, nullptr);
  // The old address can be tested as forgotten only if the block really moved, so the test stops
  // here otherwise.
  ASSERT_NE(reinterpret_cast<std::uintptr_t>(q), old);
  EXPECT_STREQ(q, "fifteen letters");
  EXPECT_EQ(m->DidAlloc(q), 1);
  EXPECT_EQ(m->GetSize(q), 1u << 20);
  EXPECT_EQ(m->DidAlloc(reinterpret_cast<void*>(old)), 0);
  EXPECT_EQ(ShellMallocLiveBlocks(), blocks + 2);
  // The first 16 bytes of p are gone from the sum: the 16 belong to keep, the rest to q.
  EXPECT_EQ(ShellMallocLiveBytes(), bytes + 16 + (1 << 20));
  m->Free(q);
  m->Free(keep);
  EXPECT_EQ(ShellMallocLiveBlocks(), blocks);
  EXPECT_EQ(ShellMallocLiveBytes(), bytes);
}

// Small blocks and large ones are kept apart; a resize crosses between them
// with the contents and the counts kept.
TEST(ShellMalloc, ReallocAcrossSizes) {
  auto m = Malloc();
  const auto blocks = ShellMallocLiveBlocks();
  const auto bytes = ShellMallocLiveBytes();
  enum Where { kSame, kMoves, kMallocs };  // malloc's realloc decides where a large block goes
  // The expected moves fit classes of 16 bytes: 1 and 16 share the first, 17 needs the second, and
  // 40 lies in the third while 8 goes back to the first.
  const struct {
    std::size_t from, to;
    Where where;
  } cases[] = {
      {1, 16, kSame},         // within a small size class
      {16, 17, kMoves},       // to the next class
      {40, 8, kMoves},        // to a smaller class
      {100, 5000, kMoves},    // small to large
      {5000, 100, kMallocs},  // a large block shrunk stays one
      {5000, 9000, kMallocs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    auto* p = static_cast<unsigned char*>(m->Alloc(c.from));
    ASSERT_NE(p, nullptr);
    void* keep = m->Alloc(c.from);  // stands behind p, so that p cannot grow in place
    // The pattern repeats only after 256 bytes, since 7 and 256 share no factor, so contents
    // shifted by a few bytes show up. Byte 0 is 1, byte 1 is 8, and byte 37 wraps from 260 to 4.
    for (std::size_t i = 0; i < c.from; ++i) p[i] = static_cast<unsigned char>(i * 7 + 1);
    auto* q = static_cast<unsigned char*>(m->Realloc(p, c.to));
    ASSERT_NE(q, nullptr);
    // For blocks left to malloc either address is right, so only the contents, size and counts are
    // checked.
    if (c.where != kMallocs) {
      EXPECT_EQ(q == p, c.where == kSame);
    }
    if (q != p) {
      // Nothing was allocated since the resize, so the old address cannot have been handed out
      // again.
      EXPECT_EQ(m->DidAlloc(p), 0);
    }
    EXPECT_EQ(m->GetSize(q), c.to);
    // Only the bytes that fit both sizes survive: 100 of them, whether going from 100 to 5000 or
    // from 5000 to 100.
    for (std::size_t i = 0; i < std::min(c.from, c.to); ++i) {
      ASSERT_EQ(q[i], static_cast<unsigned char>(i * 7 + 1)) << "byte " << i;
    }
    EXPECT_EQ(ShellMallocLiveBlocks(), blocks + 2);
    // c.from is the size of keep and c.to that of q; for 16 to 17 that makes 33 bytes in two
    // blocks.
    EXPECT_EQ(ShellMallocLiveBytes(), bytes + c.from + c.to);
    m->Free(q);
    m->Free(keep);
  }
  EXPECT_EQ(ShellMallocLiveBlocks(), blocks);
  EXPECT_EQ(ShellMallocLiveBytes(), bytes);
}

TEST(ShellMalloc, ReallocOfNullAllocatesAndToZeroFrees) {
  auto m = Malloc();
  const auto blocks = ShellMallocLiveBlocks();
  void* p = m->Realloc(nullptr, 8);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(m->GetSize(p), 8u);
  // Null here means that the block was freed, not that the call failed, so p must not be freed
  // again.
  EXPECT_EQ(m->Realloc(p, 0), nullptr);
  EXPECT_EQ(ShellMallocLiveBlocks(), blocks);
}

TEST(ShellMalloc, ForeignBlocksAreNeitherReallocatedNorFreed) {
  auto m = Malloc();
  auto* own = static_cast<char*>(m->Alloc(32));
  const auto blocks = ShellMallocLiveBlocks();
  const auto bytes = ShellMallocLiveBytes();
  char stack[16] = "untouched";
  // Two kinds of foreign address: one outside the allocator's memory, and one inside a live block,
  // which is not the block's start and so does not stand for it.
  for (void* foreign : {static_cast<void*>(stack), static_cast<void*>(own + 16)}) {
    EXPECT_EQ(m->Realloc(foreign, 64), nullptr);
    m->Free(foreign);
    EXPECT_EQ(m->DidAlloc(foreign), 0);
    EXPECT_EQ(m->GetSize(foreign), static_cast<std::size_t>(-1));
  }
  EXPECT_STREQ(stack, "untouched");
  EXPECT_EQ(m->GetSize(nullptr), static_cast<std::size_t>(-1));
  m->Free(nullptr);
  EXPECT_EQ(ShellMallocLiveBlocks(), blocks);
  EXPECT_EQ(ShellMallocLiveBytes(), bytes);
  m->Free(own);
}

// Tens of thousands of blocks allocated, resized and freed in random order,
// against a map of what should be live: enough for the allocator's records
// to grow and shrink several times.
TEST(ShellMalloc, ManyBlocksInRandomOrderMatchAMap) {
  auto m = Malloc();
  const auto blocks = ShellMallocLiveBlocks();
  const auto bytes = ShellMallocLiveBytes();
  std::unordered_map<void*, std::size_t> reference;
  std::vector<void*> live, freed;
  std::size_t liveBytes = 0;
  std::mt19937 random(11);
  for (int step = 0; step < 120000; ++step) {
    // A filling phase allocates in about three steps of four and an emptying one in about one of
    // four. With one in eight of the other steps resizing instead of freeing, the first 30000
    // steps gain about 16000 blocks.
    const bool filling = (step / 30000) % 2 == 0;  // up, down, up, down
    const std::size_t size = random() % 200;
    if (live.empty() || (filling ? random() % 4 != 0 : random() % 4 == 0)) {
      void* p = m->Alloc(size);
      ASSERT_NE(p, nullptr);
      reference[p] = size;
      live.push_back(p);
      liveBytes += size;
      continue;
    }
    const std::size_t j = random() % live.size();
    void* p = live[j];
    reference.erase(p);
    // The size has to be asked for while p is still live; after Free or a move the allocator no
    // longer knows it.
    liveBytes -= m->GetSize(p);
    if (random() % 8 == 0) {
      // The added 1 keeps the size above zero, since a resize to zero would free the block and
      // return null.
      void* q = m->Realloc(p, size + 1);
      ASSERT_NE(q, nullptr);
      reference[q] = size + 1;
      live[j] = q;
      liveBytes += size + 1;
      // A block resized in place keeps its address, which is then still live and must not be
      // listed as freed.
      if (q != p) freed.push_back(p);
    } else {
      m->Free(p);
      live[j] = live.back();
      live.pop_back();
      freed.push_back(p);
    }
    // Allocating steps leave the loop body early, so a wrong count from one of them shows at the
    // next resize or free.
    ASSERT_EQ(ShellMallocLiveBlocks(), blocks + reference.size());
    ASSERT_EQ(ShellMallocLiveBytes(), bytes + liveBytes);
  }
  for (void* p : live) {
    ASSERT_EQ(m->DidAlloc(p), 1);
    ASSERT_EQ(m->GetSize(p), reference[p]);
    // One past the start is not a block's address, even for a block of size zero.
    ASSERT_EQ(m->DidAlloc(static_cast<char*>(p) + 1), 0);
  }
  // An address freed and not handed out again is no longer the allocator's.
  for (void* p : freed) ASSERT_EQ(m->DidAlloc(p), reference.count(p) != 0 ? 1 : 0);
  for (void* p : live) m->Free(p);
  EXPECT_EQ(ShellMallocLiveBlocks(), blocks);
  EXPECT_EQ(ShellMallocLiveBytes(), bytes);
}

TEST(ShellMalloc, ThreadsAllocateAndFreeAtOnce) {
  auto m = Malloc();
  const auto blocks = ShellMallocLiveBlocks();
  const auto bytes = ShellMallocLiveBytes();
  std::vector<std::thread> threads;
  // Each thread adds only to its own element, so the tallies need no lock; they are read after the
  // join.
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t) {
    // t is captured by value because the loop changes it, while m and wrong outlive the threads,
    // which are joined below.
    threads.emplace_back([&m, &wrong, t] {
      std::mt19937 random(t);
      std::vector<void*> mine;
      for (int step = 0; step < 20000; ++step) {
        if (mine.empty() || random() % 3 != 0) {
          // Each thread uses its own size, 1 to 4 bytes, so a record mixed up with another
          // thread's block shows as a wrong size.
          mine.push_back(m->Alloc(t + 1));
        } else {
          const std::size_t j = random() % mine.size();
          if (m->GetSize(mine[j]) != static_cast<std::size_t>(t + 1)) ++wrong[t];
          m->Free(mine[j]);
          mine[j] = mine.back();
          mine.pop_back();
        }
      }
      for (void* p : mine) {
        if (m->DidAlloc(p) != 1) ++wrong[t];
        m->Free(p);
      }
    });
  }
  // The counts return to the baseline only once the threads have freed what they still held, so
  // the checks wait for all four.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
  EXPECT_EQ(ShellMallocLiveBlocks(), blocks);
  EXPECT_EQ(ShellMallocLiveBytes(), bytes);
}

}  // namespace
