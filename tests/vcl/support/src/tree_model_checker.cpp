/*
 * Mirrors the node collection in a set of live nodes, fed only by notifications, and compares that
 * set with the real tree. Each structural change comes as a pair: the first call records what is
 * announced, the second compares the outcome with it, updates the set and walks the tree if it is
 * small. The pending state ties the two calls together, and nearly every other notification that
 * arrives between them is a failure. Update brackets are followed by depth, and the end of the
 * outermost one also starts a walk.
 */
#include "vcl_testing/tree_model_checker.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A full walk after every change costs too much in large trees.
constexpr int kFullCheckLimit = 2000;

}  // namespace

// The depth starts from the view's own count, so the checker may be attached inside an open
// bracket. The live set is filled before the first check, which would otherwise report each node
// as arrived without a notification.
TTreeModelChecker::TTreeModelChecker(TCustomTreeView& view)
    : FView(view), FNodes(*view.Items()), FDepth(view.Items()->UpdateCount()) {
  for (TTreeNode* n = FNodes.GetFirstNode(); n; n = n->GetNext()) FLive.insert(n);
  FNodes.AddObserver(this);
  Check();
}

TTreeModelChecker::~TTreeModelChecker() {
  Check();
  FNodes.RemoveObserver(this);
}

void TTreeModelChecker::Fail(const std::string& message) {
  FErrors.push_back(message);
  // ADD_FAILURE does not end the test, so callers must return themselves where going on makes no
  // sense.
  ADD_FAILURE() << "tree model: " << message;
}

int TTreeModelChecker::ChildCount(TTreeNode* parent) const {
  return parent ? parent->Count() : FNodes.TopLevelCount();
}

TTreeNode* TTreeModelChecker::ChildAt(TTreeNode* parent, int index) const {
  return parent ? parent->Item(index) : FNodes.TopLevelItem(index);
}

// Runs when a removal is announced, so the selection and the editor must have moved away before
// that. The list holds whole subtrees, which also catches a selection deep below the removed node.
void TTreeModelChecker::ExpectNotOnGoing() {
  for (TTreeNode* n : FGoing) {
    if (n == FView.Selected()) Fail("the selection is on a node that is being removed");
    if (n == FView.EditingNode()) Fail("the label editor is on a node that is being removed");
  }
}

void TTreeModelChecker::Collect(TTreeNode* node, std::vector<TTreeNode*>& out) const {
  out.push_back(node);
  for (int i = 0; i < node->Count(); ++i) Collect(node->Item(i), out);
}

void TTreeModelChecker::Structural(const char* what) {
  if (FDepth == 0) {
    ++FOutsideBrackets;
    if (FRequireBrackets) Fail(std::string(what) + " outside an update bracket");
  }
}

void TTreeModelChecker::ExpectNoPending(const char* what) {
  if (FPending != Pending::None) Fail(std::string(what) + " inside an unfinished change");
}

void TTreeModelChecker::RequireLive(TTreeNode* node, const char* what) {
  // Null passes, since it stands for the top level as a parent and for no node as a selection.
  if (node && !FLive.count(node)) Fail(std::string(what) + " names a node not in the tree");
}

void TTreeModelChecker::CheckIfSmall() {
  if (FNodes.Count() <= kFullCheckLimit) Walk(false);
}

void TTreeModelChecker::UpdateBegun(int depth) {
  FDepth = FNodes.UpdateCount();
  if (depth != FDepth) Fail("bracket opened at depth " + std::to_string(depth));
}

void TTreeModelChecker::UpdateEnded(int depth) {
  // The expected depth comes from the last one seen, and the field then follows the collection
  // even on a mismatch, so one bad bracket does not spoil the next. From depth 2, a close must
  // report 1 and the collection must count 1.
  const int expected = FDepth - 1;
  FDepth = FNodes.UpdateCount();
  if (depth != expected || depth != FDepth) {
    Fail("bracket closed at depth " + std::to_string(depth));
    return;
  }
  ExpectNoPending("bracket closed");
  if (depth == 0) CheckIfSmall();
}

void TTreeModelChecker::NodeInserting(TTreeNode* parent, int index) {
  ExpectNoPending("insert");
  Structural("insert");
  RequireLive(parent, "insert");
  // An index equal to the number of children is valid and appends.
  if (index < 0 || index > ChildCount(parent)) Fail("insert at a position beyond the children");
  FPending = Pending::Insert;
  FPendingParent = parent;
  FPendingFirst = index;
  // This is the count of the whole collection, while the removals and the reorder keep the number
  // of children of one parent.
  FPendingCount = FNodes.Count();
}

