// The shell allocator. It knows each of its blocks by address, so DidAlloc
// never has to guess from the memory around a pointer.
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "shell_allocator.h"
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
    std::lock_guard lock(mutex_);
    blocks_.emplace(p, cb);
    bytes_ += cb;
    return p;
  }

  void* Realloc(void* pv, std::size_t cb) override {
    if (pv == nullptr) return Alloc(cb);
    if (cb == 0) {
      Free(pv);
      return nullptr;
    }
    std::lock_guard lock(mutex_);
    auto it = blocks_.find(pv);
    if (it == blocks_.end()) return nullptr;
    void* p = std::realloc(pv, cb);
    if (p == nullptr) return nullptr;
    bytes_ = bytes_ - it->second + cb;
    blocks_.erase(it);
    blocks_.emplace(p, cb);
    return p;
  }

  void Free(void* pv) override {
    if (pv == nullptr) return;
    {
      std::lock_guard lock(mutex_);
      auto it = blocks_.find(pv);
      if (it == blocks_.end()) return;  // not ours: never hand it to free()
      bytes_ -= it->second;
      blocks_.erase(it);
    }
    std::free(pv);
  }

  std::size_t GetSize(void* pv) override {
    std::lock_guard lock(mutex_);
    auto it = blocks_.find(pv);
    return it == blocks_.end() ? static_cast<std::size_t>(-1) : it->second;
  }

  int DidAlloc(void* pv) override {
    if (pv == nullptr) return -1;
    std::lock_guard lock(mutex_);
    return blocks_.count(pv) != 0 ? 1 : 0;
  }

  std::size_t LiveBlocks() {
    std::lock_guard lock(mutex_);
    return blocks_.size();
  }
  std::size_t LiveBytes() {
    std::lock_guard lock(mutex_);
    return bytes_;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<void*, std::size_t> blocks_;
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
