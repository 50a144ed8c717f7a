/*
 * Checks the node model by calling the node list, the nodes and the view directly, with no
 * simulated input. The tests build a small tree, change it, and compare the children's texts, the
 * logged events and the checker's tallies with what the change should give. Sorting is measured
 * against std::stable_sort on a plain list of the same texts, and a long random mix of edits
 * against a list edited in step. The expansion tests steer TTestTree through allowExpand and fill,
 * which act while the view is asking whether a node may expand, before it opens.
 */
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tree_fixture.h"

namespace {

using Strings = std::vector<std::string>;

TEST_F(TreeTest, AddingPlacesNodesWhereAsked) {
  TTreeNode* root = Nodes().Add(nullptr, "root");
  TTreeNode* b = Nodes().AddChild(root, "b");
  Nodes().AddChildFirst(root, "a");
  Nodes().AddChild(root, "d");
  // Insert places the new node before the one given. The last child is "d" at this point, so "c"
  // lands between "b" and "d".
  Nodes().Insert(root->GetLastChild(), "c");
  Nodes().Add(b, "e");       // last sibling of b
  Nodes().AddFirst(b, "_");  // first sibling of b
  TTreeNode* deep = Nodes().AddChild(b, "b1");

  EXPECT_EQ(Children(root), (Strings{"_", "a", "b", "c", "d", "e"}));
  // Root, its six children and "b1". Count on the list takes in the whole tree, Count on a node
  // only its direct children.
  EXPECT_EQ(Nodes().Count(), 8);
  EXPECT_EQ(root->Count(), 6);
  EXPECT_EQ(deep->Level(), 2);
  EXPECT_EQ(deep->Parent(), b);
  EXPECT_EQ(root->Parent(), nullptr);
  EXPECT_EQ(b->Index(), 2);
  EXPECT_EQ(root->GetNextChild(b)->Text(), "c");
  EXPECT_EQ(root->GetNextChild(root->GetLastChild()), nullptr);
  EXPECT_EQ(b->getPrevSibling()->Text(), "a");
  EXPECT_EQ(root->GetFirstChild()->getPrevSibling(), nullptr);
  EXPECT_TRUE(root->HasChildren());  // a child gives its parent the button
  EXPECT_TRUE(deep->HasAsParent(root));
  // Position 0 is root, then "_", "a", "b" and, before b's next sibling, its child "b1".
  EXPECT_EQ(Nodes().Item(4)->Text(), "b1");  // pre-order
  EXPECT_EQ(checker->Inserts(), 8);
}

TEST_F(TreeTest, DeletingASubtreeRaisesOnDeletionChildrenFirstAndFreesEveryNode) {
  TTreeNode* root = Nodes().Add(nullptr, "root");
  TTreeNode* a = Nodes().AddChild(root, "a");
  // The inner AddChild returns a1, which becomes the parent of a11.
  Nodes().AddChild(Nodes().AddChild(a, "a1"), "a11");
  Nodes().AddChild(a, "a2");
  Nodes().AddChild(root, "b");
  Strings deleted;
  view->OnDeletion = [&](TObject*, TTreeNode* n) {
    // Only root may be without a parent here; another node without one would have been unlinked
    // before the handler was told.
    EXPECT_FALSE(n->Parent() == nullptr && n != root) << "still in the tree while told";
    deleted.push_back(n->Text());
  };

  a->Delete();

  // Siblings go last to first, and a node follows its whole subtree: a2, then a11 and a1, then a.
  EXPECT_EQ(deleted, (Strings{"a2", "a11", "a1", "a"}));
  EXPECT_EQ(view->destroyed, 4);
  EXPECT_EQ(Children(root), (Strings{"b"}));
  // "b" was at index 1 and must move up when "a" goes.
  EXPECT_EQ(root->GetFirstChild()->Index(), 0);
  EXPECT_EQ(Nodes().Count(), 2);
}

TEST_F(TreeTest, AnOpenNodeLeftWithNothingToShowCloses) {
  TTreeNode* root = Nodes().Add(nullptr, "root");
  Nodes().AddChild(root, "a");
  root->Expand(false);
  root->DeleteChildren();
  EXPECT_TRUE(root->Expanded());  // the button is still there
  // With no children left, the button was all that kept the node open; taking it away closes the
  // node.
  root->SetHasChildren(false);
  EXPECT_FALSE(root->Expanded());
  // Children added later do not show until the node is expanded again.
  Nodes().AddChild(root, "b");
  EXPECT_FALSE(root->Expanded());
  root->Expand(false);
  root->SetHasChildren(false);  // it has a child: it stays open
  // Removes the last thing to show: the button was already withdrawn while the child was there, so
  // now the node closes.
  root->GetFirstChild()->Delete();
  EXPECT_FALSE(root->Expanded());
}

TEST_F(TreeTest, DeleteChildrenKeepsTheExpandButton) {
  TTreeNode* root = Nodes().Add(nullptr, "root");
  for (const char* t : {"a", "b", "c"}) Nodes().AddChild(root, t);
  root->DeleteChildren();
  EXPECT_EQ(root->Count(), 0);
  EXPECT_TRUE(root->HasChildren());
  // A checker told once per child would count three.
  EXPECT_EQ(checker->Removals(), 1);  // one range, not one per child
  root->SetHasChildren(false);
  EXPECT_FALSE(root->HasChildren());
}

struct SelectionCase {
  const char* name;
  const char* selected;
  // "*" clears the whole tree instead of deleting one node.
  const char* deleted;
  const char* after;  // "" for no selection
};
void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

class SelectionMovesOff : public TreeTest, public ::testing::WithParamInterface<SelectionCase> {};

// root ( a ( a1 a2 ) b c ( c1 ) )
TTreeNode* Find(TTreeNodes& nodes, const std::string& text) {
  for (TTreeNode* n = nodes.GetFirstNode(); n; n = n->GetNext()) {
    if (n->Text() == text) return n;
  }
  // The test calls Delete on the result straight away, so a text to delete must exist in the tree.
  return nullptr;
}

TEST_P(SelectionMovesOff, ADeletedNode) {
  const SelectionCase& c = GetParam();
  TTreeNode* root = Nodes().Add(nullptr, "root");
  TTreeNode* a = Nodes().AddChild(root, "a");
  Nodes().AddChild(a, "a1");
  Nodes().AddChild(a, "a2");
  Nodes().AddChild(root, "b");
  Nodes().AddChild(Nodes().AddChild(root, "c"), "c1");
  view->SetSelected(Find(Nodes(), c.selected));
  Strings changes;
  // Hooked up after the first selection, so only changes caused by the deletion are logged. A
  // change to no node is logged as an empty text.
  view->OnChange = [&](TObject*, TTreeNode* n) { changes.push_back(n ? n->Text() : ""); };

  if (std::string(c.deleted) == "*") {
    Nodes().Clear();
  } else {
    Find(Nodes(), c.deleted)->Delete();
  }

  TTreeNode* selected = view->Selected();
  EXPECT_EQ(selected ? selected->Text() : "", c.after);
  // Exactly one event, naming the final node. For the cleared tree this is a list of one empty
  // text, which differs from no event at all.
  EXPECT_EQ(changes, Strings{c.after});
}

// The next sibling is preferred, then the previous one, then the parent. With a2 selected and "a"
// deleted, the search starts from "a", the top of what goes, and gives "b"; a1 goes too and cannot
// be chosen.
INSTANTIATE_TEST_SUITE_P(
    Tree, SelectionMovesOff,
    ::testing::Values(SelectionCase{"ToTheNextSibling", "a", "a", "b"},
                      SelectionCase{"ToThePreviousSibling", "c", "c", "b"},
                      SelectionCase{"ToTheParentOfAnOnlyChild", "c1", "c1", "c"},
                      SelectionCase{"FromInsideADeletedSubtree", "a2", "a", "b"},
                      SelectionCase{"ToNothingWhenAllGo", "a1", "*", ""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TreeTest, ASelectionOutsideTheDeletedNodesStays) {
  TTreeNode* root = Nodes().Add(nullptr, "root");
  TTreeNode* a = Nodes().AddChild(root, "a");
  TTreeNode* b = Nodes().AddChild(root, "b");
  view->SetSelected(b);
  int changes = 0;
  view->OnChange = [&](TObject*, TTreeNode*) { ++changes; };
  a->Delete();
  EXPECT_EQ(view->Selected(), b);
  // "b" moves from index 1 to 0, but that alone is not a change of selection.
  EXPECT_EQ(changes, 0);
}

TEST_F(TreeTest, SelectingAsksOnChangingAndAHandlerMayRefuse) {
  TTreeNode* a = Nodes().Add(nullptr, "a");
  TTreeNode* b = Nodes().Add(nullptr, "b");
  view->SetSelected(a);
  Strings log;
  bool allow = false;
  view->OnChanging = [&](TObject*, TTreeNode* n, bool& ok) {
    log.push_back("changing " + n->Text());
    ok = allow;
  };
  view->OnChange = [&](TObject*, TTreeNode* n) { log.push_back("change " + n->Text()); };

  view->SetSelected(b);
  EXPECT_EQ(view->Selected(), a);
  allow = true;
  // Selecting through the node must ask OnChanging just as selecting through the view does.
  b->SetSelected(true);
  EXPECT_TRUE(b->Selected());
  view->SetSelected(b);  // no change, no events
  // The refused attempt logs only its question, the accepted one a question and a change, the
  // repeat nothing.
  EXPECT_EQ(log, (Strings{"changing b", "changing b", "change b"}));
}

TEST_F(TreeTest, AnOnChangingHandlerThatDeletesTheTargetLeavesNoSelectionOnIt) {
  TTreeNode* a = Nodes().Add(nullptr, "a");
  TTreeNode* b = Nodes().Add(nullptr, "b");
  view->SetSelected(a);
  view->OnChanging = [&](TObject*, TTreeNode* n, bool&) {
    // The node dies while SetSelected is still working on it, so the view has to notice that
    // before it stores the selection.
    if (n == b) b->Delete();
  };
  view->SetSelected(b);
  EXPECT_EQ(view->Selected(), a);
}

TEST_F(TreeTest, CustomSortIsStableAndPassesItsParameter) {
  TTreeNode* root = Nodes().Add(nullptr, "root");
  for (const char* t : {"b2", "a1", "b1", "a2", "c1"}) Nodes().AddChild(root, t);
  std::intptr_t seen = 0;
  // By the first letter only: equal letters keep their order.
  root->CustomSort(
      [&](TTreeNode* x, TTreeNode* y, std::intptr_t data) {
        seen = data;
        return x->Text()[0] - y->Text()[0];
      },
      42);
  // "b2" stays ahead of "b1" because it was added first; sorting by the whole text would swap
  // them.
  EXPECT_EQ(Children(root), (Strings{"a1", "a2", "b2", "b1", "c1"}));
  EXPECT_EQ(seen, 42);
  // The whole sort is reported as one reorder, however many children moved.
  EXPECT_EQ(checker->Reorders(), 1);

  // Sorting what is in order already tells nobody.
  root->CustomSort([](TTreeNode*, TTreeNode*, std::intptr_t) { return 0; }, 0);
  // With every answer 0 a stable sort moves nothing, so the count stays at 1.
  EXPECT_EQ(checker->Reorders(), 1);
}

TEST_F(TreeTest, CustomSortPlacesChildrenAddedAfterAnOrderedRunStably) {
  TTreeNode* root = Nodes().Add(nullptr, "root");
  // a1, b1, c1 stand in order and the other four follow out of place. "b2" and "b3" must go after
  // "b1", and "b2" before "b3", as they were added.
  for (const char* t : {"a1", "b1", "c1", "b2", "a2", "c2", "b3"}) Nodes().AddChild(root, t);
  root->CustomSort(
      [](TTreeNode* x, TTreeNode* y, std::intptr_t) { return x->Text()[0] - y->Text()[0]; }, 0);
  EXPECT_EQ(Children(root), (Strings{"a1", "a2", "b1", "b2", "b3", "c1", "c2"}));
}

// Shapes a sort meets: a listing in order with its first item out of place,
// a refresh's new children after the old ones, both ends reversed, random.
// Many keys tie, so a merge that takes equal items in the wrong order shows.
TEST_F(TreeTest, CustomSortMatchesAStableSortWhateverTheShape) {
  // Four values share a key: 148 to 151 all give 37. Only their starting order decides how they
  // end up.
  const auto key = [](const std::string& text) { return std::stoi(text) / 4; };
  // A fixed seed, so a failing shape can be run again.
  std::mt19937 random(11);
  const auto shaped = [&](int shape) {
    std::vector<int> v(300);
    for (int i = 0; i < 300; ++i) v[static_cast<std::size_t>(i)] = i;
    switch (shape) {
      case 0:
        // 150 goes to the front and 0 to position 150, with the rest in order.
        std::swap(v.front(), v[150]);
        break;
      case 1: {
        std::vector<int> added;
        // Picks 299, 274 and so on down to 24, twelve values. The erase below removes the same
        // twelve, as each leaves 24 when divided by 25, so no value is lost or doubled when they
        // are appended shuffled.
        for (int i = 299; i >= 0; i -= 25) added.push_back(i);
        std::erase_if(v, [](int i) { return i % 25 == 24; });
        std::shuffle(added.begin(), added.end(), random);
        v.insert(v.end(), added.begin(), added.end());
        break;
      }
      case 2:
        std::shuffle(v.begin(), v.begin() + 5, random);
        // Moves the shuffled 0 to 4 behind 5 to 299. The 4 shares key 1 with 5, 6 and 7, which now
        // stand before it, so it must end after them and not at its numeric place.
        std::rotate(v.begin(), v.begin() + 5, v.end());
        break;
      case 3:
        // Ties now run downwards, so the sorted list begins 3, 2, 1, 0.
        std::reverse(v.begin(), v.end());
        break;
      default:
        std::shuffle(v.begin(), v.end(), random);
        break;
    }
    return v;
  };
  for (int shape = 0; shape < 5; ++shape) {
    // Deletes the previous shape's nodes, so root has to be made again for this one.
    Nodes().Clear();
    TTreeNode* root = Nodes().Add(nullptr, "root");
    Strings expected;
    for (int value : shaped(shape)) {
      Nodes().AddChild(root, std::to_string(value));
      expected.push_back(std::to_string(value));
    }
    root->CustomSort(
        [&](TTreeNode* a, TTreeNode* b, std::intptr_t) { return key(a->Text()) - key(b->Text()); },
        0);
    // Starts from the same order and uses the same key, so the two results must agree among ties
    // as well.
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
    EXPECT_EQ(Children(root), expected) << "shape " << shape;
  }
}

TEST_F(TreeTest, CustomSortSurvivesAComparisonThatContradictsItself) {
  TTreeNode* root = Nodes().Add(nullptr, "root");
  for (int i = 0; i < 37; ++i) Nodes().AddChild(root, std::to_string(i));
  // Like a folder whose comparison fails: "before" both ways.
  root->CustomSort([](TTreeNode*, TTreeNode*, std::intptr_t) { return -1; }, 0);
  // No order is right for such a comparison, and std::stable_sort does not allow one, so there is
  // nothing to compare the order with. What must hold is that no child is lost or doubled: 37
  // children and 37 different numbers seen.
  EXPECT_EQ(root->Count(), 37);
  std::vector<bool> present(37);
  for (TTreeNode* n = root->GetFirstChild(); n; n = n->getNextSibling()) {
    present[static_cast<std::size_t>(std::stoi(n->Text()))] = true;
  }
  EXPECT_EQ(std::count(present.begin(), present.end(), true), 37);
}

TEST_F(TreeTest, CustomSortRecursesAndFallsBackToOnCompareOrTheTexts) {
  TTreeNode* root = Nodes().Add(nullptr, "root");
  TTreeNode* b = Nodes().AddChild(root, "B");
  Nodes().AddChild(root, "a");
  Nodes().AddChild(b, "y");
  Nodes().AddChild(b, "X");
  // In bytes "B" comes before "a" and would stay first; ignoring case puts "a" first. The flag
  // carries the sort down to b's children.
  root->AlphaSort(true);  // texts, case ignored
  EXPECT_EQ(Children(root), (Strings{"a", "B"}));
  EXPECT_EQ(Children(b), (Strings{"X", "y"}));

  view->OnCompare = [](TObject*, TTreeNode* x, TTreeNode* y, std::intptr_t, int& result) {
    result = y->Text().compare(x->Text());  // reversed
  };
  // With no comparison function the view's OnCompare decides. Its reversed byte order leaves
  // root's children as they are but swaps "X" and "y" below.
  root->CustomSort(nullptr, 0, true);
  EXPECT_EQ(Children(root), (Strings{"a", "B"}));  // "a" > "B" in bytes
  EXPECT_EQ(Children(b), (Strings{"y", "X"}));
}

// Inserts, deletes and sorts in a random mix, against a plain list of the
// texts; the checker walks every index after each step.
TEST_F(TreeTest, IndexesStayRightThroughAnyMixOfChanges) {
  TTreeNode* root = Nodes().Add(nullptr, "root");
  std::vector<std::string> expected;
  std::mt19937 random(7);
  int made = 0;
  for (int step = 0; step < 600; ++step) {
    const int count = root->Count();
    // The empty case is split off because a remainder by zero is undefined.
    const int at = count == 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(count));
    // Counts up even in steps that change nothing, so no two texts are alike.
    const std::string text = std::to_string(made++);
    // Two of the five draws add a node and two delete one, so the list does not simply grow.
    switch (random() % 5) {
      case 0:
        Nodes().AddChild(root, text);
        expected.push_back(text);
        break;
      case 1:
        if (count == 0) break;
        Nodes().Insert(root->Item(at), text);
        expected.insert(expected.begin() + at, text);
        break;
      case 2:
      case 3:
        if (count == 0) break;
        root->Item(at)->Delete();
        expected.erase(expected.begin() + at);
        break;
      case 4:
        // Sorting is limited to steps divisible by 50, at most 12 of the 600, so that edits pile
        // up between sorts.
        if (step % 50 != 0) break;
        root->CustomSort([](TTreeNode* a, TTreeNode* b,
                            std::intptr_t) { return std::stoi(a->Text()) - std::stoi(b->Text()); },
                         0);
        // The texts are unique numbers, so there are no ties and numeric order alone fixes the
        // result.
        std::stable_sort(
            expected.begin(), expected.end(),
            [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
        break;
    }
    ASSERT_EQ(Children(root), expected) << "after step " << step;
    if (root->Count() > 0) {
      // The step may have shortened the list since at was drawn. With five children and at 4, a
      // delete leaves four, and 4 % 4 probes index 0.
      TTreeNode* probe = root->Item(at % root->Count());
      // Item and Index must undo one another, which fails if an edit left an index stale.
      ASSERT_EQ(root->Item(probe->Index()), probe);
    }
  }
}

TEST_F(TreeTest, UpdateBracketsNest) {
  checker->RequireBrackets(true);
  Nodes().BeginUpdate();
  Nodes().BeginUpdate();
  Nodes().Add(nullptr, "a");
  Nodes().EndUpdate();
  // Two begins and one end leave one bracket open, so the next Add still counts as inside.
  EXPECT_EQ(Nodes().UpdateCount(), 1);
  Nodes().Add(nullptr, "b");  // still inside the outer bracket
  Nodes().EndUpdate();
  EXPECT_EQ(Nodes().UpdateCount(), 0);
  Nodes().EndUpdate();  // one too many does nothing
  // If the count fell to -1, the next BeginUpdate would bring it only to 0 and open no bracket.
  EXPECT_EQ(Nodes().UpdateCount(), 0);
  EXPECT_EQ(checker->OutsideBrackets(), 0);
}

TEST_F(TreeTest, TheCheckerSeesStructuralChangesOutsideBrackets) {
  Nodes().Add(nullptr, "a");
  EXPECT_EQ(checker->OutsideBrackets(), 1);
  Nodes().Clear();  // Clear brackets itself
  EXPECT_EQ(checker->OutsideBrackets(), 1);
}

// ---- Expansion -----------------------------------------------------------

TEST_F(TreeTest, ExpandAsksCanExpandAndARefusalLeavesTheNodeCollapsed) {
  TTreeNode* root = Nodes().Add(nullptr, "root");
  Nodes().AddChild(root, "child");
  view->allowExpand = false;
  root->Expand(false);
  EXPECT_FALSE(root->Expanded());
  // A refusal stops before the Expand method is reached, so only asked grows.
  EXPECT_TRUE(view->expanded.empty());

  view->allowExpand = true;
  root->Expand(false);
  EXPECT_TRUE(root->Expanded());
  root->Expand(false);  // asked again even when expanded
  EXPECT_EQ(view->asked, (Strings{"root", "root", "root"}));
  // Of the three calls the first was refused. The third runs Expand again on an open node, but its
  // state does not change, so the checker counts one change.
  EXPECT_EQ(view->expanded, (Strings{"root", "root"}));
  EXPECT_EQ(checker->ExpansionChanges(), 1);
}

TEST_F(TreeTest, OnExpandingCanRefuse) {
  TTreeNode* root = Nodes().Add(nullptr, "root");
  Nodes().AddChild(root, "child");
  // allowExpand stays true, so the refusal can only come from this handler.
  view->OnExpanding = [](TObject*, TTreeNode*, bool& allow) { allow = false; };
  root->Expand(false);
  EXPECT_FALSE(root->Expanded());
}

TEST_F(TreeTest, ANodeWithOnlyTheButtonIsAskedAndMayFillItself) {
  TTreeNode* lazy = Nodes().Add(nullptr, "lazy");
  TTreeNode* bare = Nodes().Add(nullptr, "bare");
  lazy->SetHasChildren(true);
  view->fill = [&](TTreeNode* n) {
    // Runs while the view is still asking, so the child exists by the time the node opens.
    if (n == lazy && n->Count() == 0) Nodes().AddChild(n, "made");
  };
  lazy->Expand(false);
  bare->Expand(false);  // neither children nor button: not asked
  EXPECT_EQ(view->asked, (Strings{"lazy"}));
  EXPECT_TRUE(lazy->Expanded());
  EXPECT_EQ(Children(lazy), (Strings{"made"}));
  EXPECT_FALSE(bare->Expanded());
}

TEST_F(TreeTest, AnExpansionThatFindsNothingLeavesTheNodeCollapsed) {
  TTreeNode* empty = Nodes().Add(nullptr, "empty");
  empty->SetHasChildren(true);
  // The answer is still yes, but the node has lost its button and has no child. Expand must look
  // again after asking, or it would open an empty node.
  view->fill = [](TTreeNode* n) { n->SetHasChildren(false); };
  empty->Expand(false);
  EXPECT_FALSE(empty->Expanded());
  EXPECT_TRUE(view->expanded.empty());
}

TEST_F(TreeTest, RecursiveExpandReachesChildrenTheExpansionMade) {
  TTreeNode* root = Nodes().Add(nullptr, "r");
  root->SetHasChildren(true);
  view->fill = [&](TTreeNode* n) {
    // The level limit ends the recursion: without it every expansion would make another child with
    // a button, and the expanding would never finish.
    if (n->Level() < 2 && n->Count() == 0) {
      Nodes().AddChild(n, n->Text() + "a")->SetHasChildren(true);
      Nodes().AddChild(n, n->Text() + "b");
    }
  };
  root->Expand(true);
  // raa has the button without children; rab and rb have neither.
  EXPECT_EQ(view->asked, (Strings{"r", "ra", "raa"}));
  EXPECT_TRUE(Find(Nodes(), "ra")->Expanded());
  EXPECT_FALSE(Find(Nodes(), "rb")->Expanded());  // no children, no button
}

TEST_F(TreeTest, AnExpansionThatDeletesItsNodeEndsQuietly) {
  TTreeNode* root = Nodes().Add(nullptr, "r");
  Nodes().AddChild(root, "c");
  // CanExpand logs the text before calling fill and does not touch the node afterwards. Expand
  // then gets a yes for a node that is gone, and must neither open it nor go on to its children.
  view->fill = [&](TTreeNode* n) { n->Delete(); };
  root->Expand(true);
  EXPECT_EQ(Nodes().Count(), 0);
}

TEST_F(TreeTest, CollapsingMovesAHiddenSelectionUpToTheNode) {
  TTreeNode* root = Nodes().Add(nullptr, "root");
  TTreeNode* child = Nodes().AddChild(root, "child");
  TTreeNode* grandchild = Nodes().AddChild(child, "grandchild");
  // Opens child as well as root, so the selected grandchild is visible before the collapse.
  root->Expand(true);
  view->SetSelected(grandchild);
  Strings collapsed;
  view->OnCollapsed = [&](TObject*, TTreeNode* n) { collapsed.push_back(n->Text()); };
  root->Collapse(false);
  EXPECT_FALSE(root->Expanded());
  EXPECT_TRUE(child->Expanded());  // kept for the next expansion
  // The selection goes to the node that was collapsed, not to the grandchild's own parent, which
  // is hidden as well.
  EXPECT_EQ(view->Selected(), root);
  EXPECT_EQ(collapsed, (Strings{"root"}));
}

TEST_F(TreeTest, OnCollapsingCanRefuse) {
  TTreeNode* root = Nodes().Add(nullptr, "root");
  Nodes().AddChild(root, "child");
  // Opened before the handler is set; SetExpanded(false) must then ask it just as Collapse would.
  root->Expand(false);
  view->OnCollapsing = [](TObject*, TTreeNode*, bool& allow) { allow = false; };
  root->SetExpanded(false);
  EXPECT_TRUE(root->Expanded());
}

TEST_F(TreeTest, NodeChangesAreToldOnlyWhenSomethingChanged) {
  TTreeNode* a = Nodes().Add(nullptr, "a");
  // Taken after the add, so only the setters below are measured.
  const int before = checker->Changes();
  a->SetText("a");
  // -1 is what a new node already has for the image and the overlay, so setting it again tells
  // nobody.
  a->SetImageIndex(-1);
  a->SetOverlayIndex(-1);
  EXPECT_EQ(checker->Changes(), before);
  a->SetText("b");
  a->SetImageIndex(3);
  a->SetSelectedIndex(4);
  // 0 is a real overlay index, distinct from the -1 of a node without one, so it counts as a
  // change.
  a->SetOverlayIndex(0);
  EXPECT_EQ(checker->Changes(), before + 4);
  EXPECT_EQ(a->OverlayIndex(), 0);
}

TEST_F(TreeTest, DestroyingTheViewFreesEveryNodeWithoutEvents) {
  // A tree of its own, because the fixture's view is freed only after the test body, too late to
  // check anything.
  auto* tree = new TTestTree(nullptr);
  int deletions = 0;
  tree->OnDeletion = [&](TObject*, TTreeNode*) { ++deletions; };
  // Shares the counter with OnDeletion, so either event during destruction fails the test.
  tree->OnChange = [&](TObject*, TTreeNode*) { ++deletions; };
  TTreeNode* root = tree->Items()->Add(nullptr, "root");
  tree->Items()->AddChild(root, "child");
  tree->SetSelected(root);
  // Creates the window first, so the destruction also has to take down a live handle.
  tree->HandleNeeded();
  // Selecting root above may already have raised OnChange; from here only the destruction counts.
  deletions = 0;
  TComponent::Free(tree);
  EXPECT_EQ(deletions, 0);
}

}  // namespace
