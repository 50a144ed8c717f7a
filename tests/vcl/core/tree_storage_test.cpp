// How nodes keep their labels and memory: labels of every length and byte
// come back as they were set, and nodes and labels made and freed in any
// order never overwrite one another.
#include <sys/resource.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tree_fixture.h"

namespace {

// A label of n bytes that differs from every other one of the same seed.
std::string Label(std::size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((seed * 131 + i * 7) % 256);
  return s;
}

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

TEST_F(TreeTest, LabelsOfEveryLengthAndByteComeBackAsSet) {
  // Lengths around the size classes and where the length takes more bytes.
  const std::string rows[] = {
      "",       "a",           Label(7, 1),   Label(8, 2),   Label(127, 3),  Label(128, 4),
      Label(255, 5), Label(256, 6), Label(300, 7), Label(16384, 8), std::string("a\0b", 3),
      "\xff\xfe not UTF-8",
  };
  TTreeNode* root = Nodes().Add(nullptr, "root");
  for (const std::string& text : rows) {
    TTreeNode* node = Nodes().AddChild(root, text);
    EXPECT_EQ(node->Text(), text) << "length " << text.size();
    // Longer, shorter and back: each change gives the new label whole.
    for (const std::string& other : {text + text + "x", std::string("s"), text}) {
      node->SetText(other);
      EXPECT_EQ(node->Text(), other) << "length " << other.size();
    }
  }
}

// A label given as a view into a longer text takes its own bytes only: no
// more up to a terminator, no less at an embedded zero; an equal view is no
// change.
TEST_F(TreeTest, LabelsGivenAsViewsTakeExactlyTheirBytes) {
  const std::string whole = std::string("head\0middle", 11) + Label(300, 9) + "tail";
  TTreeNode* root = Nodes().Add(nullptr, "root");
  for (const std::string_view part :
       {std::string_view(whole).substr(0, 4), std::string_view(whole).substr(2, 7),
        std::string_view(whole).substr(11, 300), std::string_view(whole)}) {
    TTreeNode* node = Nodes().AddChild(root, part);
    EXPECT_EQ(node->TextView(), part) << "length " << part.size();
    const int before = checker->Changes();
    node->SetText(std::string(part));
    EXPECT_EQ(checker->Changes(), before);
    node->SetText(part.substr(1));
    EXPECT_EQ(node->TextView(), part.substr(1));
    EXPECT_EQ(checker->Changes(), before + 1);
  }
}

TEST_F(TreeTest, NodesAndLabelsMadeAndFreedInAnyOrderKeepTheirContent) {
  // Enough nodes to fill several blocks of memory; the model checker would
  // look at the whole tree after every change.
  checker.reset();
  TTreeNode* root = Nodes().Add(nullptr, "root");
  std::vector<std::string> expected;
  std::mt19937 random(11);
  unsigned made = 0;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 2000; ++i) {
      const std::string text = Label(random() % 300, made++);
      Nodes().AddChild(root, text);
      expected.push_back(text);
    }
    // Every other node goes, a quarter of the rest get new labels.
    for (int i = root->Count() - 1; i >= 0; i -= 2) {
      root->Item(i)->Delete();
      expected.erase(expected.begin() + i);
    }
    for (std::size_t i = 0; i < expected.size(); i += 4) {
      expected[i] = Label(random() % 300, made++);
      root->Item(static_cast<int>(i))->SetText(expected[i]);
    }
    ASSERT_EQ(Children(root), expected) << "round " << round;
  }
  // Emptied and filled again.
  root->DeleteChildren();
  EXPECT_EQ(root->Count(), 0);
  for (int i = 0; i < 100; ++i) Nodes().AddChild(root, Label(40, 90000 + i));
  for (int i = 0; i < 100; ++i) EXPECT_EQ(root->Item(i)->Text(), Label(40, 90000 + i));
}

// A tree bigger than the memory the pool keeps for a next fill: emptied, it
// gives back what is not kept; filled again, it takes no more than before,
// and the pages it gave back are reused rather than faulted in afresh.
TEST_F(TreeTest, AnEmptiedTreeGivesBackWhatThePoolDoesNotKeep) {
  checker.reset();
  TTreeNode* root = Nodes().Add(nullptr, "root");
  const std::size_t before = TreeNodeChunkBytes();
  constexpr int kNodes = 150000;  // about 26 MiB of nodes and labels
  const auto fill = [&] {
    const long faults = MinorFaults();
    for (int i = 0; i < kNodes; ++i) Nodes().AddChild(root, Label(100, static_cast<unsigned>(i)));
    return MinorFaults() - faults;
  };
  const long firstFaults = fill();
  const std::size_t full = TreeNodeChunkBytes();
  if (full == 0) GTEST_SKIP() << "nodes come from the heap in this build";
  EXPECT_GT(full, before + (24u << 20));
  root->DeleteChildren();
  constexpr std::size_t kKept = 16u << 20;  // what the pool keeps at most
  EXPECT_LE(TreeNodeChunkBytes(), before + kKept);
  const long againFaults = fill();
  EXPECT_LE(TreeNodeChunkBytes(), full);
  EXPECT_LT(againFaults, firstFaults / 4);
  EXPECT_EQ(root->Item(kNodes - 1)->Text(), Label(100, kNodes - 1));
}

struct alignas(64) TAlignedPart {
  char bytes[64];
};

class TAlignedNode : public TTreeNode {
 public:
  using TTreeNode::TTreeNode;
  TAlignedPart part{};
};

class TAlignedTree : public TCustomTreeView {
 public:
  using TCustomTreeView::TCustomTreeView;
  std::unique_ptr<TTreeNode> CreateNode() override {
    return std::make_unique<TAlignedNode>(Items());
  }
};

TEST_F(TreeTest, ANodeClassThatNeedsWiderAlignmentGetsIt) {
  auto* tree = new TAlignedTree(nullptr);
  for (int i = 0; i < 20; ++i) {
    auto* node = static_cast<TAlignedNode*>(tree->Items()->AddChild(nullptr, std::to_string(i)));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&node->part) % alignof(TAlignedPart), 0u);
  }
  TComponent::Free(tree);
}

}  // namespace
