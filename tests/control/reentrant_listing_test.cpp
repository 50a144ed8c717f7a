// Host code that changes the tree while a refresh is under way: it runs
// inside the shell's calls, in OnFileAdd and where a listing dispatches
// messages. The refresh must stop cleanly and never touch a node that is
// gone (the sanitizer build catches any that does).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "listing_fixture.h"
#include "vcl/forms.h"

namespace {

enum class Where { InEnumObjects, InNext, InFileAdd, InProcessMessages };
enum class What { Rebuild, Clear, DeleteListedFolder, DeleteOwnNode, RefreshAgain };

std::string Describe(Where where, What what) {
  static const char* const wheres[] = {"InEnumObjects", "InNext", "InFileAdd", "InProcessMessages"};
  static const char* const whats[] = {"Rebuild", "Clear", "DeleteListedFolder", "DeleteOwnNode",
                                      "RefreshAgain"};
  return std::string(whats[static_cast<int>(what)]) + " " + wheres[static_cast<int>(where)];
}

class ReentrantListingTest : public ListingTest {
 protected:
  void TearDown() override {
    Application->ProcessMessagesHook = nullptr;
    ListingTest::TearDown();
  }

  // Desktop: A (a1.txt .. a4.txt, expanded), B (b1, expanded), C.
  TNestora* Populated() {
    MemoryNamespace& ns = UseMemoryNamespace();
    MemoryNode a = ns.Root().AddFolder("A").SetPath("C:\\A");
    for (int i = 1; i <= 4; ++i) a.AddFile("a" + std::to_string(i) + ".txt");
    ns.Root().AddFolder("B").SetPath("C:\\B").AddFolder("b1").AddFolder("deep");
    ns.Root().AddFolder("C").SetPath("C:\\C");
    TNestora* tree = DesktopControl({TF_FOLDERS, TF_NONFOLDERS});
    Child(Root(tree), "A")->Expand(false);
    Child(Root(tree), "B")->Expand(false);
    Child(Child(Root(tree), "B"), "b1")->Expand(false);
    return tree;
  }

  static void Act(TNestora* tree, What what) {
    switch (what) {
      case What::Rebuild:
        tree->CreateRoot();
        break;
      case What::Clear:
        tree->Items()->Clear();
        break;
      case What::DeleteListedFolder:
        if (TTreeNode* a = FindNode(tree, "A")) a->Delete();
        break;
      case What::DeleteOwnNode:
        if (TTreeNode* file = FindNode(tree, "a2.txt")) file->Delete();
        break;
      case What::RefreshAgain:
        tree->UpdateTree();
        break;
    }
  }

  static TTreeNode* FindNode(TNestora* tree, const std::string& text) {
    for (TTreeNode* n = tree->Items()->GetFirstNode(); n; n = n->GetNext()) {
      if (n->Text() == text) return n;
    }
    return nullptr;
  }

  // Arms the action once, at the place given; the trigger is the listing of
  // folder A (its second file for the per-item places).
  void Arm(TNestora* tree, Where where, What what) {
    MemoryNamespace& ns = UseMemoryNamespace();
    const auto once = [this, tree, what] {
      if (fired_) return;
      fired_ = true;
      Act(tree, what);
    };
    switch (where) {
      case Where::InEnumObjects:
        ns.OnEnumObjects([once](MemoryNode folder) {
          if (folder.Name() == "A") once();
        });
        break;
      case Where::InNext:
        ns.OnNext([once](MemoryNode, MemoryNode item) {
          if (item.Name() == "a2.txt") once();
        });
        break;
      case Where::InFileAdd:
        tree->OnFileAdd = TOnFileAddEvent([once](const std::string& name, LONG, bool&) {
          if (name == "C:\\A\\a2.txt") once();
        });
        break;
      case Where::InProcessMessages:
        // The first dispatch after the refresh began: the root's listing.
        Application->ProcessMessagesHook = once;
        break;
    }
  }

