/*
 * Enumerates a fixed set of prepared items, then goes on with an optional second enumerator, the
 * tail. next_ counts the items used up; Next and Skip pass on to the tail only what the items
 * could not cover, and Reset rewinds both.
 */
#include "items/item_enumerator.h"

#include "items/item_lists.h"

namespace shellns {
namespace {

class ItemEnumerator final : public ComObject<IEnumIDList> {
 public:
  ItemEnumerator(std::vector<std::string> items, ComPtr<IEnumIDList> tail,
                 std::shared_ptr<const void> listing)
      : items_(std::move(items)), tail_(std::move(tail)), listing_(std::move(listing)) {}

  HRESULT Next(ULONG celt, PITEMID_CHILD* rgelt, ULONG* pceltFetched) override {
    // Without a count the caller could not tell how many items a larger request got.
    if (rgelt == nullptr || (celt != 1 && pceltFetched == nullptr)) return E_INVALIDARG;
    ULONG n = 0;
    for (; n < celt && next_ < items_.size(); ++n, ++next_) {
      // Each item is copied into a new list, so Reset can hand it out again.
      rgelt[n] = AllocList(items_[next_]);
      if (rgelt[n] == nullptr) {
        if (pceltFetched != nullptr) *pceltFetched = n;
        return E_OUTOFMEMORY;
      }
    }
    if (n < celt && tail_) {
      ULONG got = 0;
      // With 3 items left and celt 5, the tail is asked for 2, written from rgelt + 3.
      const HRESULT hr = tail_->Next(celt - n, rgelt + n, &got);
      if (SUCCEEDED(hr)) n += got;
    }
    if (pceltFetched != nullptr) *pceltFetched = n;
    return n == celt ? S_OK : S_FALSE;
  }

  HRESULT Skip(ULONG celt) override {
    while (celt > 0 && next_ < items_.size()) --celt, ++next_;
    if (celt == 0) return S_OK;
    return tail_ ? tail_->Skip(celt) : S_FALSE;
  }

  HRESULT Reset() override {
    next_ = 0;
    return tail_ ? tail_->Reset() : S_OK;
  }

 private:
  std::vector<std::string> items_;
  std::size_t next_ = 0;
  ComPtr<IEnumIDList> tail_;
  // Never read; held so that the object lives as long as the enumerator.
  std::shared_ptr<const void> listing_;
};

}  // namespace

ComPtr<IEnumIDList> CreateItemEnumerator(std::vector<std::string> items, ComPtr<IEnumIDList> tail,
                                         std::shared_ptr<const void> listing) {
  return ComPtr<IEnumIDList>::Adopt(
      new ItemEnumerator(std::move(items), std::move(tail), std::move(listing)));
}

}  // namespace shellns
