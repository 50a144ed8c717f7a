// The control on the headless back end: each control sits on a form of its
// own with the tree-model checker attached; a test may answer the shell from
// the in-memory namespace. At the end the forms go, the checkers look at the
// model once more and the shell allocator must hold as many blocks as when
// the test began.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "control/nestora.h"
#include "memory_namespace.h"
#include "shellapi/shell.h"
#include "vcl/forms.h"
#include "vcl/headless.h"
#include "vcl/loading.h"
#include "vcl_testing/tree_model_checker.h"

class ControlTest : public ::testing::Test {
 protected:
  ControlTest() : ui(InstallHeadless()), liveBlocks_(ShellMallocLiveBlocks()) {}

  void TearDown() override {
    checkers_.clear();
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) TComponent::Free(*it);
    forms_.clear();
    installed_.reset();
    ns_.reset();
    EXPECT_EQ(ShellMallocLiveBlocks(), liveBlocks_) << "item ID lists were not given back";
  }

  // Answers the shell's entry points from an in-memory namespace until the
  // test ends.
  MemoryNamespace& UseMemoryNamespace() {
    if (!ns_) {
      ns_ = std::make_unique<MemoryNamespace>();
      installed_.reset(new MemoryNamespace::Installation(ns_->Install()));
    }
    return *ns_;
  }

  // A control on a new form, created the way a form's code does at run
  // time: nothing is built until its window is.
  TNestora* NewControl() {
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 400, 500);
    forms_.push_back(form);
    auto* tree = new TNestora(form);
    tree->SetParent(form);
    checkers_.emplace_back(tree, std::make_unique<TTreeModelChecker>(*tree));
    return tree;
  }
  // A control made at run time whose window exists: it has built its tree.
  TNestora* ShownControl() {
    TNestora* tree = NewControl();
    tree->HandleNeeded();
    return tree;
  }
  // A control read the way a form description is: the values (as text, in
  // order) go through the setters while loading, then Loaded runs.
  TNestora* LoadedControl(const std::vector<std::pair<std::string, std::string>>& values = {}) {
    TNestora* tree = NewControl();
    LoadComponent(*tree, values);
    return tree;
  }

  TTreeModelChecker& CheckerOf(const TNestora* tree) {
    for (auto& [view, checker] : checkers_) {
      if (view == tree) return *checker;
    }
    throw std::logic_error("no checker for this control");
  }

  static TShellNode* Root(const TNestora* tree) {
    return AsShellNode(tree->Items()->GetFirstNode());
  }
  // The texts of node's children, in order.
  static std::vector<std::string> Texts(const TTreeNode* node) {
    std::vector<std::string> texts;
    for (int i = 0; i < node->Count(); ++i) texts.push_back(node->Item(i)->Text());
    return texts;
  }
  static bool HasChild(const TTreeNode* node, const std::string& text) {
    for (int i = 0; i < node->Count(); ++i) {
      if (node->Item(i)->Text() == text) return true;
    }
    return false;
  }
  // The child with that text; throws, failing the test, when there is none.
  static TShellNode* Child(const TTreeNode* node, const std::string& text) {
    for (int i = 0; i < node->Count(); ++i) {
      if (node->Item(i)->Text() == text) return AsShellNode(node->Item(i));
    }
    throw std::out_of_range("no child " + text + " under " + node->Text());
  }

  // Gives tree item's list as the host's own root and shows that root.
  static void ShowUserRoot(TNestora* tree, const MemoryNode& item) {
    const TOwnedPidl list = item.AbsolutePidl();
    tree->SetRootUserPidl(list.get());
    tree->SetRootPidl(PIDL_USERDEFINED);
  }

  THeadless& ui;

 private:
  std::size_t liveBlocks_;
  std::unique_ptr<MemoryNamespace> ns_;
  std::unique_ptr<MemoryNamespace::Installation> installed_;
  std::vector<TForm*> forms_;
  std::vector<std::pair<const TNestora*, std::unique_ptr<TTreeModelChecker>>> checkers_;
};
