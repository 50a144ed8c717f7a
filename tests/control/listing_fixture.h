// Helpers for the listing tests: the control over the in-memory desktop,
// and reading a node's children back.
#pragma once

#include <string>
#include <vector>

#include "control_fixture.h"

class ListingTest : public ControlTest {
 protected:
  // A shown control whose root is the in-memory desktop, with options.
  TNestora* DesktopControl(TVisOptions options = {TF_FOLDERS}) {
    TNestora* tree = NewControl();
    tree->SetOptions(options);
    tree->HandleNeeded();
    return tree;
  }

  static std::vector<std::string> Texts(const TTreeNode* node) {
    std::vector<std::string> texts;
    for (int i = 0; i < node->Count(); ++i) texts.push_back(node->Item(i)->Text());
    return texts;
  }
  // The child with that text; fails the test when there is none.
  static TShellNode* Child(const TTreeNode* node, const std::string& text) {
    for (int i = 0; i < node->Count(); ++i) {
      if (node->Item(i)->Text() == text) return AsShellNode(node->Item(i));
    }
    ADD_FAILURE() << "no child " << text << " under " << node->Text();
    return nullptr;
  }
  static bool HasChild(const TTreeNode* node, const std::string& text) {
    for (int i = 0; i < node->Count(); ++i) {
      if (node->Item(i)->Text() == text) return true;
    }
    return false;
  }
};
