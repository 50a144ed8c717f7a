/*
 * Keeps a tree view's nodes as one tree under a hidden root, which callers see as a null parent.
 * The adding calls all settle on a parent and a position and go through InternalAdd. Clear and
 * DeleteRange go through RemoveChildren, which marks the nodes, moves selection and editing away,
 * runs the deletion handlers, detaches the nodes and only then frees them. Observers hear of each
 * insertion and removal both before and after the child list changes. Since handlers may delete
 * nodes themselves, code that must survive them holds a TNodeWatch, which NodeGone clears.
 */
#include <algorithm>

#include "vcl/tree_view.h"

TTreeNodes::TTreeNodes(TCustomTreeView* owner)
    : FOwner(owner), FRoot(std::make_unique<TTreeNode>(this)) {}

// Frees the nodes directly: neither observers nor OnDeletion handlers are told.
TTreeNodes::~TTreeNodes() {
  for (TTreeNode* child : FRoot->Children()) FreeSubtree(child);
  FRoot->FChildren.reset();
  FCount = 0;
}

TTreeNode* TTreeNodes::GetFirstNode() const { return FRoot->GetFirstChild(); }

// Counts in GetNext order over all levels, so the cost grows with index. A negative index or one
// past the end gives null.
TTreeNode* TTreeNodes::Item(int index) const {
  if (index < 0) return nullptr;
  TTreeNode* node = GetFirstNode();
  for (int i = 0; node && i < index; ++i) node = node->GetNext();
  return node;
}

// Here parent is never null, as callers pass the root for the top level, and index must lie
// between 0 and the parent's count. Until it is released into the list, made owns the node, so an
// exception from an observer frees it.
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
  // Appending to a fully indexed list keeps it so: with three children and Indexed at 3, the new
  // one at index 3 makes it 4. In other cases ChildrenMoved is told where positions changed.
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

// The sibling only names the parent; the new node goes last, not next to it.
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

// Takes over the sibling's position: before a sibling at 2 the new node gets 2 and the sibling
// moves to 3. Without a sibling it is appended at the top level.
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
  const auto& siblings = parent->Children();
  // Nodes already on their way out are left to the deletion under way.
  for (int i = first; i <= last; ++i) {
    if (siblings[static_cast<std::size_t>(i)]->FDeleting) return;
  }
  // The pointers are copied, as handlers may change the child list during the removal.
  RemoveChildren(parent, {siblings.begin() + first, siblings.begin() + last + 1});
}

namespace {

bool ByPosition(const TTreeNode* a, const TTreeNode* b) { return a->Index() < b->Index(); }

}  // namespace

// Expects tops in index order, since NodesLeaving searches them by index.
void TTreeNodes::RemoveChildren(TTreeNode* parent, std::vector<TTreeNode*> tops) {
  if (tops.empty()) return;
  std::vector<TTreeNode*> going;
  for (TTreeNode* top : tops) {
    for (TTreeNode* n = top; n && (n == top || n->HasAsParent(top)); n = n->GetNext()) {
      // A node an outer deletion has told of already is not told again.
      if (n->FDeletionTold) continue;
      // Parents enter going before their children, so the backward walk below tells children
      // first: A with children B and C is told as C, B, A.
      n->FDeleting = true;
      going.push_back(n);
    }
  }
  FOwner->NodesLeaving(parent == FRoot.get() ? nullptr : parent, tops);
  // OnDeletion for every node, children before their parent, while the
  // nodes are still in the tree.
  const TNodeWatch stays(*this, parent);
  // FDeletionTold is set before each call, so a deletion started by the handler does not tell the
  // same node again.
  if (!FOwner->Destroying()) {
    for (auto it = going.rbegin(); it != going.rend(); ++it) {
      (*it)->FDeletionTold = true;
      FOwner->Delete(*it);
      // A handler deleted parent (or above it): that deletion told of the
      // nodes left here and freed them.
      if (!stays) return;
    }
  }
  // Handlers may have moved the nodes' siblings: they go from where they
  // stand now.
  std::sort(tops.begin(), tops.end(), ByPosition);
  DetachChildren(parent, tops);
  for (TTreeNode* top : tops) FreeSubtree(top);
  // The list of children goes with the last of them.
  if (parent->FChildren && parent->FChildren->Items.empty()) parent->FChildren.reset();
  if (parent != FRoot.get()) parent->CollapseIfEmpty();
}

// Needs tops sorted and not empty: the first and last give the span. Indices 2, 3, 4 span three
// places for three nodes, one run; 1 and 4 span four for two, so they go as separate rows.
void TTreeNodes::DetachChildren(TTreeNode* parent, const std::vector<TTreeNode*>& tops) {
  TTreeNode* shownParent = parent == FRoot.get() ? nullptr : parent;
  auto& siblings = parent->OwnChildren();
  const int first = tops.front()->Index();
  const int last = tops.back()->Index();
  const bool oneRun = last - first + 1 == static_cast<int>(tops.size());
  std::vector<int> rows;
  if (oneRun) {
    Notify([&](TTreeNodesObserver& o) { o.NodesRemoving(shownParent, first, last); });
    siblings.erase(siblings.begin() + first, siblings.begin() + last + 1);
  } else {
    rows.reserve(tops.size());
    for (const TTreeNode* top : tops) rows.push_back(top->Index());
    Notify([&](TTreeNodesObserver& o) { o.ChildrenRemoving(shownParent, rows); });
    // One pass closes every gap.
    auto kept = static_cast<std::size_t>(first);
    std::size_t next = 0;
    // With five children and rows 1 and 3, child 2 moves to place 1 and child 4 to place 2, and
    // the list is cut to three.
    for (auto i = static_cast<std::size_t>(first); i < siblings.size(); ++i) {
      if (next < rows.size() && static_cast<std::size_t>(rows[next]) == i) {
        ++next;
      } else {
        siblings[kept++] = siblings[i];
      }
    }
    siblings.resize(kept);
  }
  parent->ChildrenMoved(static_cast<std::size_t>(first));
  for (TTreeNode* top : tops) {
    top->FParent = nullptr;
    for (TTreeNode* n = top; n; n = n->GetNext()) --FCount;  // GetNext stays inside a detached subtree
  }
  // The detached nodes still exist during this notice; RemoveChildren frees them afterwards.
  if (oneRun) {
    Notify([&](TTreeNodesObserver& o) { o.NodesRemoved(shownParent, first, last); });
  } else {
    Notify([&](TTreeNodesObserver& o) { o.ChildrenRemoved(shownParent, rows); });
  }
}

// Leaves the parent's list alone, so the caller must have detached the node or drop that list
// itself.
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

// Observers get the nesting depth: two nested updates report 1, 2 and then 1, 0, so 0 marks the
// outermost end.
void TTreeNodes::BeginUpdate() {
  ++FUpdateCount;
  Notify([&](TTreeNodesObserver& o) { o.UpdateBegun(FUpdateCount); });
}

void TTreeNodes::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored.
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

// Without this NodeGone would write to a watch that no longer exists.
void TNodeWatch::Unlink() {
  auto& w = FNodes.FWatches;
  w.erase(std::remove(w.begin(), w.end(), this), w.end());
}
