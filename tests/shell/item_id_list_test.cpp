/*
 * Checks the routines that measure, copy, join, compare and free item ID lists, which are runs of
 * size-prefixed items closed by a zero size word. Inputs are mostly byte vectors viewed in place,
 * while results come from the shell allocator and are freed by the test that asked for them. The
 * fixture compares the allocator's live block count before and after, so a leaked block fails its
 * test even where no expectation mentions it. The tests near the end replace the global allocator
 * with a failing one, or acquire and release it in pairs.
 */
#include "shell/item_id_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shell/owned_pidl.h"
#include "shell/shell_allocator.h"
#include "shellapi/shell.h"
#include "winapi/com_ptr.h"

namespace {

// Builds lists from item payloads, in the allocator or in a local buffer.
std::vector<BYTE> Bytes(const std::vector<std::string>& items) {
  // An item is a two-byte size, low byte first, then its payload. The size counts itself: "bcd"
  // becomes 5, 0, 'b', 'c', 'd'. An empty payload gives size 2, which keeps it apart from the
  // terminator.
  std::vector<BYTE> bytes;
  for (const auto& item : items) {
    // Payloads must stay within 65533 bytes, or the size wraps in its 16 bits.
    const USHORT cb = static_cast<USHORT>(item.size() + 2);
    bytes.push_back(cb & 0xFF);
    bytes.push_back(cb >> 8);
    bytes.insert(bytes.end(), item.begin(), item.end());
  }
  // The zero size word that ends the list.
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

// The caller owns the block and must free it or hand it to an owner, or the fixture's count will
// not balance.
LPITEMIDLIST Allocated(const std::vector<std::string>& items) {
  const auto bytes = Bytes(items);
  void* block = ActiveShellAllocator().Alloc(bytes.size());
  std::memcpy(block, bytes.data(), bytes.size());
  return static_cast<LPITEMIDLIST>(block);
}

// Borrows the vector's memory without copying, so the vector must outlive the pointer and must not
// grow meanwhile.
LPCITEMIDLIST View(const std::vector<BYTE>& bytes) {
  return reinterpret_cast<LPCITEMIDLIST>(bytes.data());
}

// GetPidlLen leaves out the terminator, and the 2 brings it back in, so results compare equal to
// what Bytes builds. The list must not be null: its length would be 0, but two bytes would still
// be read.
std::vector<BYTE> Contents(LPCITEMIDLIST pidl) {
  const auto* p = reinterpret_cast<const BYTE*>(pidl);
  return {p, p + GetPidlLen(pidl) + 2};
}

// A folder object stands in for a parent's bound folder; it is never called.
IShellFolder* const kBoundFolder = reinterpret_cast<IShellFolder*>(0x1);

class ItemIdList : public ::testing::Test {
 protected:
  // Runs after the test's own locals are gone, so blocks held by owners in the body are already
  // back.
  void TearDown() override { EXPECT_EQ(ShellMallocLiveBlocks(), liveAtStart_); }

 private:
  // Set while the fixture is constructed, before the test body. GoogleTest makes a new fixture for
  // each test, so each has its own baseline.
  std::size_t liveAtStart_ = ShellMallocLiveBlocks();
};

TEST_F(ItemIdList, LengthAndLevel) {
  EXPECT_EQ(GetPidlLen(nullptr), 0u);
  EXPECT_EQ(GetPIDLLevel(nullptr), 0);
  const auto empty = Bytes({});
  EXPECT_EQ(GetPidlLen(View(empty)), 0u);
  EXPECT_EQ(GetPIDLLevel(View(empty)), 0);
  const auto three = Bytes({"a", "bcd", ""});
  // Two size bytes plus payloads of 1, 3 and 0 bytes, 10 in total; the terminator is not counted.
  EXPECT_EQ(GetPidlLen(View(three)), 3u + 5u + 2u);
  EXPECT_EQ(GetPIDLLevel(View(three)), 3);
}

TEST_F(ItemIdList, LevelStopsAt200Items) {
  const auto long_list = Bytes(std::vector<std::string>(250, "x"));
  EXPECT_EQ(GetPIDLLevel(View(long_list)), 200);
  // The length has no such limit: 250 items of 3 bytes measure 750.
  EXPECT_EQ(GetPidlLen(View(long_list)), 250u * 3u);
  // Without a terminator the walk ends at the 200th item all the same.
  std::vector<BYTE> unterminated(200 * 3);
  // Sets the low size byte of each item and leaves the rest zero, so the items read 3, 0, 0 and
  // fill the buffer to its end. Reading a 201st size would leave the buffer.
  for (std::size_t i = 0; i < unterminated.size(); i += 3) unterminated[i] = 3;
  EXPECT_EQ(GetPIDLLevel(View(unterminated)), 200);
}

TEST_F(ItemIdList, CopyGivesAFreshBlockWithTheTerminator) {
  const auto source = Bytes({"ab", "c"});
  LPITEMIDLIST copy = nullptr;
  CopyPidl(View(source), copy);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Contents(copy), source);
  // The copy must belong to the shell allocator, because FreePidl gives back only such blocks.
  EXPECT_EQ(ActiveShellAllocator().DidAlloc(copy), 1);
  FreePidl(copy);
  EXPECT_EQ(copy, nullptr);

  const auto empty = Bytes({});
  CopyPidl(View(empty), copy);
  ASSERT_NE(copy, nullptr);
  // An empty list is still a list: its copy is a block holding the two terminator bytes, not null.
  EXPECT_EQ(ActiveShellAllocator().GetSize(copy), 2u);
  EXPECT_EQ(Contents(copy), empty);
  FreePidl(copy);
}

TEST_F(ItemIdList, CopyOfNilLeavesTheDestinationAlone) {
  LPITEMIDLIST dest = Allocated({"kept"});
  LPITEMIDLIST before = dest;
  // A null source neither frees nor clears the destination, so the old list still has to be freed
  // here.
  CopyPidl(nullptr, dest);
  EXPECT_EQ(dest, before);
  FreePidl(dest);
}

TEST_F(ItemIdList, FreeLeavesForeignListsAloneAndAlwaysClears) {
  auto inside_a_control = Bytes({});
  // This memory belongs to the vector. Giving it to the allocator would release it twice, so
  // FreePidl may only clear the pointer.
  LPITEMIDLIST foreign = reinterpret_cast<LPITEMIDLIST>(inside_a_control.data());
  const auto live = ShellMallocLiveBlocks();
  FreePidl(foreign);
  EXPECT_EQ(foreign, nullptr);
  EXPECT_EQ(ShellMallocLiveBlocks(), live);
  LPITEMIDLIST none = nullptr;
  FreePidl(none);
  EXPECT_EQ(none, nullptr);
}

TEST_F(ItemIdList, AnOwnerFreesItsListUnlessHandedOn) {
  const auto live = ShellMallocLiveBlocks();
  { const TOwnedPidl owned(Allocated({"gone"})); }
  EXPECT_EQ(ShellMallocLiveBlocks(), live);
  TOwnedPidl handed(Allocated({"kept"}));
  // After release() the owner's destructor no longer frees the list, hence one block more than
  // before until FreePidl.
  LPITEMIDLIST kept = handed.release();
  EXPECT_EQ(ShellMallocLiveBlocks(), live + 1);
  FreePidl(kept);
}

TEST_F(ItemIdList, SizeWordsAreReadAtAnyAddress) {
  auto bytes = Bytes({"abc", "de"});
  bytes.insert(bytes.begin(), 0x55);  // the list starts at an odd address
  // With the extra byte in front, the items start at 1 and 1 + 5 = 6, and the terminator at 6 + 4
  // = 10.
  EXPECT_EQ(ItemSizeAt(bytes.data() + 1), 5);
  EXPECT_EQ(ItemSizeAt(bytes.data() + 6), 4);
  EXPECT_EQ(ItemSizeAt(bytes.data() + 10), 0);
}

TEST_F(ItemIdList, ConcatAppendsOnlyTheFirstRelativeItem) {
  const auto parent = Bytes({"root", "dir"});
  const auto relative = Bytes({"child", "ignored"});
  // The folder pointer matters here only for not being null: it makes the parent's items count.
  LPITEMIDLIST result = ConcatPidl(kBoundFolder, View(parent), View(relative));
  EXPECT_EQ(Contents(result), Bytes({"root", "dir", "child"}));
  FreePidl(result);
}

TEST_F(ItemIdList, ConcatWithoutABoundParentGivesTheChildAlone) {
  const auto parent = Bytes({"root"});
  const auto relative = Bytes({"child"});
  // A null folder drops the parent's items even though a parent list is passed.
  LPITEMIDLIST result = ConcatPidl(nullptr, View(parent), View(relative));
  EXPECT_EQ(Contents(result), relative);
  FreePidl(result);
  result = ConcatPidl(nullptr, nullptr, View(relative));
  EXPECT_EQ(Contents(result), relative);
  FreePidl(result);
}

TEST_F(ItemIdList, ConcatOfAnEmptyRelativeListCopiesTheParent) {
  const auto parent = Bytes({"root"});
  const auto empty = Bytes({});
  LPITEMIDLIST result = ConcatPidl(kBoundFolder, View(parent), View(empty));
  EXPECT_EQ(Contents(result), parent);
  FreePidl(result);
  // With neither a parent list nor an item to append the result is null, not an empty list, so
  // there is nothing to free.
  EXPECT_EQ(ConcatPidl(kBoundFolder, nullptr, View(empty)), nullptr);
  EXPECT_EQ(ConcatPidl(kBoundFolder, nullptr, nullptr), nullptr);
}

// The level is a zero-based index into the first list, and the item there is compared with the
// first item of the second list. Level 3 of this three-item list is its terminator; level 4 lies
// beyond it.
TEST_F(ItemIdList, SameItemAtLevelComparesBytes) {
  const auto list = Bytes({"desk", "dir", "file"});
  struct Row {
    int level;
    std::vector<std::string> other;
    bool same;
  } rows[] = {
      {0, {"desk"}, true},   {1, {"dir", "more"}, true},  // only the first item of other counts
      {2, {"file"}, true},   {2, {"fild"}, false},        // same size, other bytes
      {2, {"files"}, false},                              // other size
      {1, {"desk"}, false},  {3, {}, true},   // the terminator equals only an empty list
      {3, {"x"}, false},     {4, {}, false},  // beyond the list
      {-1, {"desk"}, false},
  };
  for (const auto& r : rows) {
    const auto other = Bytes(r.other);
    EXPECT_EQ(SameItemAtLevel(r.level, View(list), View(other)), r.same) << r.level;
  }
  // Items without payload are still items of size 2, so they match each other at level 1 instead
  // of passing for the terminator.
  const auto empty_items = Bytes({"", ""});
  const auto one_empty = Bytes({""});
  EXPECT_TRUE(SameItemAtLevel(1, View(empty_items), View(one_empty)));
  EXPECT_FALSE(SameItemAtLevel(0, nullptr, View(one_empty)));
  EXPECT_FALSE(SameItemAtLevel(0, View(list), nullptr));
}

// An allocator that gives no block, or a block one byte short.
class FailingMalloc final : public ComObject<IMalloc> {
 public:
  // Keeps the real allocator, so that short blocks can still be measured, recognised and freed.
  explicit FailingMalloc(bool shortBlocks) : short_(shortBlocks) { SHGetMalloc(real_.Put()); }
  // The short block is not null, so a null check alone would miss it. It must also be given back
  // before the exception leaves, or the fixture counts a leak.
  void* Alloc(std::size_t cb) override { return short_ ? real_->Alloc(cb - 1) : nullptr; }
  void* Realloc(void*, std::size_t) override { return nullptr; }
  void Free(void* pv) override { real_->Free(pv); }
  std::size_t GetSize(void* pv) override { return real_->GetSize(pv); }
  int DidAlloc(void* pv) override { return real_->DidAlloc(pv); }

