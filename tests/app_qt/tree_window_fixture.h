// A TNestora rooted at C: on the fixture drive, on a form the Qt back end
// shows in a real window; every test ends with the item ID lists given back.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <string>

#include "control/nestora.h"
#include "shellapi/shell.h"
#include "vcl/forms.h"
#include "vcl/qt_back_end.h"

class TreeWindowTest : public ::testing::Test {
 protected:
  // Shows the form at that size; configure sets the tree up before it is
  // shown. Call it through ASSERT_NO_FATAL_FAILURE.
  void ShowTree(int width, int height, const std::function<void(TNestora&)>& configure = {}) {
    liveBlocks = ShellMallocLiveBlocks();
    form = new TForm(nullptr);
    form->SetBounds(40, 40, width, height);
    tree = new TNestora(form);
    tree->SetParent(form);
    tree->SetAlign(alClient);
    if (configure) configure(*tree);
    tree->SetRootUsePidl(false);
    tree->SetRootDir("C:\\");
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(QtWidgetOf(*form)));
  }
  void TearDown() override {
    TComponent::Free(form);
    EXPECT_EQ(ShellMallocLiveBlocks(), liveBlocks) << "item ID lists were not given back";
  }

  // The root's child of that text; nullptr when there is none.
  TTreeNode* Child(const std::string& text) {
    TTreeNode* root = tree->Items()->GetFirstNode();
    for (int i = 0; i < root->Count(); ++i) {
      if (root->Item(i)->Text() == text) return root->Item(i);
    }
    return nullptr;
  }

  std::size_t liveBlocks = 0;
  TForm* form = nullptr;
  TNestora* tree = nullptr;
};
