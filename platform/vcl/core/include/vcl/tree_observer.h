// What a tree's node collection tells those who mirror it: the widget
// peer, and in tests the consistency checker. Structural changes come in
// pairs around the change (as a view's model needs them); everything
// arrives synchronously, on the thread of the tree.
#pragma once

#include <span>

#include "vcl/vcl_api.h"

NESTORA_VCL_API_BEGIN

class TTreeNode;

enum TNodeChange {
  ncText,
  ncImages,       // ImageIndex, SelectedIndex, OverlayIndex, StateIndex
  ncHasChildren,  // the expand button
};

class TTreeNodesObserver {
 public:
  virtual ~TTreeNodesObserver() = default;

  // The node collection's update bracket (BeginUpdate/EndUpdate); nested
  // brackets arrive as nested calls, depth gives the new nesting count.
  virtual void UpdateBegun(int /*depth*/) {}
  virtual void UpdateEnded(int /*depth*/) {}

  // parent is nullptr for the top level; index is among parent's children.
  virtual void NodeInserting(TTreeNode* /*parent*/, int /*index*/) {}
  virtual void NodeInserted(TTreeNode* /*node*/) {}
  // Children first..last of parent (with their subtrees) go; they are
  // still in place during Removing and gone at Removed.
  virtual void NodesRemoving(TTreeNode* /*parent*/, int /*first*/, int /*last*/) {}
  virtual void NodesRemoved(TTreeNode* /*parent*/, int /*first*/, int /*last*/) {}
  // Children of parent that are not all neighbours go at once (with their
  // subtrees): rows holds their positions before the removal, ascending.
  // At Removing every child is still in place; at Removed those are gone
  // and the others keep their order, closed up. The children vector is
  // compacted once, so no notice comes per run of neighbours.
  virtual void ChildrenRemoving(TTreeNode* /*parent*/, std::span<const int> /*rows*/) {}
  virtual void ChildrenRemoved(TTreeNode* /*parent*/, std::span<const int> /*rows*/) {}
  // The children of parent are put in a new order (a sort).
  virtual void ChildrenReordering(TTreeNode* /*parent*/) {}
  virtual void ChildrenReordered(TTreeNode* /*parent*/) {}

  virtual void NodeChanged(TTreeNode* /*node*/, TNodeChange /*what*/) {}
  virtual void NodeExpandedChanged(TTreeNode* /*node*/) {}
  // The tree view's Selected changed from old to node (either may be nil).
  virtual void SelectionChanged(TTreeNode* /*old*/, TTreeNode* /*node*/) {}
};

NESTORA_VCL_API_END
