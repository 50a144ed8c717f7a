// The tree view's peer on Qt: a QTreeView over TTreeModel. It mirrors the
// node model through the observer calls. Outside an update bracket each
// change goes to the view as it happens, row by row. Inside a bracket the
// view hears nothing until the outermost EndUpdate: structural changes
// (insert, remove, sort) reset the model once, and the expansion state,
// the selection and the scroll position are then given back from the
// model; text, image and expansion changes are told once per bracket,
// grouped by parent. A geometry question inside a bracket first brings
// the view up to date.
#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "node_icons.h"
#include "tree_model.h"
#include "tree_widget.h"
#include "widget_peer.h"

class TQtTreePeer : public TQtPeerBase<TTreeViewPeer> {
 public:
  explicit TQtTreePeer(TCustomTreeView& view);
  ~TQtTreePeer() override;

  TCustomTreeView& View() const { return FView; }
  TTreeModel& Model() const { return *FModel; }
  TQtTreeWidget* Tree() const { return static_cast<TQtTreeWidget*>(FWidget.data()); }
  QWidget* ClientWidget() const override;
  // The view must not read the model: a reset is under way.
  bool ResetOpen() const { return FResetOpen; }
  // Changes are being told to the view; what the view does meanwhile is
  // not the user's doing.
  bool Mirroring() const { return FMirroring > 0; }
  // The editor closed without a commit (Escape, or it lost its row).
  void EditorClosed();

  void SetImageList(HIMAGELIST normal, HIMAGELIST state) override;
  void OptionsChanged() override;
  void StartEdit(TTreeNode* node) override;
  void CancelEdit() override;
  TRect NodeRect(TTreeNode* node, bool textOnly) const override;
  TTreeHit HitTest(int x, int y) const override;
  void ScrollIntoView(TTreeNode* node) override;

  void UpdateBegun(int depth) override;
  void UpdateEnded(int depth) override;
  void NodeInserting(TTreeNode* parent, int index) override;
  void NodeInserted(TTreeNode* node) override;
  void NodesRemoving(TTreeNode* parent, int first, int last) override;
  void NodesRemoved(TTreeNode* parent, int first, int last) override;
  void ChildrenRemoving(TTreeNode* parent, std::span<const int> rows) override;
  void ChildrenRemoved(TTreeNode* parent, std::span<const int> rows) override;
  void ChildrenReordering(TTreeNode* parent) override;
  void ChildrenReordered(TTreeNode* parent) override;
  void NodeChanged(TTreeNode* node, TNodeChange what) override;
  void NodeExpandedChanged(TTreeNode* node) override;
  void SelectionChanged(TTreeNode* old, TTreeNode* node) override;

 private:
  class TMirroring;
  // Structural change: true when it goes into the bracket's reset.
  bool Batched();
  void OpenReset();
  // Tells the view what the bracket changed so far.
  void Flush();
  void RestoreViewState();
  // The edit under way goes on after a reset with what it held, or ends
  // when its node is no longer shown.
  void ReopenEditor(const TQtTreeWidget::TEditorState& state);
  // The top level for the collection's hidden root.
  TTreeNode* Shown(TTreeNode* parent) const;
  // The shown icon differs between the node's normal and selected state.
  bool IconsDiffer(TTreeNode* node) const;

  TCustomTreeView& FView;
  TNodeIcons FIcons;
  std::unique_ptr<TTreeModel> FModel;
  int FDepth = 0;
  int FMirroring = 0;
  bool FResetOpen = false;
  bool FPendingInsert = false;
  bool FPendingRemove = false;
  // What the bracket changed, while no reset is open.
  std::unordered_set<TTreeNode*> FChanged;
  std::unordered_set<TTreeNode*> FExpansions;
  bool FLayoutNeeded = false;
  bool FSelectionMoved = false;
  // Where the view was when the reset began.
  std::unique_ptr<TNodeWatch> FTopNode;
  int FScrollValue = 0;
  std::optional<TQtTreeWidget::TEditorState> FEditorState;
};