void TTreeModelChecker::NodeInserted(TTreeNode* node) {
  if (FPending != Pending::Insert) {
    Fail("insert finished that never began");
  } else {
    if (node->Parent() != FPendingParent || node->Index() != FPendingFirst) {
      Fail("node inserted elsewhere than announced");
    }
    if (FNodes.Count() != FPendingCount + 1) Fail("insert did not add one node to the count");
    if (node->Count() != 0) Fail("a new node already has children");
  }
  // Reset before the walk, which compares the size of the live set only when nothing is pending.
  // The node joins the set even after a mismatch, so later walks do not report it again.
  FPending = Pending::None;
  FLive.insert(node);
  ++FInserts;
  CheckIfSmall();
}

void TTreeModelChecker::NodesRemoving(TTreeNode* parent, int first, int last) {
  ExpectNoPending("removal");
  Structural("removal");
  RequireLive(parent, "removal");
  // Leaves before ChildAt could be asked for positions that do not exist.
  if (first < 0 || last < first || last >= ChildCount(parent)) {
    Fail("removal of children that are not there");
    return;
  }
  FPending = Pending::Remove;
  FPendingParent = parent;
  FPendingFirst = first;
  FPendingLast = last;
  FPendingCount = ChildCount(parent);
  FGoing.clear();
  // Subtrees are gathered now, while they can still be walked. Once the removal is finished the
  // pointers serve only as keys to erase and are not followed.
  for (int i = first; i <= last; ++i) Collect(ChildAt(parent, i), FGoing);
  ExpectNotOnGoing();
}

void TTreeModelChecker::NodesRemoved(TTreeNode* parent, int first, int last) {
  const bool matches = FPending == Pending::Remove && parent == FPendingParent &&
                       first == FPendingFirst && last == FPendingLast;
  FPending = Pending::None;
  if (!matches) {
    Fail("removal finished that does not match the one that began");
    return;
  }
  // With 5 children and rows 1 to 3 announced, 5 - (3 - 1 + 1) = 2 must remain.
  if (ChildCount(parent) != FPendingCount - (last - first + 1)) {
    Fail("removal did not take the announced children away");
    return;
  }
  for (TTreeNode* n : FGoing) FLive.erase(n);
  FGoing.clear();
  ++FRemovals;
  CheckIfSmall();
}

void TTreeModelChecker::ChildrenRemoving(TTreeNode* parent, std::span<const int> rows) {
  ExpectNoPending("removal");
  Structural("removal");
  RequireLive(parent, "removal");
  const int count = ChildCount(parent);
  // Only the ends are compared with the range; strict ascent then keeps the rows between them
  // inside it and rules out duplicates.
  bool ascending = !rows.empty() && rows.front() >= 0 && rows.back() < count;
  for (std::size_t i = 1; ascending && i < rows.size(); ++i) ascending = rows[i - 1] < rows[i];
  if (!ascending) {
    Fail("removal of many names rows that are not there or not ascending");
    return;
  }
  // A gapless run belongs to NodesRemoving. Rows 2, 3, 4 give 4 - 2 + 1 = 3, equal to their
  // number, and fail; rows 2 and 4 give 3 against 2 and pass. A single row fails too. The change
  // is still recorded, so its second half can be matched.
  if (rows.back() - rows.front() + 1 == static_cast<int>(rows.size())) {
    Fail("removal of many for one run of neighbours");
  }
  FPending = Pending::RemoveMany;
  FPendingParent = parent;
  FPendingRows.assign(rows.begin(), rows.end());
  FPendingCount = count;
  FGoing.clear();
  FStaying.clear();
  // One pass splits the children, with next moving along the ascending rows. Of 5 children and
  // rows 1 and 3, those two go with their subtrees, while 0, 2 and 4 stay.
  std::size_t next = 0;
  for (int i = 0; i < count; ++i) {
    if (next < rows.size() && rows[next] == i) {
      Collect(ChildAt(parent, i), FGoing);
      ++next;
    } else {
      FStaying.push_back(ChildAt(parent, i));
    }
  }
  ExpectNotOnGoing();
}

