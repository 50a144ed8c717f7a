// The in-memory namespace's IEnumIDList.
#include <algorithm>

#include "memory_state.h"

namespace memory_ns {

namespace {

// Lists a folder's children as newly allocated lists of one item. The children are copied when the
// enumerator is made, but the filter runs on them in each Next, so an item added later is not seen
// while one removed or hidden meanwhile is passed over. Sharing the state keeps the node pointers
// valid.
bool Listed(const Node* node, SHCONTF flags) {
  if (node->removed) return false;
  if (node->hidden && !(flags & SHCONTF_INCLUDEHIDDEN)) return false;
  return (flags & (node->folder ? SHCONTF_FOLDERS : SHCONTF_NONFOLDERS)) != 0;
}

class Enumerator final : public ComObject<IEnumIDList> {
 public:
  Enumerator(std::shared_ptr<State> state, Node* folder, SHCONTF flags)
      : state_(std::move(state)), folder_(folder), flags_(flags) {
    for (Node* child : folder->children) {
      items_.push_back(child);
      if (child->listTwice) items_.push_back(child);
    }
  }

  HRESULT Next(ULONG celt, PITEMID_CHILD* rgelt, ULONG* pceltFetched) override {
    ++state_->calls.Next;
    if (rgelt == nullptr || (celt > 1 && pceltFetched == nullptr)) return E_POINTER;
    ULONG fetched = 0;
    while (fetched < celt && next_ < items_.size()) {
      Node* item = items_[next_++];
      if (!Listed(item, flags_)) continue;
      // The hook is copied before the call, so it may replace the stored one while it runs.
      if (auto hook = state_->onNext) {
        hook(state_->Handle(folder_), state_->Handle(item));
        // The hook may have removed or hidden this very item, so the filter is applied again.
        if (!Listed(item, flags_)) continue;
      }
      LPITEMIDLIST pidl = ListBetween(folder_, item);
      if (pidl == nullptr) break;
      rgelt[fetched++] = pidl;
      // Removal changes the folder's children, not items_, so the loop goes on; a second entry of
      // the same item is then filtered out.
      if (item->vanishWhenListed) MemoryNode(state_.get(), item).Remove();
    }
    if (pceltFetched != nullptr) *pceltFetched = fetched;
    return fetched == celt ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG celt) override {
    next_ = std::min<std::size_t>(items_.size(), next_ + celt);
    return next_ < items_.size() ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }

 private:
  std::shared_ptr<State> state_;
  Node* folder_;
  SHCONTF flags_;
  std::vector<Node*> items_;  // as the folder held them when the listing began
  std::size_t next_ = 0;
};

}  // namespace

IEnumIDList* NewEnumerator(std::shared_ptr<State> state, Node* folder, SHCONTF flags) {
  return new Enumerator(std::move(state), folder, flags);
}

}  // namespace memory_ns
