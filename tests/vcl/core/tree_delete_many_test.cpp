// Deleting many children of one node at once: the same outcome as deleting
// them one by one (events, counts, watches, selection), one removal told.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tree_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// root ( c0 c1 c2 ( c2a ( c2a1 ) c2b ) c3 c4 c5 ( c5a ) c6 c7 c8 c9 )
class DeleteManyTest : public TreeTest {
 protected:
  // Builds 15 nodes in all. OnDeletion is hooked up last and logs every node told, checking that
  // it is still linked below root at that moment.
  DeleteManyTest() {
    root = Nodes().Add(nullptr, "root");
    for (int i = 0; i < 10; ++i) Nodes().AddChild(root, "c" + std::to_string(i));
    TTreeNode* c2a = Nodes().AddChild(Node("c2"), "c2a");
    Nodes().AddChild(c2a, "c2a1");
    Nodes().AddChild(Node("c2"), "c2b");
    Nodes().AddChild(Node("c5"), "c5a");
    root->Expand(false);
    view->OnDeletion = [this](TObject*, TTreeNode* n) {
      EXPECT_TRUE(n == root || n->HasAsParent(root)) << n->Text() << " told out of the tree";
      told.push_back(n->Text());
      ++timesTold[n];
      // Empties the hook before calling it, so deletions made inside the hook cannot start it
      // again, and the function being run stays alive as a temporary.
      if (during && n->Text() == duringOn) std::exchange(during, nullptr)();
    };
  }

  // Walks the whole tree depth first and returns the first match, or null when no node has that
  // text.
  TTreeNode* Node(const std::string& text) {
    for (TTreeNode* n = Nodes().GetFirstNode(); n; n = n->GetNext()) {
      if (n->Text() == text) return n;
    }
    return nullptr;
  }
  // Keeps order and repeats, so cases can pass awkward lists. This overload would hide the fixture
  // base's Nodes(), hence the using-declaration after it.
  std::vector<TTreeNode*> Nodes(const Strings& texts) {
    std::vector<TTreeNode*> nodes;
    for (const std::string& t : texts) nodes.push_back(Node(t));
    return nodes;
  }
  using TreeTest::Nodes;

  TTreeNode* root;
  Strings told;
  // Keyed by node and not by text, to catch a node that is told twice.
  std::map<TTreeNode*, int> timesTold;
  // Runs once, when the node of that text is told of its deletion.
  std::string duringOn;
  std::function<void()> during;
};

struct ManyCase {
  const char* name;
  Strings deleted;  // may repeat, and name nodes that are not root's children
  Strings left;
  Strings told;  // OnDeletion, in order
};
void PrintTo(const ManyCase& c, std::ostream* os) { *os << c.name; }

class DeletesMany : public DeleteManyTest, public ::testing::WithParamInterface<ManyCase> {};

// Compares one call with the outcome expected of single deletions. For ManyRuns five children go,
// and c2 takes three nodes with it: eight told and destroyed, and a count that falls from 15 to 7.
TEST_P(DeletesMany, AsOneByOneWouldInOnePass) {
  const ManyCase& c = GetParam();
  std::vector<std::unique_ptr<TNodeWatch>> watches;
  std::vector<std::string> watched;
  for (TTreeNode* n = Nodes().GetFirstNode(); n; n = n->GetNext()) {
    // The text is saved beside each watch, because it can't be read from a node that has been
    // freed.
    watches.push_back(std::make_unique<TNodeWatch>(Nodes(), n));
    watched.push_back(n->Text());
  }
  const int before = Nodes().Count();

  root->DeleteChildren(Nodes(c.deleted));

  EXPECT_EQ(Children(root), c.left);
  EXPECT_EQ(told, c.told);
  EXPECT_EQ(view->destroyed, static_cast<int>(c.told.size()));
  EXPECT_EQ(Nodes().Count(), before - static_cast<int>(c.told.size()));
  // One removal is announced even when the children going lie in several runs.
  EXPECT_EQ(checker->Removals(), 1);
  for (std::size_t i = 0; i < watches.size(); ++i) {
    const bool gone = std::count(c.told.begin(), c.told.end(), watched[i]) > 0;
    EXPECT_EQ(watches[i]->Get() == nullptr, gone) << watched[i];
  }
  // Those left must be numbered without gaps, starting at 0.
  for (int i = 0; i < root->Count(); ++i) EXPECT_EQ(root->Item(i)->Index(), i);
  // Children added after find their places among those left.
  Nodes().AddChildFirst(root, "first");
  Nodes().AddChild(root, "last");
  EXPECT_EQ(root->GetFirstChild()->Index(), 0);
  EXPECT_EQ(root->GetLastChild()->Index(), root->Count() - 1);
  checker->Check();
}

