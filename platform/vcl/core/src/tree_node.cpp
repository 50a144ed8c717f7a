#include <algorithm>

#include "vcl/peer.h"
#include "vcl/tree_view.h"

TTreeNode::TTreeNode(TTreeNodes* owner) : FOwner(owner) {}

TTreeNode::~TTreeNode() = default;

TCustomTreeView* TTreeNode::TreeView() const { return FOwner ? FOwner->Owner() : nullptr; }

TTreeNode* TTreeNode::Parent() const {
  return FParent && FParent != FOwner->FRoot.get() ? FParent : nullptr;
}

int TTreeNode::Level() const {
  int level = 0;
  for (TTreeNode* p = Parent(); p; p = p->Parent()) ++level;
  return level;
}

TTreeNode* TTreeNode::GetFirstChild() const {
  return FChildren.empty() ? nullptr : FChildren.front();
}

TTreeNode* TTreeNode::GetLastChild() const {
  return FChildren.empty() ? nullptr : FChildren.back();
}

TTreeNode* TTreeNode::GetNextChild(TTreeNode* child) const {
  return child && child->FParent == this ? child->getNextSibling() : nullptr;
}

TTreeNode* TTreeNode::GetPrevChild(TTreeNode* child) const {
  return child && child->FParent == this ? child->getPrevSibling() : nullptr;
}

int TTreeNode::Index() const {
  if (FParent && static_cast<std::size_t>(FIndex) >= FParent->FIndexedChildren) {
    auto& siblings = FParent->FChildren;
    for (std::size_t i = FParent->FIndexedChildren; i < siblings.size(); ++i) {
      siblings[i]->FIndex = static_cast<int>(i);
    }
    FParent->FIndexedChildren = siblings.size();
  }
  return FIndex;
}

void TTreeNode::ChildrenMoved(std::size_t first) const {
  FIndexedChildren = std::min(FIndexedChildren, first);
}

TTreeNode* TTreeNode::getNextSibling() const {
  if (!FParent) return nullptr;
  const auto& siblings = FParent->FChildren;
  const auto next = static_cast<std::size_t>(Index()) + 1;
  return next < siblings.size() ? siblings[next] : nullptr;
}

TTreeNode* TTreeNode::getPrevSibling() const {
  if (!FParent) return nullptr;
  const int index = Index();
  return index == 0 ? nullptr : FParent->FChildren[static_cast<std::size_t>(index) - 1];
}

TTreeNode* TTreeNode::GetNext() const {
  if (!FChildren.empty()) return FChildren.front();
  for (const TTreeNode* n = this; n; n = n->Parent()) {
    if (TTreeNode* s = n->getNextSibling()) return s;
  }
  return nullptr;
}

TTreeNode* TTreeNode::GetPrev() const {
  TTreeNode* prev = getPrevSibling();
  if (!prev) return Parent();
  while (TTreeNode* last = prev->GetLastChild()) prev = last;
  return prev;
}

TTreeNode* TTreeNode::GetNextVisible() const {
  if (FExpanded && !FChildren.empty()) return FChildren.front();
  for (const TTreeNode* n = this; n; n = n->Parent()) {
    if (TTreeNode* s = n->getNextSibling()) return s;
  }
  return nullptr;
}

TTreeNode* TTreeNode::GetPrevVisible() const {
  TTreeNode* prev = getPrevSibling();
  if (!prev) return Parent();
  while (prev->FExpanded && !prev->FChildren.empty()) prev = prev->FChildren.back();
  return prev;
}

bool TTreeNode::HasAsParent(const TTreeNode* node) const {
  if (!node) return false;
  for (TTreeNode* p = Parent(); p; p = p->Parent()) {
    if (p == node) return true;
  }
  return false;
}

bool TTreeNode::IsVisible() const {
  for (TTreeNode* p = Parent(); p; p = p->Parent()) {
    if (!p->FExpanded) return false;
  }
  return true;
}

