// One listing of a node's folder while it is under way. Host code runs in
// the middle of it (OnFileAdd, the shell's own dialogs, the messages that a
// nested listing dispatches), and may delete nodes, clear the tree or list
// the same folder again: the listing keeps its child index in step with the
// tree and tells, through Alive, when it has to stop.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "child_lookup.h"
#include "vcl/tree_observer.h"
#include "vcl/tree_view.h"

class TShellNode;

class TFolderListing : private TTreeNodesObserver {
 public:
  // inOrder: the items are expected in the children's order (see
  // TChildIndex).
  TFolderListing(TTreeNodes& items, TShellNode* node, bool inOrder);
  ~TFolderListing() override;
  TFolderListing(const TFolderListing&) = delete;
  TFolderListing& operator=(const TFolderListing&) = delete;

  // The node is still in the tree and no later listing of it has begun.
  bool Alive() const;
  TTreeNode* Node() const { return FNode.Get(); }
  TChildIndex& Children() { return FChildren; }
  // The nodes this listing added that are still there: a renamed item is
  // among them under its new name. A first listing has no gone items to
  // match them with and notes none.
  void NoteAdded(TTreeNode* child) {
    if (FRelisting) FAdded.insert(child);
  }
  // Adds a child for the next listed item, after the others.
  TTreeNode* AddChild(std::string_view text);
  // The child shows the next listed item; found, it is the child taken last
  // from the index.
  void NoteShown(TTreeNode* child, bool found);
  const std::unordered_set<TTreeNode*>& Added() const { return FAdded; }
  // A child was marked Found for an item of this listing.
  void CountFound() { ++FFound; }
  // Every child of the node is marked Found, so none is gone: each child
  // counted has kept its mark, and one that leaves takes its count along.
  // A mark set elsewhere only makes this false, which costs a walk.
  bool AllFound() const;
  // The children but the first shown and the added ones stand in the order
  // their items were listed in: a first listing added them in it, a later
  // one found them in it; nobody else inserted a child or sorted them
  // meanwhile. Gone children, once deleted, leave the order of the others.
  bool InListedOrder() const { return FInListedOrder; }
  // A child now stands where its item may not have been listed (a gone
  // item kept under a new name).
  void NoteMoved() { FInListedOrder = false; }
  // The children that InListedOrder leaves out, while they are there.
  std::vector<TTreeNode*> OutOfOrder() const;

 private:
  void NodeInserting(TTreeNode* parent, int index) override;
  void NodesRemoving(TTreeNode* parent, int first, int last) override;
  void ChildrenRemoving(TTreeNode* parent, std::span<const int> rows) override;
  // Before a child of the node goes.
  void Leaving(TTreeNode* child);
  void ChildrenReordering(TTreeNode* parent) override;

  TTreeNodes& FItems;
  TNodeWatch FNode;
  TChildIndex FChildren;
  bool FRelisting;
  std::unordered_set<TTreeNode*> FAdded;
  bool FSuperseded = false;
  int FFound = 0;
  bool FInListedOrder = true;
  bool FAdding = false;          // the insertion that comes is AddChild's
  bool FShownAny = false;
  TNodeWatch FFirst;             // the child of the first item shown
  std::int32_t FLastFound = -1;  // the index entry of the last child found after it
};
