// The checker must notice a model that breaks its rules; here it is fed
// the wrong notifications by hand.
#include <gtest/gtest-spi.h>

#include <vector>

#include "tree_fixture.h"

namespace {

TEST_F(TreeTest, TheCheckerNoticesAnUnannouncedInsert) {
  TTreeNode* a = Nodes().Add(nullptr, "a");
  // Add has already sent its proper pair of notices, so this extra one has no beginning. The macro
  // passes when exactly one non-fatal failure with this text is raised.
  EXPECT_NONFATAL_FAILURE(checker->NodeInserted(a), "never began");
}

TEST_F(TreeTest, TheCheckerNoticesAMismatchedRemoval) {
  TTreeNode* root = Nodes().Add(nullptr, "root");
  Nodes().AddChild(root, "a");
  checker->NodesRemoving(root, 0, 0);
  // Announced for children of root but closed for the top level.
  EXPECT_NONFATAL_FAILURE(checker->NodesRemoved(nullptr, 0, 0), "does not match");
}

TEST_F(TreeTest, TheCheckerNoticesARemovalOfManyThatIsNotWhatItSaid) {
  TTreeNode* root = Nodes().Add(nullptr, "root");
  for (const char* t : {"a", "b", "c"}) Nodes().AddChild(root, t);
  // Rows of "a" and "c". With "b" between them they are not one run, which this kind of notice
  // requires.
  const std::vector<int> rows{0, 2};
  EXPECT_NONFATAL_FAILURE(checker->ChildrenRemoving(root, std::vector<int>{2, 0}), "ascending");
  EXPECT_NONFATAL_FAILURE(checker->ChildrenRemoving(root, std::vector<int>{0, 1}), "one run");
  EXPECT_NONFATAL_FAILURE(checker->ChildrenRemoved(root, std::vector<int>{0, 1}), "did not");
  checker->ChildrenRemoving(root, rows);
  EXPECT_NONFATAL_FAILURE(checker->ChildrenRemoved(root, std::vector<int>{0}), "does not match");
  checker->ChildrenRemoving(root, rows);
  // Nothing went.
  EXPECT_NONFATAL_FAILURE(checker->ChildrenRemoved(root, rows), "did not leave");
}

TEST_F(TreeTest, TheCheckerNoticesASelectionBeingRemoved) {
  TTreeNode* root = Nodes().Add(nullptr, "root");
  view->SetSelected(Nodes().AddChild(root, "a"));
  // The selection must have moved elsewhere before a removal is announced.
  EXPECT_NONFATAL_FAILURE(checker->NodesRemoving(root, 0, 0), "selection");
  // The node is still there, as the count shows.
  EXPECT_NONFATAL_FAILURE(checker->NodesRemoved(root, 0, 0), "did not take");
}

TEST_F(TreeTest, TheCheckerNoticesBracketsThatDoNotNest) {
  EXPECT_NONFATAL_FAILURE(checker->UpdateEnded(-1), "bracket closed");
  // Brackets are optional until this call: the other tests here add nodes outside one without
  // complaint.
  checker->RequireBrackets(true);
  EXPECT_NONFATAL_FAILURE(Nodes().Add(nullptr, "a"), "outside an update bracket");
}

}  // namespace
