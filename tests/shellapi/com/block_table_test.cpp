#include "com/block_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace {

using shellns::BlockTable;

// Addresses as malloc hands them out: 16 bytes apart near one another. The
// table never reads through them.
const void* Block(std::size_t i) {
  return reinterpret_cast<const void*>(std::uintptr_t{0x7f3a12340000} + 16 * i);
}

std::optional<std::size_t> SizeIn(const std::unordered_map<const void*, std::size_t>& reference,
                                  const void* block) {
  const auto it = reference.find(block);
  return it == reference.end() ? std::nullopt : std::optional(it->second);
}

// The table against a reference map, through random insertions, erasures
// and replacements that keep between `low` and `high` blocks alive. Checks
// the count, the load bounds that keep the table's memory in proportion to
// its blocks, a random address of the pool at each step, and at the end every
// block of the pool (live, erased, never inserted) and an address inside each.
void RandomWalk(BlockTable& table, std::size_t pool, std::size_t low, std::size_t high,
                int steps, std::uint64_t seed) {
  std::unordered_map<const void*, std::size_t> reference;
  std::vector<const void*> live;
  for (std::size_t i = 0; i < pool; ++i) {  // blocks left by an earlier walk
    if (const auto size = table.Find(Block(i))) {
      reference[Block(i)] = *size;
      live.push_back(Block(i));
    }
  }
  ASSERT_EQ(table.Count(), live.size());
  std::mt19937_64 random(seed);
  bool filling = true;
  for (int step = 0; step < steps; ++step) {
    if (live.size() >= high) filling = false;
    if (live.size() <= low) filling = true;
    const std::size_t size = random() >> (random() % 64);
    if (filling) {
      const void* block = Block(random() % pool);
      if (reference.count(block) == 0) {
        ASSERT_TRUE(table.Insert(block, size));
        reference[block] = size;
        live.push_back(block);
      }
    } else {
      const std::size_t j = random() % live.size();
      const void* block = live[j];
      if (random() % 4 == 0) {  // realloc: in place, or to an address not in use
        const void* to = random() % 2 == 0 ? block : Block(random() % pool);
        if (reference.count(to) != 0) to = block;
        table.Replace(reinterpret_cast<std::uintptr_t>(block), to, size);
        reference.erase(block);
        reference[to] = size;
        live[j] = to;
      } else {
        ASSERT_EQ(table.Erase(block), reference[block]);
        ASSERT_EQ(table.Erase(block), std::nullopt);
        reference.erase(block);
        live[j] = live.back();
        live.pop_back();
      }
    }
    const void* probe = Block(random() % pool);
    ASSERT_EQ(table.Find(probe), SizeIn(reference, probe)) << "step " << step;
    ASSERT_EQ(table.Count(), reference.size());
    ASSERT_LE(table.Count() * 10, table.Capacity() * 7) << "fuller than the load allows";
    if (table.Capacity() > BlockTable::kMinCapacity) {
      ASSERT_GE(table.Count() * 8, table.Capacity()) << "kept too large for its blocks";
    }
  }
  for (std::size_t i = 0; i < pool; ++i) {
    ASSERT_EQ(table.Find(Block(i)), SizeIn(reference, Block(i))) << "block " << i;
    ASSERT_EQ(table.Find(static_cast<const char*>(Block(i)) + 8), std::nullopt);
  }
}

TEST(BlockTable, EmptyTableKnowsNothing) {
  BlockTable table;
  EXPECT_EQ(table.Count(), 0u);
  EXPECT_EQ(table.Find(Block(0)), std::nullopt);
  EXPECT_EQ(table.Find(nullptr), std::nullopt);
  EXPECT_EQ(table.Erase(Block(0)), std::nullopt);
  EXPECT_EQ(table.Erase(nullptr), std::nullopt);
}

TEST(BlockTable, NullIsNeverFoundAmongFreeSlots) {
  BlockTable table;
  ASSERT_TRUE(table.Insert(Block(1), 0));
  EXPECT_EQ(table.Find(nullptr), std::nullopt);
  EXPECT_EQ(table.Erase(nullptr), std::nullopt);
  EXPECT_EQ(table.Find(Block(1)), 0u);
  EXPECT_EQ(table.Count(), 1u);
}

TEST(BlockTable, ReplaceMovesOrResizesABlock) {
  BlockTable table;
  ASSERT_TRUE(table.Insert(Block(1), 10));
  ASSERT_TRUE(table.Insert(Block(2), 20));
  table.Replace(reinterpret_cast<std::uintptr_t>(Block(1)), Block(1), 15);
  EXPECT_EQ(table.Find(Block(1)), 15u);
  table.Replace(reinterpret_cast<std::uintptr_t>(Block(1)), Block(9), 30);
  EXPECT_EQ(table.Find(Block(1)), std::nullopt);
  EXPECT_EQ(table.Find(Block(9)), 30u);
  EXPECT_EQ(table.Find(Block(2)), 20u);
  EXPECT_EQ(table.Count(), 2u);
}

// Few blocks in the smallest table: long runs that wrap around its end, and
// many erasures from the middle of a run.
TEST(BlockTable, SmallTableThroughManyChangesMatchesAMap) {
  BlockTable table;
  RandomWalk(table, 200, 0, 44, 50000, 1);
  EXPECT_EQ(table.Capacity(), BlockTable::kMinCapacity);
}

// Grows to a hundred thousand blocks and back to none, twice, with the
// blocks coming and going in random order.
TEST(BlockTable, GrowsAndShrinksWithItsBlocks) {
  BlockTable table;
  RandomWalk(table, 150000, 0, 100000, 400000, 2);
  RandomWalk(table, 150000, 0, 0, 200000, 3);  // down to a block or none
  for (std::size_t i = 0; i < 150000; ++i) table.Erase(Block(i));
  EXPECT_EQ(table.Count(), 0u);
  EXPECT_EQ(table.Capacity(), BlockTable::kMinCapacity);
  RandomWalk(table, 150000, 20000, 60000, 300000, 4);
}

}  // namespace
