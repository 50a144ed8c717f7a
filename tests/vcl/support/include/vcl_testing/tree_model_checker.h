// Watches a tree view's node collection and fails the running test when
// the model breaks its rules: counts that do not add up, parent and child
// links that do not round-trip, levels, the selection or the editor on a
// node that is gone or not in the tree, change notifications that are not
// paired, brackets that do not nest and, when asked for, structural
// changes outside an update bracket.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "vcl/tree_view.h"

class TTreeModelChecker : public TTreeNodesObserver {
 public:
  explicit TTreeModelChecker(TCustomTreeView& view);
  // Checks once more and detaches.
  ~TTreeModelChecker() override;

  // Structural changes (insert, remove, reorder) must come inside a
  // BeginUpdate/EndUpdate bracket.
  void RequireBrackets(bool value) { FRequireBrackets = value; }
  // Walks the whole tree; failures go to the running test and to Errors.
  // No deletion may be under way (its nodes are in the tree, marked).
  void Check();
  const std::vector<std::string>& Errors() const { return FErrors; }

  int Inserts() const { return FInserts; }
  int Removals() const { return FRemovals; }
  int Reorders() const { return FReorders; }
  int Changes() const { return FChanges; }
  int SelectionChanges() const { return FSelectionChanges; }
  int ExpansionChanges() const { return FExpansionChanges; }
  // Structural changes that came while no bracket was open.
  int OutsideBrackets() const { return FOutsideBrackets; }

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
  enum class Pending { None, Insert, Remove, RemoveMany, Reorder };
  void Fail(const std::string& message);
  void Structural(const char* what);
  void ExpectNoPending(const char* what);
  void RequireLive(TTreeNode* node, const char* what);
  int ChildCount(TTreeNode* parent) const;
  TTreeNode* ChildAt(TTreeNode* parent, int index) const;
  void ExpectNotOnGoing();
  void Collect(TTreeNode* node, std::vector<TTreeNode*>& out) const;
  // After a change, which a host's handler may make during a deletion.
  void CheckIfSmall();
  void Walk(bool settled);

  TCustomTreeView& FView;
  TTreeNodes& FNodes;
  std::unordered_set<TTreeNode*> FLive;
  int FDepth;
  bool FRequireBrackets = false;
  Pending FPending = Pending::None;
  TTreeNode* FPendingParent = nullptr;
  int FPendingFirst = 0;
  int FPendingLast = 0;
  int FPendingCount = 0;
  std::vector<TTreeNode*> FGoing;
  // Of a removal of many: the rows announced, and the children that stay.
  std::vector<int> FPendingRows;
  std::vector<TTreeNode*> FStaying;
  std::vector<std::string> FErrors;
  int FInserts = 0;
  int FRemovals = 0;
  int FReorders = 0;
  int FChanges = 0;
  int FSelectionChanges = 0;
  int FExpansionChanges = 0;
  int FOutsideBrackets = 0;
};
