// The shell allocator. It knows each of its blocks by address, so DidAlloc
// never has to guess from the memory around a pointer and Free never hands
// a foreign one to free().
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "com/block_table.h"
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
    void* p = std::malloc(cb == 0 ? 1 : cb);
    if (p == nullptr) return nullptr;
    {
      std::lock_guard lock(mutex_);
      if (blocks_.Insert(p, cb)) {
        bytes_ += cb;
        return p;
      }
    }
    std::free(p);  // no room to record it: as good as out of memory
    return nullptr;
  }

  void* Realloc(void* pv, std::size_t cb) override {
    if (pv == nullptr) return Alloc(cb);
    if (cb == 0) {
      Free(pv);
      return nullptr;
    }
    std::lock_guard lock(mutex_);
    const auto size = blocks_.Find(pv);
    if (!size) return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(pv);
    void* p = std::realloc(pv, cb);
    if (p == nullptr) return nullptr;
    bytes_ = bytes_ - *size + cb;
    blocks_.Replace(address, p, cb);
    return p;
  }

  void Free(void* pv) override {
    {
      std::lock_guard lock(mutex_);
      const auto size = blocks_.Erase(pv);
      if (!size) return;  // not ours (or nullptr): never hand it to free()
      bytes_ -= *size;
    }
    std::free(pv);
  }

  std::size_t GetSize(void* pv) override {
    std::lock_guard lock(mutex_);
    return blocks_.Find(pv).value_or(static_cast<std::size_t>(-1));
  }

  int DidAlloc(void* pv) override {
    if (pv == nullptr) return -1;
    std::lock_guard lock(mutex_);
    return blocks_.Find(pv) ? 1 : 0;
  }

  std::size_t LiveBlocks() {
    std::lock_guard lock(mutex_);
    return blocks_.Count();
  }
  std::size_t LiveBytes() {
    std::lock_guard lock(mutex_);
    return bytes_;
  }

 private:
  // Any thread may allocate and free (see the threading rule in
  // shellapi/shell.h), so the table is locked.
  std::mutex mutex_;
  shellns::BlockTable blocks_;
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
