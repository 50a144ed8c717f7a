// The shell allocator. It knows each of its blocks by address, so DidAlloc
// never has to guess from the memory around a pointer and Free never hands
// a foreign one to free(). Small blocks (item ID lists, names) come from
// chunks of its own; larger ones from malloc, recorded in a table.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

#include "com/block_table.h"
#include "com/small_blocks.h"
#include "com/shell_allocator.h"
#include "shellapi/shell.h"

namespace {

class ShellMalloc final : public IMalloc {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IMalloc) {
      *ppv = static_cast<IMalloc*>(this);
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The process's allocator is never destroyed: counting is for form only.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }

  void* Alloc(std::size_t cb) override {
    if (cb > shellns::SmallBlocks::kMaxSize) {
      void* p = std::malloc(cb);  // outside the lock: it may take long
      std::lock_guard lock(mutex_);
      return RecordedLocked(p, cb);
    }
    std::lock_guard lock(mutex_);
    return AllocSmallLocked(cb);
  }

  void* Realloc(void* pv, std::size_t cb) override {
    if (pv == nullptr) return Alloc(cb);
    if (cb == 0) {
      Free(pv);
      return nullptr;
    }
    std::lock_guard lock(mutex_);
    if (const auto size = small_.SizeOf(pv)) {
      if (small_.Resize(pv, cb)) {
        bytes_ = bytes_ - *size + cb;
        return pv;
      }
      void* p = cb <= shellns::SmallBlocks::kMaxSize ? AllocSmallLocked(cb) : RecordedLocked(std::malloc(cb), cb);
      if (p == nullptr) return nullptr;
      std::memcpy(p, pv, std::min(*size, cb));
      small_.Free(pv);
      bytes_ -= *size;
      return p;
    }
    // A large block stays one, whatever its new size.
    const auto size = large_.Find(pv);
    if (!size) return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(pv);
    void* p = std::realloc(pv, cb);
    if (p == nullptr) return nullptr;
    bytes_ = bytes_ - *size + cb;
    large_.Replace(address, p, cb);
    return p;
  }

  void Free(void* pv) override {
    {
      std::lock_guard lock(mutex_);
      if (const auto size = small_.Free(pv)) {
        bytes_ -= *size;
        return;
      }
      const auto size = large_.Erase(pv);
      if (!size) return;  // not ours (or nullptr): never hand it to free()
      bytes_ -= *size;
    }
    std::free(pv);
  }

  std::size_t GetSize(void* pv) override {
    std::lock_guard lock(mutex_);
    return SizeOf(pv).value_or(static_cast<std::size_t>(-1));
  }

  int DidAlloc(void* pv) override {
    if (pv == nullptr) return -1;
    std::lock_guard lock(mutex_);
    return SizeOf(pv) ? 1 : 0;
  }

  std::size_t LiveBlocks() {
    std::lock_guard lock(mutex_);
    return small_.Count() + large_.Count();
  }
  std::size_t LiveBytes() {
    std::lock_guard lock(mutex_);
    return bytes_;
  }
  std::size_t ChunkBytes() {
    std::lock_guard lock(mutex_);
    return small_.ChunkBytes();
  }

 private:
  // The ...Locked ones are called with the lock held.
  void* AllocSmallLocked(std::size_t cb) {
    void* p = small_.Allocate(cb);
    if (p != nullptr) bytes_ += cb;
    return p;
  }
  // A large block from malloc (nullptr when it failed), recorded; freed
  // again when there is no room to record it, as good as out of memory.
  void* RecordedLocked(void* p, std::size_t cb) {
    if (p == nullptr) return nullptr;
    if (large_.Insert(p, cb)) {
      bytes_ += cb;
      return p;
    }
    std::free(p);
    return nullptr;
  }
  std::optional<std::size_t> SizeOf(const void* pv) const {
    if (const auto size = small_.SizeOf(pv)) return size;
    return large_.Find(pv);
  }

  // Any thread may allocate and free (see the threading rule in
  // shellapi/shell.h), so the blocks are locked.
  std::mutex mutex_;
  shellns::SmallBlocks small_;
  shellns::BlockTable large_;  // blocks past SmallBlocks::kMaxSize, from malloc
  std::size_t bytes_ = 0;
};

ShellMalloc& TheMalloc() {
  // Never destroyed: lists may be freed from static destructors.
  static ShellMalloc* malloc = new ShellMalloc;
  return *malloc;
}

}  // namespace

IMalloc* shellns::ShellAllocator() { return &TheMalloc(); }

HRESULT SHGetMalloc(IMalloc** ppMalloc) {
  if (ppMalloc == nullptr) return E_INVALIDARG;
  *ppMalloc = &TheMalloc();
  (*ppMalloc)->AddRef();
  return S_OK;
}

std::size_t ShellMallocLiveBlocks() { return TheMalloc().LiveBlocks(); }
std::size_t ShellMallocLiveBytes() { return TheMalloc().LiveBytes(); }
std::size_t ShellMallocChunkBytes() { return TheMalloc().ChunkBytes(); }
