// A form with a tree view on the Qt back end (offscreen in the tests),
// the node-model checker attached, and helpers that reach the widget.
#pragma once

#include <gtest/gtest.h>

#include <QModelIndex>
#include <QPoint>
#include <QTreeView>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vcl/forms.h"
#include "vcl/qt_back_end.h"
#include "vcl/tree_view.h"
#include "vcl_testing/tree_model_checker.h"

// Records the dynamic methods and the context-menu requests; a test may
// refuse expansions and edits.
class TTestTree : public TCustomTreeView {
 public:
  using TCustomTreeView::TCustomTreeView;

  bool CanExpand(TTreeNode* node) override {
    asked.push_back(node->Text());
    return TCustomTreeView::CanExpand(node) && allowExpand;
  }
  bool CanEdit(TTreeNode* node) override {
    editAsked.push_back(node->Text());
    return TCustomTreeView::CanEdit(node) && allowEdit;
  }
  std::size_t EditSelection(TTreeNode* node) override {
    return editSelection ? *editSelection : TCustomTreeView::EditSelection(node);
  }
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_CONTEXTMENU) {
      menus.push_back({GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)});
    }
    TCustomTreeView::WndProc(message);
  }

  std::vector<std::string> asked;
  std::vector<std::string> editAsked;
  std::vector<TPoint> menus;
  bool allowExpand = true;
  bool allowEdit = true;
  std::optional<std::size_t> editSelection;
};

// Public, so that tables of input cases can drive it.
class QtTreeTest : public ::testing::Test {
 public:
  QtTreeTest();
  ~QtTreeTest() override;

  TTreeNodes& Nodes() { return *view->Items(); }
  QTreeView& Tree() { return *QtTreeViewOf(*view); }
  QWidget& Viewport() { return *Tree().viewport(); }
  QModelIndex IndexOf(TTreeNode* node);
  // Runs Qt's pending events (layouts, paints).
  void Settle();
  // Points in viewport (client) coordinates, from the view's own layout.
  QPoint ButtonPoint(TTreeNode* node);
  QPoint LabelPoint(TTreeNode* node);
  // The view shows the model: the same rows and texts, the expanded
  // nodes expanded, the selected node current.
  void ExpectMirrored();

  TForm* form;
  TTestTree* view;
  std::unique_ptr<TTreeModelChecker> checker;

 private:
  void ExpectMirroredBelow(TTreeNode* parent, const QModelIndex& index);
};

// Collects the warnings Qt logs while it lives (the model tester reports
// its failures as warnings).
class TQtWarnings {
 public:
  TQtWarnings();
  ~TQtWarnings();
  const std::vector<std::string>& Messages() const;
};