void TTreeNode::Changed(TNodeChange what) {
  FOwner->Notify([&](TTreeNodesObserver& o) { o.NodeChanged(this, what); });
}

void TTreeNode::SetText(const std::string& text) {
  if (text == FText) return;
  FText = text;
  Changed(ncText);
}

void TTreeNode::SetImageIndex(int index) {
  if (index == FImageIndex) return;
  FImageIndex = index;
  Changed(ncImages);
}

void TTreeNode::SetSelectedIndex(int index) {
  if (index == FSelectedIndex) return;
  FSelectedIndex = index;
  Changed(ncImages);
}

void TTreeNode::SetOverlayIndex(int index) {
  if (index == FOverlayIndex) return;
  FOverlayIndex = index;
  Changed(ncImages);
}

void TTreeNode::SetStateIndex(int index) {
  if (index == FStateIndex) return;
  FStateIndex = index;
  Changed(ncImages);
}

void TTreeNode::SetHasChildren(bool value) {
  if (value == FHasChildren) return;
  FHasChildren = value;
  Changed(ncHasChildren);
  CollapseIfEmpty();
}

void TTreeNode::CollapseIfEmpty() {
  // Nothing to show and no button: the node cannot stay open.
  if (!FExpanded || FHasChildren || !FChildren.empty()) return;
  FExpanded = false;
  FOwner->Notify([&](TTreeNodesObserver& o) { o.NodeExpandedChanged(this); });
}

void TTreeNode::SetExpanded(bool value) {
  if (value) {
    Expand(false);
  } else {
    Collapse(false);
  }
}

void TTreeNode::ExpandItem(bool expand) {
  // Like the window system's tree: only a node with children or an expand
  // button is asked about, and it is asked every time.
  if (!FHasChildren && FChildren.empty()) return;
  TCustomTreeView* view = TreeView();
  TNodeWatch self(*FOwner, this);
  if (expand) {
    if (!view->CanExpand(this) || !self) return;
    // The listing may have found nothing: then there is nothing to show.
    if (!FHasChildren && FChildren.empty()) return;
    if (!FExpanded) {
      FExpanded = true;
      FOwner->Notify([&](TTreeNodesObserver& o) { o.NodeExpandedChanged(this); });
    }
    view->Expand(this);
  } else {
    if (!view->CanCollapse(this) || !self) return;
    if (FExpanded) {
      FExpanded = false;
      FOwner->Notify([&](TTreeNodesObserver& o) { o.NodeExpandedChanged(this); });
    }
    view->Collapse(this);
    // A selection hidden by the collapse moves up to this node.
    if (self && view->Selected() && view->Selected()->HasAsParent(this)) view->SetSelected(this);
  }
}

void TTreeNode::Expand(bool recurse) {
  if (!recurse) {
    ExpandItem(true);
    return;
  }
  // Each node in pre-order, including children the expansion itself made.
  TNodeWatch top(*FOwner, this);
  TNodeWatch current(*FOwner, this);
  while (current && top) {
    TTreeNode* node = current.Get();
    node->ExpandItem(true);
    if (!current || !top) return;
    TTreeNode* next = node->GetNext();
    if (!next || !next->HasAsParent(top.Get())) return;
    current.Reset(next);
  }
}

void TTreeNode::Collapse(bool recurse) {
  if (recurse) {
    for (std::size_t i = 0; i < FChildren.size(); ++i) FChildren[i]->Collapse(true);
  }
  ExpandItem(false);
}

bool TTreeNode::Selected() const { return TreeView() && TreeView()->Selected() == this; }

void TTreeNode::SetSelected(bool value) {
  TCustomTreeView* view = TreeView();
  if (value) {
    view->SetSelected(this);
  } else if (view->Selected() == this) {
    view->SetSelected(nullptr);
  }
}

void TTreeNode::Delete() {
  if (FDeleting || !FParent) return;
  const int index = Index();
  FOwner->DeleteRange(FParent, index, index);
}

