#include "com/block_table.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace shellns {

namespace {

// The table grows when an insertion would pass this load, and shrinks when
// erasing leaves fewer than one slot in kSparse in use; either way it is
// made again at half load, so that neither happens again soon.
constexpr std::size_t kMaxLoadPercent = 70;
constexpr std::size_t kSparse = 8;

std::size_t CapacityFor(std::size_t count) {
  return std::max(BlockTable::kMinCapacity, 2 * count);
}

std::uintptr_t KeyOf(const void* block) { return reinterpret_cast<std::uintptr_t>(block); }

}  // namespace

BlockTable::~BlockTable() { std::free(slots_); }

// Blocks from malloc lie 16 bytes or so apart, so their addresses differ in
// the middle bits only. Rotating the alignment bits away makes neighbours
// consecutive numbers, the golden-ratio multiply spreads those evenly over
// the high bits, and the 128-bit product maps the high bits onto any
// capacity (a multiply-shift that needs no power of two).
std::size_t BlockTable::Home(std::uintptr_t key) const {
  const std::uint64_t mixed = std::rotr(static_cast<std::uint64_t>(key), 4) * 0x9E3779B97F4A7C15u;
  return static_cast<std::size_t>((static_cast<unsigned __int128>(mixed) * capacity_) >> 64);
}

std::size_t BlockTable::IndexOf(std::uintptr_t key) const {
  if (key == 0 || count_ == 0) return capacity_;
  for (std::size_t i = Home(key);; i = Next(i)) {
    if (slots_[i].key == key) return i;
    if (slots_[i].key == 0) return capacity_;
  }
}

void BlockTable::Place(std::uintptr_t key, std::size_t size) {
  std::size_t i = Home(key);
  while (slots_[i].key != 0) i = Next(i);
  slots_[i] = {key, size};
}

// Backward shift: each later slot of the run moves into the hole unless that
// would put it before its home, so lookups never meet a gap inside a run and
// no tombstones are needed.
void BlockTable::RemoveAt(std::size_t hole) {
  const auto distance = [this](std::size_t from, std::size_t to) {
    return to >= from ? to - from : to + capacity_ - from;
  };
  for (std::size_t i = Next(hole); slots_[i].key != 0; i = Next(i)) {
    if (distance(Home(slots_[i].key), i) >= distance(hole, i)) {
      slots_[hole] = slots_[i];
      hole = i;
    }
  }
  slots_[hole] = {0, 0};
}

bool BlockTable::Rebuild(std::size_t capacity) {
  // calloc, not new: running out of memory is an answer here, not a throw.
  auto* fresh = static_cast<Slot*>(std::calloc(capacity, sizeof(Slot)));
  if (fresh == nullptr) return false;
  Slot* old = slots_;
  const std::size_t oldCapacity = capacity_;
  slots_ = fresh;
  capacity_ = capacity;
  for (std::size_t i = 0; i < oldCapacity; ++i) {
    if (old[i].key != 0) Place(old[i].key, old[i].size);
  }
  std::free(old);
  return true;
}

bool BlockTable::Insert(const void* block, std::size_t size) {
  if ((count_ + 1) * 100 > capacity_ * kMaxLoadPercent && !Rebuild(CapacityFor(count_ + 1))) {
    return false;
  }
  Place(KeyOf(block), size);
  ++count_;
  return true;
}

std::optional<std::size_t> BlockTable::Find(const void* block) const {
  const std::size_t i = IndexOf(KeyOf(block));
  if (i == capacity_) return std::nullopt;
  return slots_[i].size;
}

std::optional<std::size_t> BlockTable::Erase(const void* block) {
  const std::size_t i = IndexOf(KeyOf(block));
  if (i == capacity_) return std::nullopt;
  const std::size_t size = slots_[i].size;
  RemoveAt(i);
  --count_;
  // A failed shrink only keeps the larger table.
  if (capacity_ > kMinCapacity && count_ * kSparse < capacity_) Rebuild(CapacityFor(count_));
  return size;
}

void BlockTable::Replace(std::uintptr_t from, const void* to, std::size_t size) {
  const std::size_t i = IndexOf(from);
  if (from == KeyOf(to)) {
    slots_[i].size = size;
    return;
  }
  RemoveAt(i);
  Place(KeyOf(to), size);
}

}  // namespace shellns
