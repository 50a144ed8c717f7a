// A tree view on the headless back end with the model checker attached,
// and nodes that count their destruction.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vcl/forms.h"
#include "vcl/headless.h"
#include "vcl/tree_view.h"
#include "vcl_testing/tree_model_checker.h"

class TCountedNode : public TTreeNode {
 public:
  TCountedNode(TTreeNodes* owner, int* destroyed) : TTreeNode(owner), FDestroyed(destroyed) {}
  ~TCountedNode() override { ++*FDestroyed; }

 private:
  int* FDestroyed;
};

// Records the dynamic methods; a test may refuse expansions or fill a
// node's children when it expands, the way a lazy tree does.
class TTestTree : public TCustomTreeView {
 public:
  using TCustomTreeView::TCustomTreeView;

  bool CanExpand(TTreeNode* node) override {
    asked.push_back(node->Text());
    if (!TCustomTreeView::CanExpand(node)) return false;
    if (fill) fill(node);
    return allowExpand;
  }
  void Expand(TTreeNode* node) override {
    expanded.push_back(node->Text());
    TCustomTreeView::Expand(node);
  }
  std::unique_ptr<TTreeNode> CreateNode() override {
    return std::make_unique<TCountedNode>(Items(), &destroyed);
  }

  std::vector<std::string> asked;
  std::vector<std::string> expanded;
  std::function<void(TTreeNode*)> fill;
  bool allowExpand = true;
  int destroyed = 0;
};

class TreeTest : public ::testing::Test {
 protected:
  TreeTest() : ui(InstallHeadless()) {
    view = new TTestTree(nullptr);
    view->SetBounds(0, 0, 200, 300);
    checker = std::make_unique<TTreeModelChecker>(*view);
  }
  ~TreeTest() override {
    checker.reset();
    TComponent::Free(view);
  }

  TTreeNodes& Nodes() { return *view->Items(); }
  // The texts of node's children (the top level for nullptr).
  std::vector<std::string> Children(TTreeNode* node) {
    std::vector<std::string> texts;
    TTreeNode* first = node ? node->GetFirstChild() : Nodes().GetFirstNode();
    for (TTreeNode* n = first; n; n = n->getNextSibling()) texts.push_back(n->Text());
    return texts;
  }

  THeadless& ui;
  TTestTree* view;
  std::unique_ptr<TTreeModelChecker> checker;
};