 private:
  bool short_;
  ComPtr<IMalloc> real_;
};

TEST_F(ItemIdList, OutOfMemoryRaisesAndLeavesTheDestinationAlone) {
  const auto source = Bytes({"ab"});
  // The allocator is a global shared with the other tests, so its value is kept and put back.
  IMalloc* const saved = ShellAllocator;
  for (bool shortBlocks : {false, true}) {
    auto failing = ComPtr<IMalloc>::Adopt(new FailingMalloc(shortBlocks));
    ShellAllocator = failing.Get();
    LPITEMIDLIST dest = nullptr;
    EXPECT_THROW(CopyPidl(View(source), dest), std::bad_alloc);
    EXPECT_EQ(dest, nullptr);
    EXPECT_THROW(ConcatPidl(kBoundFolder, View(source), View(source)), std::bad_alloc);
    // Put back before the failing allocator goes at the end of this pass, which would leave the
    // global dangling.
    ShellAllocator = saved;
  }
}

TEST_F(ItemIdList, AllocatorIsFilledAndGivenBackByEachControl) {
  // Acquired twice as if by two controls, and released as often below. The copy is made and freed
  // while both still hold the allocator.
  AcquireShellAllocator();
  AcquireShellAllocator();
  ASSERT_NE(ShellAllocator, nullptr);
  LPITEMIDLIST copy = nullptr;
  const auto source = Bytes({"x"});
  CopyPidl(View(source), copy);
  EXPECT_EQ(ShellAllocator->DidAlloc(copy), 1);
  FreePidl(copy);
  ReleaseShellAllocator();
  ReleaseShellAllocator();
}

}  // namespace
