// How the tree's peer mirrors the node model (see tree_peer.h).
#include <QScrollBar>
#include <map>

#include "tree_peer.h"

class TQtTreePeer::TMirroring {
 public:
  explicit TMirroring(TQtTreePeer& peer) : FPeer(peer) { ++FPeer.FMirroring; }
  ~TMirroring() { --FPeer.FMirroring; }
  TMirroring(const TMirroring&) = delete;
  TMirroring& operator=(const TMirroring&) = delete;

 private:
  TQtTreePeer& FPeer;
};

TTreeNode* TQtTreePeer::Shown(TTreeNode* parent) const {
  if (!parent || parent->Parent()) return parent;
  TTreeNodes* nodes = FView.Items();
  const int i = parent->Index();
  const bool topLevel = i < nodes->TopLevelCount() && nodes->TopLevelItem(i) == parent;
  return topLevel ? parent : nullptr;
}

bool TQtTreePeer::IconsDiffer(TTreeNode* node) const {
  return node && FIcons.ImageList() && node->ImageIndex() != node->SelectedIndex();
}

void TQtTreePeer::UpdateBegun(int depth) { FDepth = depth; }

void TQtTreePeer::UpdateEnded(int depth) {
  FDepth = depth;
  if (depth == 0) Flush();
}

bool TQtTreePeer::Batched() {
  if (FDepth == 0) return false;
  if (!FResetOpen) OpenReset();
  return true;
}

void TQtTreePeer::OpenReset() {
  TMirroring mirroring(*this);
  TQtTreeWidget* tree = Tree();
  FTopNode = std::make_unique<TNodeWatch>(*FView.Items(), FModel->NodeOf(tree->indexAt({0, 0})));
  FScrollValue = tree->verticalScrollBar()->value();
  // Qt's reset would let go of the editor without a word; it is closed
  // here and opened again after.
  FEditorState = tree->EditorState();
  if (FEditorState) tree->DropEditor();
  // The reset tells everything; what was gathered before it is moot.
  FChanged.clear();
  FExpansions.clear();
  FLayoutNeeded = false;
  FResetOpen = true;
  FModel->BeginReset();
}

void TQtTreePeer::Flush() {
  TMirroring mirroring(*this);
  TQtTreeWidget* tree = Tree();
  if (FResetOpen) {
    FResetOpen = false;
    FModel->EndReset();
    RestoreViewState();
    TTreeNode* top = FTopNode ? FTopNode->Get() : nullptr;
    FTopNode.reset();
    if (top && top->IsVisible()) {
      tree->scrollTo(FModel->IndexOf(top), QAbstractItemView::PositionAtTop);
    } else {
      tree->verticalScrollBar()->setValue(FScrollValue);
    }
    tree->viewport()->update();
    FSelectionMoved = false;
    if (FEditorState) {
      const TQtTreeWidget::TEditorState state = std::move(*FEditorState);
      FEditorState.reset();
      ReopenEditor(state);
    }
    return;
  }
  if (!FChanged.empty()) {
    // One notice per parent, over the rows that changed.
    std::map<TTreeNode*, std::pair<int, int>> ranges;
    for (TTreeNode* node : FChanged) {
      auto [it, added] = ranges.try_emplace(node->Parent(), node->Index(), node->Index());
      if (!added) {
        it->second.first = std::min(it->second.first, node->Index());
        it->second.second = std::max(it->second.second, node->Index());
      }
    }
    FChanged.clear();
    for (const auto& [parent, range] : ranges) {
      FModel->RowsChanged(parent, range.first, range.second);
    }
  }
  for (TTreeNode* node : FExpansions) {
    tree->ShowExpanded(FModel->IndexOf(node), node->Expanded());
  }
  FExpansions.clear();
  if (FLayoutNeeded) tree->Relayout();
  FLayoutNeeded = false;
  if (FSelectionMoved) tree->ShowSelected(FModel->IndexOf(FView.Selected()));
  FSelectionMoved = false;
}

