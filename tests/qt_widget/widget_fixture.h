// A Qt program's own QApplication and main window with the widget as its
// central widget, over the fixture drive: C: holds Projects, Documents
// and a few files. Each test ends with the allocator's live count back.
#pragma once

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTreeView>
#include <cstddef>
#include <ostream>
#include <string>

#include "qt_widget/nestora_tree_widget.h"

class TTreeNode;

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

class WidgetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // The host path of a path below the fixture drive's root ("" is the root).
  static QString HostPath(const std::string& rel);
  // Runs Qt's pending events, deferred deletions too.
  static void Settle();
  static QTreeView& ViewOf(NestoraTreeWidget& widget);
  // The node with this text among the root's children; fails the test if none.
  static TTreeNode* Child(NestoraTreeWidget& widget, const std::string& text);
  // The middle of the node's label, in the view's viewport.
  static QPoint LabelMiddle(TTreeNode* node);

  std::size_t liveBlocks = 0;
  QPointer<QMainWindow> window;
  QPointer<NestoraTreeWidget> widget;
};
