// The hashed lookup of a listed item among a node's children against the
// plain rule it must keep: the first child, in order, whose Found is clear
// and whose relative list begins with the same item.
#include "child_lookup.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "control/shell_node.h"
#include "control_fixture.h"
#include "shell/item_id_list.h"
#include "shell/owned_pidl.h"
#include "shellapi/shell.h"

namespace {

// A one-item list whose item holds the bytes of text.
LPITEMIDLIST OneItem(const std::string& text) {
  ComPtr<IMalloc> malloc;
  SHGetMalloc(malloc.Put());
  const USHORT cb = static_cast<USHORT>(sizeof(USHORT) + text.size());
  auto* bytes = static_cast<BYTE*>(malloc->Alloc(cb + sizeof(USHORT)));
  std::memcpy(bytes, &cb, sizeof cb);
  std::memcpy(bytes + sizeof cb, text.data(), text.size());
  std::memset(bytes + cb, 0, sizeof(USHORT));
  return reinterpret_cast<LPITEMIDLIST>(bytes);
}

TShellNode* Linear(TTreeNode* parent, LPCITEMIDLIST pidl) {
  for (int i = 0; i < parent->Count(); ++i) {
    auto* child = AsShellNode(parent->Item(i));
    if (!child->NodeInfo.Found && SameItemAtLevel(0, child->NodeInfo.RelativePidl, pidl)) {
      return child;
    }
  }
  return nullptr;
}

class ChildLookupTest : public ControlTest {
 protected:
  TTreeNode* Parent(const std::vector<std::string>& items) {
    TNestora* tree = NewControl();
    TTreeNode* parent = tree->Items()->AddChild(nullptr, "parent");
    for (const std::string& item : items) {
      auto* child = AsShellNode(tree->Items()->AddChild(parent, item));
      child->NodeInfo.RelativePidl = OneItem(item);
    }
    return parent;
  }
};

// Listings in the children's order (where the lookup takes a shortcut),
// mixed with items out of order, missing items, items with equal bytes,
// put-backs and deleted children.
// Rounds of many children and few steps out of order stay long in the
// looks from the cursor before the items are hashed.
TEST_F(ChildLookupTest, AnswersAsTheLinearRuleThroughAnyMixOfSteps) {
  std::mt19937 random(5);
  for (int round = 0; round < 80; ++round) {
    std::vector<std::string> items;
    const int kinds = round % 2 == 0 ? 1000 : 6;  // mostly unique, or many equal
    const bool long_in_order = round >= 40;
    const int children = long_in_order ? 400 : 50;
    for (int i = 0; i < children; ++i) items.push_back(std::to_string(random() % kinds));
    TTreeNode* parent = Parent(items);
    // Half the short rounds hash the children at once.
    TChildIndex index(parent, long_in_order || round % 4 < 2);
    TShellNode* last = nullptr;
    for (int step = 0, next = 0; step < 3 * children && parent->Count() > 0; ++step) {
      unsigned action = random() % 10;
      if (long_in_order && action != 0) action = random() % 40 == 0 ? action : 0;
      if (action < 6 || action == 9) {
        // The next child in order, or any item of the kinds (maybe none).
        const std::string item = action < 6 && next < parent->Count()
                                     ? parent->Item(next++)->Text()
                                     : std::to_string(random() % (kinds + 2));
        const TOwnedPidl pidl(OneItem(item));
        TShellNode* want = Linear(parent, pidl.get());
        last = FindChildByPidl(index, pidl.get());
        ASSERT_EQ(last, want) << "round " << round << " step " << step << " item " << item;
        ASSERT_TRUE(!last || last->NodeInfo.Found);
      } else if (action < 8) {
        if (!last) continue;
        last->NodeInfo.Found = false;
        index.PutBackLast();
        last = nullptr;
      } else {
        TTreeNode* gone = parent->Item(static_cast<int>(random() % parent->Count()));
        if (gone == last) last = nullptr;
        if (gone->Index() < next) --next;
        index.Forget(gone);
        gone->Delete();
      }
    }
  }
}

// A child taken out of order and deleted later is never looked at again,
// not even when the listing in order reaches its place.
TEST_F(ChildLookupTest, ADeletedChildTakenEarlierIsPassedOver) {
  for (const bool inOrder : {true, false}) {
    TTreeNode* parent = Parent({"a", "b", "c", "d"});
    TChildIndex index(parent, inOrder);
    const auto take = [&](const std::string& item) {
      const TOwnedPidl pidl(OneItem(item));
      TShellNode* found = FindChildByPidl(index, pidl.get());
      return found ? found->Text() : std::string("none");
    };
    EXPECT_EQ(take("c"), "c") << inOrder;
    EXPECT_EQ(take("a"), "a") << inOrder;
    TTreeNode* c = parent->Item(2);
    index.Forget(c);
    c->Delete();
    EXPECT_EQ(take("b"), "b") << inOrder;
    EXPECT_EQ(take("c"), "none") << inOrder;
    EXPECT_EQ(take("d"), "d") << inOrder;
  }
}

}  // namespace
