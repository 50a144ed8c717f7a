/*
 * Tracks one listing through changes made to the tree while it runs. Each listing sits on a
 * process-wide stack and observes the tree's nodes from construction to destruction, so both
 * registrations must be undone together. The lister reports its progress through AddChild,
 * NoteShown and CountFound, while the observer methods correct the count, the index, the added set
 * and the order flag when others touch the node's children.
 */
#include "folder_listing.h"

#include <algorithm>
#include <vector>

#include "control/shell_node.h"

namespace {

// The listings under way in the process, innermost last. Everything runs on
// the thread of the controls' windows.
std::vector<TFolderListing*>& Active() {
  static std::vector<TFolderListing*> listings;
  return listings;
}

}  // namespace

TFolderListing::TFolderListing(TTreeNodes& items, TShellNode* node, bool inOrder)
    : FItems(items),
      FNode(items, node),
      FChildren(node, inOrder),
      FRelisting(node->Count() > 0),
      FFirst(items, nullptr) {
  // A nested listing of the same node supersedes the outer one, whose marks
  // it resets and whose result would be stale.
  for (TFolderListing* outer : Active()) {
    if (outer->FNode.Get() == node) outer->FSuperseded = true;
  }
  Active().push_back(this);
  FItems.AddObserver(this);
}

TFolderListing::~TFolderListing() {
  FItems.RemoveObserver(this);
  auto& active = Active();
  active.erase(std::remove(active.begin(), active.end(), this), active.end());
}

bool TFolderListing::Alive() const { return FNode && !FNode.Get()->Deleting() && !FSuperseded; }

bool TFolderListing::AllFound() const { return FNode && FFound == FNode.Get()->Count(); }

TTreeNode* TFolderListing::AddChild(std::string_view text) {
  FAdding = true;
  TTreeNode* child = FItems.AddChild(FNode.Get(), text);
  FAdding = false;
  return child;
}

void TFolderListing::NoteShown(TTreeNode* child, bool found) {
  // The first item may belong anywhere (see IOrderedEnumIDList).
  if (!FShownAny) {
    FShownAny = true;
    FFirst.Reset(child);
    return;
  }
  if (!found) return;
  const std::int32_t taken = FChildren.LastTaken();
  // Entries must rise strictly: children found at 2, 5 and then 3 give 3 <= 5, and the flag stays
  // cleared from then on.
  if (taken <= FLastFound) FInListedOrder = false;
  FLastFound = taken;
}

std::vector<TTreeNode*> TFolderListing::OutOfOrder() const {
  std::vector<TTreeNode*> children(FAdded.begin(), FAdded.end());
  if (FFirst) children.push_back(FFirst.Get());
  return children;
}

void TFolderListing::NodeInserting(TTreeNode* parent, int index) {
  if (!parent || parent != FNode.Get()) return;
  // Only an insertion made by AddChild at the very end keeps the order. The flag is spent at once,
  // so a further insertion during the same AddChild call counts as foreign.
  if (!FAdding || index != parent->Count()) FInListedOrder = false;
  FAdding = false;
}

void TFolderListing::ChildrenReordering(TTreeNode* parent) {
  if (parent && parent == FNode.Get()) FInListedOrder = false;
}

void TFolderListing::Leaving(TTreeNode* child) {
  // Runs while the child still exists: its mark is readable, and no pointer to it may stay behind
  // in the index or the set.
  if (AsShellNode(child)->NodeInfo.Found) --FFound;
  FChildren.Forget(child);
  if (!FAdded.empty()) FAdded.erase(child);
}

void TFolderListing::NodesRemoving(TTreeNode* parent, int first, int last) {
  if (!parent || parent != FNode.Get()) return;
  for (int i = first; i <= last; ++i) Leaving(parent->Item(i));
}

void TFolderListing::ChildrenRemoving(TTreeNode* parent, std::span<const int> rows) {
  if (!parent || parent != FNode.Get()) return;
  for (const int i : rows) Leaving(parent->Item(i));
}