void TQtTreePeer::NodeInserting(TTreeNode* parent, int index) {
  if (Batched()) return;
  TMirroring mirroring(*this);
  FPendingInsert = true;
  FModel->BeginInsert(Shown(parent), index);
}

void TQtTreePeer::NodeInserted(TTreeNode*) {
  if (!FPendingInsert) return;
  TMirroring mirroring(*this);
  FPendingInsert = false;
  FModel->EndInsert();
}

void TQtTreePeer::NodesRemoving(TTreeNode* parent, int first, int last) {
  if (Batched()) return;
  TMirroring mirroring(*this);
  FPendingRemove = true;
  FModel->BeginRemove(Shown(parent), first, last);
}

void TQtTreePeer::NodesRemoved(TTreeNode*, int, int) {
  if (!FPendingRemove) return;
  TMirroring mirroring(*this);
  FPendingRemove = false;
  FModel->EndRemove();
  // Qt moves a current row that goes; the model's selection holds.
  Tree()->ShowSelected(FModel->IndexOf(FView.Selected()));
}

void TQtTreePeer::ChildrenRemoving(TTreeNode*, std::span<const int>) {
  // Rows that go from many places in one pass cannot be told row by row
  // (each notice must leave the model as it stands): the view reads the
  // model again, as after a bracket, and gets its state back.
  if (!FResetOpen) OpenReset();
}

void TQtTreePeer::ChildrenRemoved(TTreeNode*, std::span<const int>) {
  if (FDepth == 0) Flush();
}

void TQtTreePeer::ChildrenReordering(TTreeNode* parent) {
  if (Batched()) return;
  TMirroring mirroring(*this);
  FModel->BeginReorder(Shown(parent));
}

void TQtTreePeer::ChildrenReordered(TTreeNode* parent) {
  if (FResetOpen) return;
  TMirroring mirroring(*this);
  FModel->EndReorder(Shown(parent));
}

void TQtTreePeer::NodeChanged(TTreeNode* node, TNodeChange what) {
  if (FResetOpen) return;
  // The model asked for these images itself and shows what it got.
  if (what == ncImages && node == FModel->Reading()) return;
  if (FDepth > 0) {
    FChanged.insert(node);
    if (what == ncHasChildren) FLayoutNeeded = true;
    return;
  }
  TMirroring mirroring(*this);
  switch (what) {
    case ncText:
      FModel->RowsChanged(node->Parent(), node->Index(), node->Index(),
                          {Qt::DisplayRole, Qt::EditRole});
      break;
    case ncImages:
      FModel->RowsChanged(node->Parent(), node->Index(), node->Index(), {Qt::DecorationRole});
      break;
    case ncHasChildren:
      // The view keeps whether a row has children from its last layout.
      FModel->RowsChanged(node->Parent(), node->Index(), node->Index());
      Tree()->Relayout();
      break;
  }
}

void TQtTreePeer::NodeExpandedChanged(TTreeNode* node) {
  if (FResetOpen) return;
  if (FDepth > 0) {
    FExpansions.insert(node);
    return;
  }
  TMirroring mirroring(*this);
  Tree()->ShowExpanded(FModel->IndexOf(node), node->Expanded());
}

void TQtTreePeer::SelectionChanged(TTreeNode* old, TTreeNode* node) {
  if (FDepth > 0 || FResetOpen) {
    FSelectionMoved = true;
    if (!FResetOpen) {
      if (IconsDiffer(old)) FChanged.insert(old);
      if (IconsDiffer(node)) FChanged.insert(node);
    }
    return;
  }
  TMirroring mirroring(*this);
  Tree()->ShowSelected(FModel->IndexOf(node));
  for (TTreeNode* n : {old, node}) {
    if (IconsDiffer(n)) {
      FModel->RowsChanged(n->Parent(), n->Index(), n->Index(), {Qt::DecorationRole});
    }
  }
}
