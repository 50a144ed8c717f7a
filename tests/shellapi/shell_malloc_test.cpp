/*
 * Checks the allocator that SHGetMalloc() hands out against the counters of live blocks and bytes.
 * The tests compare with counts taken just before, since other blocks may be alive already.
 */
#include <gtest/gtest.h>

#include "shellapi/com_ptr.h"
#include "shellapi/shell.h"

namespace {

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
  // The requested sizes are counted: 10 + 30 = 40, and shrinking the second block to 5 leaves 10 +
  // 5 = 15.
  EXPECT_EQ(ShellMallocLiveBytes(), bytes + 40);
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
  // Stack memory the allocator never gave out; it must be recognised by address alone.
  USHORT inside_something_else[2] = {0, 0};
  EXPECT_EQ(m->DidAlloc(own), 1);
  EXPECT_EQ(m->DidAlloc(inside_something_else), 0);
  EXPECT_EQ(m->DidAlloc(nullptr), -1);
  EXPECT_EQ(m->GetSize(inside_something_else), static_cast<std::size_t>(-1));
  const auto blocks = ShellMallocLiveBlocks();
  m->Free(inside_something_else);  // must not reach free()
  EXPECT_EQ(ShellMallocLiveBlocks(), blocks);
  m->Free(own);
  // Once freed, a block counts as foreign, so the answer goes from 1 to 0; -1 is kept for null.
  EXPECT_EQ(m->DidAlloc(own), 0);
}

}  // namespace
