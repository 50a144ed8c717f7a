/*
 * Builds the Qt widget for a tree view control, carries out the control's requests on it and takes
 * it down again. Label editing, node rectangles, hit tests and scrolling call Flush first, so that
 * the widget's rows agree with the nodes before a position is used. An edit that cannot open, or
 * that closes uncommitted, is handed back through EditFinished with the node's own text.
 */
#include "tree_peer.h"

#include <QScrollBar>

#include "label_editor.h"

// FDepth starts at the collection's current update count, so a peer made inside an open bracket
// knows how deep it is.
TQtTreePeer::TQtTreePeer(TCustomTreeView& view)
    : TQtPeerBase(view),
      FView(view),
      FModel(std::make_unique<TTreeModel>(view, FIcons)),
      FDepth(view.Items()->UpdateCount()) {
  FIcons.SetImageList(view.ImageListHandle());
  auto* tree = new TQtTreeWidget(view.Handle(), this, ParentWidgetOf(view));
  tree->setModel(FModel.get());
  Adopt(tree);
  OptionsChanged();
  RestoreViewState();
}

TQtTreePeer::~TQtTreePeer() {
  if (FResetOpen) {
    // Cleared before EndReset, because the widget ignores viewport events and timers while
    // ResetOpen() is true.
    FResetOpen = false;
    FModel->EndReset();
  }
  if (TQtTreeWidget* tree = Tree()) {
    // Dropped while the peer is still attached and the model still set; DropEditor keeps the close
    // from reaching EditorClosed.
    tree->DropEditor();
    tree->Detach();
    tree->setModel(nullptr);
  }
  Retire();
}

QWidget* TQtTreePeer::ClientWidget() const { return Tree()->viewport(); }

void TQtTreePeer::SetImageList(HIMAGELIST normal, HIMAGELIST /*state*/) {
  if (normal == FIcons.ImageList()) return;
  FIcons.SetImageList(normal);
  // Icons change the rows' height as well as what they show.
  Tree()->Relayout();
  Tree()->viewport()->update();
}

void TQtTreePeer::OptionsChanged() {
  TQtTreeWidget* tree = Tree();
  tree->setRootIsDecorated(FView.ShowRoot());
  tree->setIndentation(FView.Indent());
  tree->setFrameShape(FView.BorderStyle() == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
  tree->SetShowButtons(FView.ShowButtons());
  tree->SetShowLines(FView.ShowLines());
  tree->SetHideSelection(FView.HideSelection());
}

void TQtTreePeer::StartEdit(TTreeNode* node) {
  Flush();
  TQtTreeWidget* tree = Tree();
  tree->DropEditor();
  const QModelIndex index = FModel->IndexOf(node);
  if (node->IsVisible()) tree->scrollTo(index);
  // A node under a collapsed parent has no row to edit, so the edit ends at once.
  if (!node->IsVisible() || !tree->OpenEditor(index)) {
    FView.EditFinished(node, node->Text(), true);
    return;
  }
  SelectLabelPart(tree->indexWidget(index), node->Text(), FView.EditSelection(node));
}

void TQtTreePeer::ReopenEditor(const TQtTreeWidget::TEditorState& state) {
  TTreeNode* node = FView.EditingNode();
  if (!node) return;
  if (!node->IsVisible() || !Tree()->ReopenEditor(FModel->IndexOf(node), state)) {
    FView.EditFinished(node, node->Text(), true);
  }
}

void TQtTreePeer::CancelEdit() { Tree()->DropEditor(); }

void TQtTreePeer::EditorClosed() {
  // The widget also calls this after a commit; without an editing node there is nothing left to
  // end.
  if (TTreeNode* node = FView.EditingNode()) FView.EditFinished(node, node->Text(), true);
}

TRect TQtTreePeer::NodeRect(TTreeNode* node, bool textOnly) const {
  // Geometry is the view's: it must have heard of every change first.
  const_cast<TQtTreePeer*>(this)->Flush();
  if (!node || !node->IsVisible()) return {};
  TQtTreeWidget* tree = Tree();
  const QModelIndex index = FModel->IndexOf(node);
  const QRect row = tree->visualRect(index);
  if (row.isEmpty()) return {};
  const QRect r = textOnly ? tree->LabelRect(index)
                           : QRect(0, row.top(), tree->viewport()->width(), row.height());
  // Right and bottom are exclusive: left 10 and width 50 give 60, where QRect::right() would give
  // 59.
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

TTreeHit TQtTreePeer::HitTest(int x, int y) const {
  const_cast<TQtTreePeer*>(this)->Flush();
  return Tree()->HitAt(QPoint(x, y));
}

void TQtTreePeer::ScrollIntoView(TTreeNode* node) {
  Flush();
  if (node && node->IsVisible()) Tree()->scrollTo(FModel->IndexOf(node));
}

void TQtTreePeer::RestoreViewState() {
  TQtTreeWidget* tree = Tree();
  TTreeNodes* nodes = FView.Items();
  // Only expanded nodes are walked into: the cost is the rows shown.
  std::vector<TTreeNode*> pending;
  for (int i = 0; i < nodes->TopLevelCount(); ++i) {
    if (TTreeNode* n = nodes->TopLevelItem(i); n->Expanded()) pending.push_back(n);
  }
  while (!pending.empty()) {
    TTreeNode* node = pending.back();
    pending.pop_back();
    // A parent is expanded before its children, which are pushed only afterwards.
    tree->ShowExpanded(FModel->IndexOf(node), true);
    for (int i = 0; i < node->Count(); ++i) {
      if (TTreeNode* c = node->Item(i); c->Expanded()) pending.push_back(c);
    }
  }
  // With no node selected the index is invalid, which clears the widget's selection.
  tree->ShowSelected(FModel->IndexOf(FView.Selected()));
}