// Children are told from last to first, and a subtree is told backwards before its top, so c2
// gives c2b, c2a1, c2a, c2. In the last case the repeat of c8 counts once and c5a and root are
// passed over, as neither is a child of root; c2a goes because its parent c2 does.
INSTANTIATE_TEST_SUITE_P(
    Tree, DeletesMany,
    ::testing::Values(
        ManyCase{"ManyRuns",
                 {"c1", "c2", "c4", "c7", "c8"},
                 {"c0", "c3", "c5", "c6", "c9"},
                 {"c8", "c7", "c4", "c2b", "c2a1", "c2a", "c2", "c1"}},
        ManyCase{"FirstAndLast", {"c0", "c9"}, {"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8"},
                 {"c9", "c0"}},
        ManyCase{"EveryChild",
                 {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9"},
                 {},
                 {"c9", "c8", "c7", "c6", "c5a", "c5", "c4", "c3", "c2b", "c2a1", "c2a", "c2", "c1",
                  "c0"}},
        ManyCase{"OneRun", {"c4", "c5", "c6"}, {"c0", "c1", "c2", "c3", "c7", "c8", "c9"},
                 {"c6", "c5a", "c5", "c4"}},
        ManyCase{"InAnyOrderWithRepeatsAndNodesOfOtherParents",
                 {"c8", "c2", "c8", "c5a", "root", "c2a"},
                 {"c0", "c1", "c3", "c4", "c5", "c6", "c7", "c9"},
                 {"c8", "c2b", "c2a1", "c2a", "c2"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(DeleteManyTest, NothingToDeleteTellsNothing) {
  // A grandchild and the node itself: neither is a child of root, so the list comes down to
  // nothing and not even an empty removal is announced.
  root->DeleteChildren(Nodes({"c5a", "root"}));
  root->DeleteChildren({});
  EXPECT_EQ(root->Count(), 10);
  EXPECT_EQ(checker->Removals(), 0);
  EXPECT_TRUE(told.empty());
}

// Many rounds of deletions anywhere, with inserts between, against a plain
// list; the checker walks every index after each change.
TEST_F(DeleteManyTest, ChildrenStayInOrderThroughRoundsOfDeletionsAndInserts) {
  root->DeleteChildren(Nodes({"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9"}));
  Strings expected;
  for (int i = 0; i < 300; ++i) {
    expected.push_back("n" + std::to_string(i));
    Nodes().AddChild(root, expected.back());
  }
  // A fixed seed gives the generator the same sequence on each run.
  std::mt19937 random(11);
  int made = 300;
  for (int round = 0; round < 30; ++round) {
    // From 1 to 4. At 4 the test below holds for every child, so rounds that empty the parent
    // occur too.
    const unsigned share = 1 + random() % 4;  // about a quarter to all of them
    std::vector<TTreeNode*> going;
    Strings left;
    for (int i = 0; i < root->Count(); ++i) {
      if (random() % 4 < share) {
        going.push_back(root->Item(i));
      } else {
        // The plain list runs parallel to the children, so index i names the same entry in both.
        left.push_back(expected[static_cast<std::size_t>(i)]);
      }
    }
    // The order in which the nodes are passed must not affect the result.
    std::shuffle(going.begin(), going.end(), random);
    root->DeleteChildren(going);
    expected = left;
    ASSERT_EQ(Children(root), expected) << "round " << round;
    for (int k = 0; k < 40; ++k) {
      // Ranges from 0 to Count() inclusive, and the added one also keeps the divisor above zero
      // when no children are left.
      const int at = static_cast<int>(random() % static_cast<unsigned>(root->Count() + 1));
      const std::string text = "n" + std::to_string(made++);
      if (at == root->Count()) {
        // Insert needs a node to go in front of, and at the end there is none.
        Nodes().AddChild(root, text);
      } else {
        Nodes().Insert(root->Item(at), text);
      }
      expected.insert(expected.begin() + at, text);
    }
    ASSERT_EQ(Children(root), expected) << "round " << round;
  }
}

// The act is a plain function pointer, so a case's lambda cannot capture; it reaches the tree
// through the root it is given.
struct HandlerCase {
  const char* name;
  // Done when c7 is told; c1, c4 and c7 go.
  void (*act)(TTreeNode* root);
  Strings left;  // {"-"}: root went too
};
void PrintTo(const HandlerCase& c, std::ostream* os) { *os << c.name; }

class AHandlerDuringTheDeletion : public DeleteManyTest,
                                  public ::testing::WithParamInterface<HandlerCase> {};

// c7 is told first, since children go from last to first. The handler therefore changes the tree
// while c1 and c4 are still waiting, and the rest of the deletion has to cope with what it did.
TEST_P(AHandlerDuringTheDeletion, LeavesEveryNodeToldOnceAndFreed) {
  const HandlerCase& c = GetParam();
  const int all = Nodes().Count();
  duringOn = "c7";
  during = [this, &c] { c.act(root); };
  // Root may be freed by the handler, so the watch must be asked before the pointer is used again.
  TNodeWatch rootWatch(Nodes(), root);

  root->DeleteChildren(Nodes({"c1", "c4", "c7"}));

  for (const auto& [node, times] : timesTold) EXPECT_EQ(times, 1);
  EXPECT_EQ(view->destroyed, static_cast<int>(told.size()));
  if (c.left == Strings{"-"}) {
    EXPECT_FALSE(rootWatch);
    EXPECT_EQ(view->destroyed, all);
    EXPECT_EQ(Nodes().Count(), 0);
  } else {
    ASSERT_TRUE(rootWatch);
    EXPECT_EQ(Children(root), c.left);
    for (int i = 0; i < root->Count(); ++i) EXPECT_EQ(root->Item(i)->Index(), i);
  }
  checker->Check();
}

// Item(5) is c5, which was to stay and takes c5a along; Item(1) is c1, still waiting and not to be
// told a second time. The insert moves c1 and c4 from rows 1 and 4 to 2 and 5, and the sort moves
// them as well, so rows noted at the start no longer find them.
INSTANTIATE_TEST_SUITE_P(
    Tree, AHandlerDuringTheDeletion,
    ::testing::Values(
        HandlerCase{"DeletesAChildThatStays", [](TTreeNode* r) { r->Item(5)->Delete(); },
                    {"c0", "c2", "c3", "c6", "c8", "c9"}},
        HandlerCase{"DeletesAnotherChildThatGoes",
                    [](TTreeNode* r) { r->Item(1)->Delete(); },
                    {"c0", "c2", "c3", "c5", "c6", "c8", "c9"}},
        HandlerCase{"DeletesTheParent", [](TTreeNode* r) { r->Delete(); }, {"-"}},
        HandlerCase{"ClearsTheTree", [](TTreeNode* r) { r->Owner()->Clear(); },
                    {"-"}},
        HandlerCase{"InsertsAChildFirst",
                    [](TTreeNode* r) { r->Owner()->AddChildFirst(r, "new"); },
                    {"new", "c0", "c2", "c3", "c5", "c6", "c8", "c9"}},
        HandlerCase{"SortsTheChildrenBackwards",
                    [](TTreeNode* r) {
                      // Comparing b with a, not a with b, gives the descending order.
                      r->CustomSort([](TTreeNode* a, TTreeNode* b,
                                       std::intptr_t) { return b->Text().compare(a->Text()); },
                                    0);
                    },
                    {"c9", "c8", "c6", "c5", "c3", "c2", "c0"}}),
    [](const auto& param) { return std::string(param.param.name); });

// The selection moved off c1 to c2; a handler deletes c2 while c3 is going:
// the selection must not land on c3.
TEST_F(DeleteManyTest, ASelectionMovedOnByAHandlerPassesOverTheChildrenGoing) {
  view->SetSelected(Node("c1"));
  // c3 is told before c1, so the handler runs while c1 has yet to go.
  duringOn = "c3";
  during = [this] { Node("c2")->Delete(); };
  root->DeleteChildren(Nodes({"c1", "c3"}));
  ASSERT_NE(view->Selected(), nullptr);
  EXPECT_EQ(view->Selected()->Text(), "c4");
  checker->Check();
}

struct LeavingCase {
  const char* name;
  const char* selected;
  Strings deleted;
  const char* after;  // the selection after; "" for none
  bool changed;       // OnChange came
};
void PrintTo(const LeavingCase& c, std::ostream* os) { *os << c.name; }

class TheSelectionLeaves : public DeleteManyTest,
                           public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(TheSelectionLeaves, TheDeletedNodes) {
  const LeavingCase& c = GetParam();
  view->SetSelected(Node(c.selected));
  Strings changes;
  // Set after the first selection, so that one is not logged.
  view->OnChange = [&](TObject*, TTreeNode* n) { changes.push_back(n ? n->Text() : ""); };
  // The editor is open on another node that goes.
  ASSERT_TRUE(Node("c4")->EditText());

  root->DeleteChildren(Nodes(c.deleted));

  TTreeNode* selected = view->Selected();
  EXPECT_EQ(selected ? selected->Text() : "", c.after);
  // One change at most, straight to the final node: a stop at a node that is about to go would
  // appear as an extra entry.
  EXPECT_EQ(changes, c.changed ? Strings{c.after} : Strings{});
  EXPECT_EQ(view->EditingNode(), nullptr);
}

// The search starts at the deleted child of root that holds the selection and goes forward, then
// back, then up. From c1 it passes c2 and stops at c3; from c8 it finds c9 going, turns back past
// c7 and stops at c6. c4 is in every list, so the open editor has to close each time.
INSTANTIATE_TEST_SUITE_P(
    Tree, TheSelectionLeaves,
    ::testing::Values(
        LeavingCase{"ToTheNextChildThatStays", "c1", {"c1", "c2", "c4", "c7"}, "c3", true},
        LeavingCase{"FromInsideADeletedSubtree", "c2a1", {"c1", "c2", "c3", "c4"}, "c5", true},
        LeavingCase{"ToThePreviousOneWhenNoneAfterStays",
                    "c8",
                    {"c0", "c4", "c7", "c8", "c9"},
                    "c6",
                    true},
        LeavingCase{"ToTheParentWhenAllGo",
                    "c5a",
                    {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9"},
                    "root",
                    true},
        LeavingCase{"NotFromANodeThatStays", "c3", {"c1", "c4", "c7"}, "c3", false}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
