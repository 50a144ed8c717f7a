// Counted interfaces: every object handed out carries one reference for the
// receiver, who gives it back with Release.
#pragma once

#include <atomic>

#include "winapi/types.h"
#include "winapi/winapi_api.h"

NESTORA_WINAPI_API_BEGIN

struct IUnknown {
  static constexpr const IID& iid = IID_IUnknown;
  virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

// Number of counted objects alive in the process; tests use it to see that
// every reference taken was given back.
long ComObjectsAlive();

namespace winapi_detail {
void CountComObject(long delta);
}

// Implements counting and QueryInterface for an object of one interface
// chain. Objects start with one reference, the creator's.
template <class I>
class ComObject : public I {
 public:
  ComObject() { winapi_detail::CountComObject(+1); }
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == I::iid) {
      *ppv = static_cast<I*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~ComObject() { winapi_detail::CountComObject(-1); }

 private:
  // Atomic: a reference may be dropped on any thread.
  std::atomic<ULONG> refs_{1};
};

NESTORA_WINAPI_API_END
