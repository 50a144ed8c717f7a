// The shell allocator's blocks by address, each with its size: one flat array
// of slots probed linearly. A block costs one 16-byte slot at a load between
// 1/8 and 0.7 (about 0.6 while the table grows), not a heap node of its own,
// and a lookup reads one or two neighbouring slots instead of chasing a chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace shellns {

class BlockTable {
 public:
  // Never fewer slots than this, so that a few blocks come and go without
  // the array being made again each time.
  static constexpr std::size_t kMinCapacity = 64;

  BlockTable() = default;
  BlockTable(const BlockTable&) = delete;
  BlockTable& operator=(const BlockTable&) = delete;
  ~BlockTable();

  // Adds a block that is not yet in the table (never nullptr); false when
  // there was no memory to grow the table, which is then unchanged.
  bool Insert(const void* block, std::size_t size);
  // The block's size; nothing when it is not in the table.
  std::optional<std::size_t> Find(const void* block) const;
  // Removes the block and gives its size; nothing when it was not in the table.
  std::optional<std::size_t> Erase(const void* block);
  // Puts `to` with `size` where the block at address `from` was (it is in the
  // table): a block realloc resized, perhaps at a new address. The old address
  // comes as a number, as realloc may have freed it. Never needs memory.
  void Replace(std::uintptr_t from, const void* to, std::size_t size);

  // Calls f(block) for each block in the table, in no particular order.
  template <class F>
  void ForEach(F&& f) const {
    for (std::size_t i = 0; i < capacity_; ++i) {
      if (slots_[i].key != 0) f(reinterpret_cast<void*>(slots_[i].key));
    }
  }

  std::size_t Count() const { return count_; }
  std::size_t Capacity() const { return capacity_; }

 private:
  struct Slot {
    std::uintptr_t key;  // the block's address; 0 marks a free slot
    std::size_t size;
  };

  std::size_t Home(std::uintptr_t key) const;
  std::size_t Next(std::size_t i) const { return i + 1 == capacity_ ? 0 : i + 1; }
  // The slot that holds key, or capacity_.
  std::size_t IndexOf(std::uintptr_t key) const;
  void Place(std::uintptr_t key, std::size_t size);
  void RemoveAt(std::size_t i);
  bool Rebuild(std::size_t capacity);

  Slot* slots_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t count_ = 0;
};

}  // namespace shellns