void TTreeNode::DeleteChildren() {
  if (FChildren.empty()) return;
  FOwner->DeleteRange(this, 0, Count() - 1);
}

bool TTreeNode::EditText() { return TreeView()->StartEdit(this); }

void TTreeNode::EndEdit(bool cancel) {
  TCustomTreeView* view = TreeView();
  if (view->EditingNode() != this) return;
  if (cancel) {
    if (TTreeViewPeer* peer = view->TreePeer()) peer->CancelEdit();
    view->EditFinished(this, FText, true);
  } else {
    view->EditFinished(this, FText, false);
  }
}

TRect TTreeNode::DisplayRect(bool textOnly) const {
  TCustomTreeView* view = TreeView();
  view->HandleNeeded();
  return view->TreePeer()->NodeRect(const_cast<TTreeNode*>(this), textOnly);
}

namespace {

// Merge sort that keeps equal elements in order and stays within bounds
// whatever the comparison answers.
void StableSort(std::vector<TTreeNode*>& items,
                const std::function<bool(TTreeNode*, TTreeNode*)>& before) {
  std::vector<TTreeNode*> buffer(items.size());
  for (std::size_t width = 1; width < items.size(); width *= 2) {
    for (std::size_t lo = 0; lo < items.size(); lo += 2 * width) {
      const std::size_t mid = std::min(lo + width, items.size());
      const std::size_t hi = std::min(lo + 2 * width, items.size());
      std::size_t a = lo, b = mid, out = lo;
      while (a < mid && b < hi)
        buffer[out++] = before(items[b], items[a]) ? items[b++] : items[a++];
      while (a < mid) buffer[out++] = items[a++];
      while (b < hi) buffer[out++] = items[b++];
    }
    items.swap(buffer);
  }
}

// The same order as StableSort, cheaper when the items begin with a long
// ordered run (a refresh appends new children to children in order): the
// rest is sorted on its own and each of its items placed into the run by a
// binary search, after the run's equal items.
void SortAfterOrderedPrefix(std::vector<TTreeNode*>& items,
                            const std::function<bool(TTreeNode*, TTreeNode*)>& before) {
  std::size_t run = 1;
  while (run < items.size() && !before(items[run], items[run - 1])) ++run;
  if (run == items.size()) return;
  std::vector<TTreeNode*> rest(items.begin() + static_cast<std::ptrdiff_t>(run), items.end());
  StableSort(rest, before);
  std::vector<TTreeNode*> merged;
  merged.reserve(items.size());
  auto from = items.begin();
  const auto end = items.begin() + static_cast<std::ptrdiff_t>(run);
  for (TTreeNode* item : rest) {
    const auto at = std::upper_bound(from, end, item, before);
    merged.insert(merged.end(), from, at);
    merged.push_back(item);
    from = at;
  }
  merged.insert(merged.end(), from, end);
  items.swap(merged);
}

}  // namespace

bool TTreeNode::CustomSort(const TTVCompare& compare, std::intptr_t data, bool recurse) {
  TCustomTreeView* view = TreeView();
  if (FChildren.size() > 1) {
    std::vector<TTreeNode*> sorted = FChildren;
    SortAfterOrderedPrefix(sorted, [&](TTreeNode* a, TTreeNode* b) {
      return (compare ? compare(a, b, data) : view->Compare(a, b, data)) < 0;
    });
    if (sorted != FChildren) {
      FOwner->Notify([&](TTreeNodesObserver& o) { o.ChildrenReordering(this); });
      FChildren = std::move(sorted);
      ChildrenMoved(0);
      FOwner->Notify([&](TTreeNodesObserver& o) { o.ChildrenReordered(this); });
    }
  }
  if (recurse) {
    for (std::size_t i = 0; i < FChildren.size(); ++i)
      FChildren[i]->CustomSort(compare, data, true);
  }
  return true;
}
