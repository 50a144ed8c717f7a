// Several widgets in one program, and every way they can go.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QSplitter>
#include <QTest>

#include "control/nestora.h"
#include "widget_fixture.h"

namespace {

TEST_F(WidgetTest, TwoWidgetsKeepTheirOwnTreesAndSelections) {
  auto* splitter = new QSplitter;
  auto* left = new NestoraTreeWidget(splitter);
  auto* right = new NestoraTreeWidget(splitter);
  left->setRootDirectory(HostPath("Projects"));
  right->setRootDirectory(HostPath(""));
  window->setCentralWidget(splitter);  // the first widget goes with the old centre
  Settle();

  QSignalSpy leftChanged(left, &NestoraTreeWidget::pathChanged);
  QTest::mouseClick(ViewOf(*right).viewport(), Qt::LeftButton, {},
                    LabelMiddle(Child(*right, "Documents")));
  EXPECT_EQ(right->selectedPath(), HostPath("Documents"));
  EXPECT_EQ(left->selectedPath(), HostPath("Projects"));
  EXPECT_EQ(leftChanged.count(), 0);
  EXPECT_NE(left->control(), right->control());
}

// The widget first, then its window; and the window alone, taking the
// widget with it: either way every list is given back (TearDown checks).
TEST_F(WidgetTest, DeletingTheWidgetBeforeItsWindowFreesEverything) {
  widget->setProperty("options", "Folders|Files");
  widget->setSelectedPath(HostPath("Projects/Alpha"));
  delete widget.data();
  Settle();
  EXPECT_TRUE(window->centralWidget() == nullptr);
}

TEST_F(WidgetTest, DeletingTheWindowTakesTheWidgetAndFreesEverything) {
  widget->setSelectedPath(HostPath("Projects/Alpha"));
  widget->setFocus();
  delete window.data();
  Settle();
  EXPECT_TRUE(widget.isNull());
}

TEST_F(WidgetTest, AWidgetMadeAndDroppedWithoutBeingShownFreesEverything) {
  {
    NestoraTreeWidget unshown;
    unshown.setRootDirectory(HostPath("Projects"));
    unshown.setSelectedPath(HostPath("Projects/Alpha"));
    EXPECT_EQ(unshown.selectedPath(), HostPath("Projects/Alpha"));
  }
  Settle();
}

}  // namespace