  bool fired_ = false;
};

class HostChangesTheTree : public ReentrantListingTest,
                           public ::testing::WithParamInterface<std::tuple<Where, What>> {};

TEST_P(HostChangesTheTree, TheRefreshStopsCleanly) {
  const auto [where, what] = GetParam();
  TNestora* tree = Populated();
  Arm(tree, where, what);
  tree->UpdateTree();
  EXPECT_TRUE(fired_);
  CheckerOf(tree).Check();
  EXPECT_EQ(tree->Items()->UpdateCount(), 0);
  if (what == What::Clear) {
    EXPECT_EQ(tree->Items()->Count(), 0);
    return;
  }
  ASSERT_EQ(tree->Items()->TopLevelCount(), 1);
  // What is left is reconciled by the next refresh: one node per item.
  tree->UpdateTree();
  CheckerOf(tree).Check();
  EXPECT_EQ(Texts(Root(tree)), (std::vector<std::string>{"A", "B", "C"}));
  if (TTreeNode* a = FindNode(tree, "A"); a && a->Count() > 0) {
    EXPECT_EQ(a->Count(), 4);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Everywhere, HostChangesTheTree,
    ::testing::Combine(::testing::Values(Where::InEnumObjects, Where::InNext, Where::InFileAdd,
                                         Where::InProcessMessages),
                       ::testing::Values(What::Rebuild, What::Clear, What::DeleteListedFolder,
                                         What::DeleteOwnNode, What::RefreshAgain)),
    [](const ::testing::TestParamInfo<std::tuple<Where, What>>& param) {
      std::string name = Describe(std::get<0>(param.param), std::get<1>(param.param));
      std::erase(name, ' ');
      return name;
    });

TEST_F(ReentrantListingTest, AnExpansionStopsWhenItsOwnNodeGoes) {
  TNestora* tree = Populated();
  tree->SetUpdAutoRec(true);
  TShellNode* b = Child(Root(tree), "B");
  b->Collapse(false);
  Application->ProcessMessagesHook = [tree, b, done = false]() mutable {
    if (done) return;
    done = true;
    b->Delete();
    (void)tree;
  };
  b->Expand(false);
  EXPECT_FALSE(HasChild(Root(tree), "B"));
  CheckerOf(tree).Check();
}

TEST_F(ReentrantListingTest, AListingStartedAgainInsideItselfLeavesOneNodePerItem) {
  TNestora* tree = Populated();
  TShellNode* a = Child(Root(tree), "A");
  bool again = false;
  UseMemoryNamespace().OnNext([&](MemoryNode, MemoryNode item) {
    if (item.Name() != "a3.txt" || again) return;
    again = true;
    tree->UpdateSubNodes(a, false);
  });
  tree->UpdateSubNodes(a, false);
  EXPECT_TRUE(again);
  EXPECT_EQ(a->Count(), 4);
  UseMemoryNamespace().OnNext(nullptr);
}

// A child the host deletes after it was listed leaves with its count, so an
// item gone from the folder at the same refresh still loses its node.
TEST_F(ReentrantListingTest, AGoneItemGoesWhenTheHostAlsoDeletesAListedChild) {
  TNestora* tree = Populated();
  TShellNode* a = Child(Root(tree), "A");
  UseMemoryNamespace().Root().Child("A").Child("a4.txt").Remove();
  tree->OnFileAdd = TOnFileAddEvent([&](const std::string& name, LONG, bool&) {
    if (name == "C:\\A\\a3.txt") Child(a, "a1.txt")->Delete();
  });
  tree->UpdateSubNodes(a, false);
  EXPECT_EQ(Texts(a), (std::vector<std::string>{"a2.txt", "a3.txt"}));
  CheckerOf(tree).Check();
}

TTreeNode* Named(TNestora* tree, const std::string& text) {
  for (TTreeNode* n = tree->Items()->GetFirstNode(); n; n = n->GetNext()) {
    if (n->Text() == text) return n;
  }
  return nullptr;
}

struct DuringRemoval {
  const char* name;
  // Done when the refresh deletes the node of a3.txt; a1.txt and a3.txt
  // are gone from A.
  void (*act)(TNestora* tree);
  std::vector<std::string> left;  // A's children after; {"-"}: A went
};
void PrintTo(const DuringRemoval& c, std::ostream* os) { *os << c.name; }

class HostDeletesWhileGoneItemsGo : public ReentrantListingTest,
                                    public ::testing::WithParamInterface<DuringRemoval> {};

TEST_P(HostDeletesWhileGoneItemsGo, EveryNodeIsToldOnceAndTheNextRefreshMatchesTheFolder) {
  const DuringRemoval& c = GetParam();
  TNestora* tree = Populated();
  MemoryNode folder = UseMemoryNamespace().Root().Child("A");
  folder.Child("a1.txt").Remove();
  folder.Child("a3.txt").Remove();
  std::map<TTreeNode*, int> told;
  tree->OnDeletion = [&, acted = false](TObject*, TTreeNode* n) mutable {
    // Read on every call: a node told after it was freed shows in the
    // sanitizer build.
    const std::string text = n->Text();
    ++told[n];
    if (acted || text != "a3.txt") return;
    acted = true;
    c.act(tree);
  };
  tree->UpdateSubNodes(Child(Root(tree), "A"), false);
  for (const auto& [node, times] : told) EXPECT_EQ(times, 1);
  CheckerOf(tree).Check();
  TTreeNode* a = FindNode(tree, "A");
  if (c.left == std::vector<std::string>{"-"}) {
    EXPECT_EQ(a, nullptr);
  } else {
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Texts(a), c.left);
  }
  tree->OnDeletion = nullptr;
  tree->UpdateTree();
  CheckerOf(tree).Check();
  if (TTreeNode* again = FindNode(tree, "A"); again && again->Count() > 0) {
    EXPECT_EQ(Texts(again), (std::vector<std::string>{"a2.txt", "a4.txt"}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    FromOnDeletion, HostDeletesWhileGoneItemsGo,
    ::testing::Values(
        DuringRemoval{"DeletesAnItemThatStays",
                      [](TNestora* host) { Named(host, "a4.txt")->Delete(); },
                      {"a2.txt"}},
        DuringRemoval{"DeletesTheOtherGoneItem",
                      [](TNestora* host) { Named(host, "a1.txt")->Delete(); },
                      {"a2.txt", "a4.txt"}},
        DuringRemoval{"DeletesTheListedFolder", [](TNestora* host) { Named(host, "A")->Delete(); },
                      {"-"}},
        DuringRemoval{"ClearsTheTree", [](TNestora* host) { host->Items()->Clear(); }, {"-"}},
        DuringRemoval{"RefreshesAgain", [](TNestora* host) { host->UpdateTree(); },
                      {"a2.txt", "a4.txt"}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
