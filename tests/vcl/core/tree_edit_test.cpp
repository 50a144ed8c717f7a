/*
 * Tests label editing on a headless tree view, then how label rectangles and points relate. An
 * answer queued beforehand makes EditText open and finish the edit in one call; otherwise the
 * editor stays open until it is committed, cancelled or its node is deleted. A commit passes
 * through OnEdited before the node takes the text, and the fixture logs that step as old and new
 * text.
 */
#include <string>
#include <vector>

#include "tree_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class TreeEditTest : public TreeTest {
 protected:
  TreeEditTest() {
    root = Nodes().Add(nullptr, "root");
    a = Nodes().AddChild(root, "alpha");
    b = Nodes().AddChild(root, "beta");
    root->Expand(false);
    view->OnEdited = [this](TObject*, TTreeNode* n, std::string& s) {
      edits.push_back(n->Text() + "->" + s);
      // Writing to the reference changes the text the node will take; a null rewrite leaves the
      // user's text as it is.
      if (rewrite) s = rewrite;
    };
  }

  TTreeNode* root;
  TTreeNode* a;
  TTreeNode* b;
  Strings edits;
  const char* rewrite = nullptr;
};

TEST_F(TreeEditTest, ACommittedEditReachesOnEditedWithTheOldLabelThenSetsIt) {
  ui.QueueEditText("gamma");
  EXPECT_TRUE(a->EditText());
  EXPECT_EQ(edits, (Strings{"alpha->gamma"}));
  EXPECT_EQ(a->Text(), "gamma");
  EXPECT_FALSE(view->IsEditing());
}

TEST_F(TreeEditTest, OnEditedMayChangeTheText) {
  rewrite = "alpha";  // a handler that refuses puts the old text back
  ui.QueueEditText("gamma");
  a->EditText();
  EXPECT_EQ(a->Text(), "alpha");
}

TEST_F(TreeEditTest, TheUnchangedTextStillReachesOnEdited) {
  ui.QueueEditText("alpha");
  a->EditText();
  EXPECT_EQ(edits, (Strings{"alpha->alpha"}));
}

TEST_F(TreeEditTest, AnOpenEditorWaitsForTheUser) {
  EXPECT_TRUE(b->EditText());
  EXPECT_EQ(ui.OpenEditor(*view), b);
  EXPECT_EQ(view->EditingNode(), b);
  ui.CommitEdit(*view, "delta");
  EXPECT_EQ(b->Text(), "delta");
  EXPECT_EQ(ui.OpenEditor(*view), nullptr);
}

TEST_F(TreeEditTest, ACancelledEditChangesNothing) {
  // The queued cancel answers the first edit. The second finds the queue empty, so its editor
  // stays open for CancelEdit.
  ui.QueueEditCancel();
  a->EditText();
  b->EditText();
  ui.CancelEdit(*view);
  EXPECT_TRUE(edits.empty());
  EXPECT_EQ(a->Text(), "alpha");
  EXPECT_FALSE(view->IsEditing());
}

TEST_F(TreeEditTest, OnEditingAndReadOnlyRefuseTheEditor) {
  // Refuses a but allows b, so the refusal of b further down is due to read-only alone.
  view->OnEditing = [&](TObject*, TTreeNode* n, bool& allow) { allow = n != a; };
  EXPECT_FALSE(a->EditText());
  EXPECT_EQ(ui.OpenEditor(*view), nullptr);
  view->SetReadOnly(true);
  EXPECT_FALSE(b->EditText());
  view->SetReadOnly(false);
  EXPECT_TRUE(b->EditText());
}

TEST_F(TreeEditTest, DeletingTheEditedNodeClosesTheEditorWithoutOnEdited) {
  b->EditText();
  // The node goes while its editor is open, so the edit is dropped, not committed.
  b->Delete();
  EXPECT_FALSE(view->IsEditing());
  EXPECT_EQ(ui.OpenEditor(*view), nullptr);
  EXPECT_TRUE(edits.empty());
}

TEST_F(TreeEditTest, AnOnEditedHandlerThatDeletesTheNodeIsSafe) {
  // The node is gone when the handler returns, so the new label must not be written to it.
  view->OnEdited = [&](TObject*, TTreeNode* n, std::string&) { n->Delete(); };
  ui.QueueEditText("gone");
  a->EditText();
  EXPECT_EQ(Children(root), (Strings{"beta"}));
}

TEST_F(TreeEditTest, EndEditCommitsOrCancelsFromTheModel) {
  a->EditText();
  // The argument means cancel: true drops the edit, false commits it. Nothing was typed, so the
  // commit reports the old text as the new.
  a->EndEdit(true);
  EXPECT_FALSE(view->IsEditing());
  EXPECT_TRUE(edits.empty());
  a->EditText();
  a->EndEdit(false);
  EXPECT_EQ(edits, (Strings{"alpha->alpha"}));
}

// ---- Geometry ------------------------------------------------------------

TEST_F(TreeEditTest, DisplayRectAndGetNodeAtAgree) {
  // True asks for the label alone, false for the full row across the client area.
  const TRect text = a->DisplayRect(true);
  const TRect row = a->DisplayRect(false);
  EXPECT_EQ(row.Top, text.Top);
  EXPECT_EQ(row.Left, 0);
  EXPECT_EQ(row.Right, view->ClientWidth());
  EXPECT_GT(text.Left, 0);  // indented below the root
  EXPECT_LT(text.Left, text.Right);
  // The middle of the label keeps the hit test clear of its edges.
  const int midX = text.Left + (text.Right - text.Left) / 2;
  const int midY = text.Top + (text.Bottom - text.Top) / 2;
  EXPECT_EQ(view->GetNodeAt(midX, midY), a);
  EXPECT_EQ(view->GetNodeAt(text.Right + 5, midY), nullptr);  // right of the label
  EXPECT_EQ(view->GetNodeAt(midX, b->DisplayRect(true).Bottom + 40), nullptr);  // below the rows
  EXPECT_EQ(view->GetNodeAt(b->DisplayRect(true).Left + 1, b->DisplayRect(true).Top + 1), b);
}

TEST_F(TreeEditTest, AHiddenNodeHasNoRectangle) {
  TTreeNode* hidden = Nodes().AddChild(a, "hidden");
  // Its parent is still collapsed, so the node has no row and the rectangle is empty.
  EXPECT_EQ(hidden->DisplayRect(true), TRect{});
  a->Expand(false);
  EXPECT_NE(hidden->DisplayRect(true), TRect{});
  // Expanding a puts the new row between a and b, so b now starts where it ends.
  EXPECT_EQ(b->DisplayRect(true).Top, hidden->DisplayRect(true).Bottom);
}

}  // namespace