void TTreeModelChecker::ChildrenRemoved(TTreeNode* parent, std::span<const int> rows) {
  // The four-iterator form of std::equal also compares the lengths, so a shorter or longer list of
  // rows does not match.
  const bool matches = FPending == Pending::RemoveMany && parent == FPendingParent &&
                       std::equal(rows.begin(), rows.end(), FPendingRows.begin(),
                                  FPendingRows.end());
  FPending = Pending::None;
  if (!matches) {
    Fail("removal of many finished that does not match the one that began");
    return;
  }
  std::vector<TTreeNode*> children;
  for (int i = 0; i < ChildCount(parent); ++i) children.push_back(ChildAt(parent, i));
  if (children != FStaying) {
    Fail("removal of many did not leave the other children, in their order");
    return;
  }
  for (TTreeNode* n : FGoing) FLive.erase(n);
  FGoing.clear();
  FStaying.clear();
  ++FRemovals;
  CheckIfSmall();
}

void TTreeModelChecker::ChildrenReordering(TTreeNode* parent) {
  ExpectNoPending("reorder");
  Structural("reorder");
  RequireLive(parent, "reorder");
  FPending = Pending::Reorder;
  FPendingParent = parent;
  FPendingCount = ChildCount(parent);
}

void TTreeModelChecker::ChildrenReordered(TTreeNode* parent) {
  if (FPending != Pending::Reorder || parent != FPendingParent) {
    Fail("reorder finished that never began");
  } else if (ChildCount(parent) != FPendingCount) {
    Fail("reorder changed the number of children");
  }
  FPending = Pending::None;
  ++FReorders;
  CheckIfSmall();
}

void TTreeModelChecker::NodeChanged(TTreeNode* node, TNodeChange) {
  ExpectNoPending("change");
  RequireLive(node, "change");
  ++FChanges;
}

void TTreeModelChecker::NodeExpandedChanged(TTreeNode* node) {
  ExpectNoPending("expansion");
  RequireLive(node, "expansion");
  ++FExpansionChanges;
}

// May come in the middle of a structural change, so nothing pending is demanded here. The old node
// is only compared, not looked up, as it may have left the tree already.
void TTreeModelChecker::SelectionChanged(TTreeNode* old, TTreeNode* node) {
  RequireLive(node, "selection");
  if (node != FView.Selected()) Fail("selection change names another node than Selected");
  if (old == node) Fail("selection change without a change");
  ++FSelectionChanges;
}

void TTreeModelChecker::Check() { Walk(true); }

// Reaches nodes through the child links and tests the way back through parent and index. Unless
// settled is set, nodes marked as being deleted are accepted.
void TTreeModelChecker::Walk(bool settled) {
  int count = 0;
  std::vector<TTreeNode*> all;
  for (int i = 0; i < FNodes.TopLevelCount(); ++i) Collect(FNodes.TopLevelItem(i), all);
  for (TTreeNode* n : all) {
    ++count;
    TTreeNode* parent = n->Parent();
    const int index = n->Index();
    // The range is tested first, so that Item is not called with a bad index.
    if (index < 0 || index >= ChildCount(parent) ||
        (parent ? parent->Item(index) : FNodes.TopLevelItem(index)) != n) {
      Fail("node \"" + n->Text() + "\" is not where its index says");
    }
    if (n->Level() != (parent ? parent->Level() + 1 : 0))
      Fail("wrong level of \"" + n->Text() + "\"");
    if (n->Owner() != &FNodes) Fail("node \"" + n->Text() + "\" of another collection");
    if (settled && n->Deleting()) Fail("node \"" + n->Text() + "\" is in the tree while being deleted");
    if (!FLive.count(n)) Fail("node \"" + n->Text() + "\" arrived without a notification");
  }
  if (count != FNodes.Count()) {
    Fail("Count says " + std::to_string(FNodes.Count()) + ", the tree holds " +
         std::to_string(count));
  }
  // Between the two halves of a change the tree and the set may rightly differ. Otherwise a larger
  // set means that nodes vanished unannounced.
  if (FPending == Pending::None && static_cast<int>(FLive.size()) != count) {
    Fail("nodes left without a removal notification");
  }
  if (TTreeNode* s = FView.Selected(); s && !FLive.count(s)) Fail("Selected is not in the tree");
  if (TTreeNode* e = FView.EditingNode(); e && !FLive.count(e)) {
    Fail("the label editor's node is not in the tree");
  }
}
