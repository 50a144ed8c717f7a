#include <algorithm>

#include "vcl/tree_view.h"

TTreeNodes::TTreeNodes(TCustomTreeView* owner)
    : FOwner(owner), FRoot(std::make_unique<TTreeNode>(this)) {}

TTreeNodes::~TTreeNodes() {
  for (TTreeNode* child : FRoot->Children()) FreeSubtree(child);
  FRoot->FChildren.reset();
  FCount = 0;
}

TTreeNode* TTreeNodes::GetFirstNode() const { return FRoot->GetFirstChild(); }

TTreeNode* TTreeNodes::Item(int index) const {
  if (index < 0) return nullptr;
  TTreeNode* node = GetFirstNode();
  for (int i = 0; node && i < index; ++i) node = node->GetNext();
  return node;
}

TTreeNode* TTreeNodes::InternalAdd(TTreeNode* parent, int index, std::string_view text,
                                   void* data) {
  std::unique_ptr<TTreeNode> made = FOwner->CreateNode();
  if (!made || made->FOwner != this) {
    throw EComponentError("CreateNode must make a node of this tree's collection");
  }
  TTreeNode* node = made.get();
  node->AssignText(text);
  node->FData = data;
  Notify([&](TTreeNodesObserver& o) {
    o.NodeInserting(parent == FRoot.get() ? nullptr : parent, index);
  });
  auto& siblings = parent->OwnChildren();
  const bool appended = static_cast<std::size_t>(index) == siblings.size();
  siblings.insert(siblings.begin() + index, made.release());
  node->FParent = parent;
  node->FIndex = index;
  if (appended && static_cast<std::size_t>(parent->FChildren->Indexed) + 1 == siblings.size()) {
    parent->FChildren->Indexed = static_cast<int>(siblings.size());
  } else {
    parent->ChildrenMoved(static_cast<std::size_t>(index));
  }
  ++FCount;
  Notify([&](TTreeNodesObserver& o) { o.NodeInserted(node); });
  if (parent != FRoot.get() && !parent->FHasChildren) {
    parent->FHasChildren = true;
    parent->Changed(ncHasChildren);
  }
  return node;
}

namespace {

TTreeNode* OrRoot(TTreeNode* node, TTreeNode* root) { return node ? node : root; }

}  // namespace

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const std::string& text) {
  return AddObject(sibling, text, nullptr);
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const std::string& text, void* data) {
  TTreeNode* parent = sibling ? sibling->FParent : FRoot.get();
  return InternalAdd(parent, parent->Count(), text, data);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* sibling, const std::string& text) {
  return InternalAdd(sibling ? sibling->FParent : FRoot.get(), 0, text, nullptr);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const std::string& text) {
  return AddChildObject(parent, text, nullptr);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, std::string_view text) {
  TTreeNode* p = OrRoot(parent, FRoot.get());
  return InternalAdd(p, p->Count(), text, nullptr);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const std::string& text, void* data) {
  TTreeNode* p = OrRoot(parent, FRoot.get());
  return InternalAdd(p, p->Count(), text, data);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* parent, const std::string& text) {
  return InternalAdd(OrRoot(parent, FRoot.get()), 0, text, nullptr);
}

TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const std::string& text) {
  if (!sibling) return InternalAdd(FRoot.get(), FRoot->Count(), text, nullptr);
  return InternalAdd(sibling->FParent, sibling->Index(), text, nullptr);
}

void TTreeNodes::Clear() {
  if (FRoot->Children().empty()) return;
  const TTreeNodesUpdate update(*this);
  DeleteRange(FRoot.get(), 0, FRoot->Count() - 1);
}

void TTreeNodes::DeleteRange(TTreeNode* parent, int first, int last) {
  auto& siblings = parent->OwnChildren();
  // Nodes already on their way out are left to the deletion under way.
  for (int i = first; i <= last; ++i) {
    if (siblings[static_cast<std::size_t>(i)]->FDeleting) return;
  }
  std::vector<TTreeNode*> tops(siblings.begin() + first, siblings.begin() + last + 1);
  std::vector<TTreeNode*> going;
  for (TTreeNode* top : tops) {
    for (TTreeNode* n = top; n && (n == top || n->HasAsParent(top)); n = n->GetNext()) {
      n->FDeleting = true;
      going.push_back(n);
    }
  }
  TTreeNode* shownParent = parent == FRoot.get() ? nullptr : parent;
  FOwner->NodesLeaving(shownParent, first, last);
  // OnDeletion for every node, children before their parent, while the
  // nodes are still in the tree.
  if (!FOwner->Destroying()) {
    for (auto it = going.rbegin(); it != going.rend(); ++it) FOwner->Delete(*it);
  }
  // Handlers may have moved the nodes' siblings: remove runs of neighbours
  // as they stand now, from the end.
  std::sort(tops.begin(), tops.end(),
            [](TTreeNode* a, TTreeNode* b) { return a->Index() < b->Index(); });
  while (!tops.empty()) {
    std::size_t runStart = tops.size() - 1;
    while (runStart > 0 && tops[runStart - 1]->Index() + 1 == tops[runStart]->Index()) {
      --runStart;
    }
    const int from = tops[runStart]->Index();
    const int to = tops.back()->Index();
    Notify([&](TTreeNodesObserver& o) { o.NodesRemoving(shownParent, from, to); });
    siblings.erase(siblings.begin() + from, siblings.begin() + to + 1);
    parent->ChildrenMoved(static_cast<std::size_t>(from));
    for (std::size_t i = runStart; i < tops.size(); ++i) {
      tops[i]->FParent = nullptr;
      for (TTreeNode* n = tops[i]; n; n = n->GetNext())
        --FCount;  // GetNext stays inside a detached subtree
    }
    Notify([&](TTreeNodesObserver& o) { o.NodesRemoved(shownParent, from, to); });
    for (std::size_t i = runStart; i < tops.size(); ++i) FreeSubtree(tops[i]);
    tops.resize(runStart);
  }
  // The list of children goes with the last of them.
  if (parent->FChildren && parent->FChildren->Items.empty()) parent->FChildren.reset();
  if (parent != FRoot.get()) parent->CollapseIfEmpty();
}

void TTreeNodes::FreeSubtree(TTreeNode* node) {
  for (TTreeNode* child : node->Children()) FreeSubtree(child);
  node->FChildren.reset();
  NodeGone(node);
  delete node;
}

void TTreeNodes::NodeGone(TTreeNode* node) {
  for (TNodeWatch* w : FWatches) {
    if (w->FNode == node) w->FNode = nullptr;
  }
}

void TTreeNodes::BeginUpdate() {
  ++FUpdateCount;
  Notify([&](TTreeNodesObserver& o) { o.UpdateBegun(FUpdateCount); });
}

void TTreeNodes::EndUpdate() {
  if (FUpdateCount == 0) return;
  --FUpdateCount;
  Notify([&](TTreeNodesObserver& o) { o.UpdateEnded(FUpdateCount); });
}

void TTreeNodes::AddObserver(TTreeNodesObserver* observer) {
  if (std::find(FObservers.begin(), FObservers.end(), observer) == FObservers.end()) {
    FObservers.push_back(observer);
  }
}

void TTreeNodes::RemoveObserver(TTreeNodesObserver* observer) {
  FObservers.erase(std::remove(FObservers.begin(), FObservers.end(), observer), FObservers.end());
}

void TNodeWatch::Unlink() {
  auto& w = FNodes.FWatches;
  w.erase(std::remove(w.begin(), w.end(), this), w.end());
}
