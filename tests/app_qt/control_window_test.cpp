// The control on a form shown by the Qt back end, rooted at C: on the
// fixture drive: the window's picture shows the root's icon, its expand
// button and its text.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QTreeView>

#include "control/nestora.h"
#include "fixture_drive.h"
#include "shellapi/shell.h"
#include "tree_window_fixture.h"
#include "vcl/forms.h"
#include "vcl/qt_back_end.h"

namespace {

class ControlWindowTest : public TreeWindowTest {
 protected:
  void SetUp() override {
    fixture_drive::MakeDir("Projects");
    fixture_drive::MakeDir("Documents");
    ASSERT_NO_FATAL_FAILURE(ShowTree(360, 280));
  }

  // The screenshot of the tree's client area.
  QImage Shot() {
    QCoreApplication::processEvents();
    QWidget* viewport = QtTreeViewOf(*tree)->viewport();
    return viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // Columns of r (clipped to the image) that hold a pixel of another
  // colour than background.
  static int InkedColumns(const QImage& image, QRect r, QRgb background) {
    r &= image.rect();
    int columns = 0;
    for (int x = r.left(); x <= r.right(); ++x) {
      bool ink = false;
      for (int y = r.top(); y <= r.bottom() && !ink; ++y) ink = image.pixel(x, y) != background;
      columns += ink;
    }
    return columns;
  }
};

TEST_F(ControlWindowTest, TheWindowShowsTheRootWithItsIconButtonAndText) {
  ASSERT_EQ(tree->Items()->TopLevelCount(), 1);
  TTreeNode* root = tree->Items()->GetFirstNode();
  ASSERT_FALSE(root->Text().empty());
  ASSERT_TRUE(root->HasChildren());
  const QImage shot = Shot();
  ASSERT_FALSE(shot.isNull());
  const QRgb background = shot.pixel(shot.width() - 2, shot.height() - 2);
  EXPECT_GT(InkedColumns(shot, shot.rect(), background), 0) << "the window is blank";

  const TRect row = root->DisplayRect(false);
  const TRect label = root->DisplayRect(true);
  ASSERT_GT(label.Width(), 0);
  // The row's own background: it may be highlighted as the selection.
  const QRgb rowBackground = shot.pixel(row.Right - 2, (row.Top + row.Bottom) / 2);

  // The text covers most of its label's width.
  const QRect text(label.Left, label.Top, label.Width(), label.Height());
  const int advance =
      QtTreeViewOf(*tree)->fontMetrics().horizontalAdvance(QString::fromStdString(root->Text()));
  EXPECT_GE(InkedColumns(shot, text, rowBackground), advance * 6 / 10);

  // The icon fills the space before the label.
  const QRect item = QtTreeViewOf(*tree)->visualRect(QtTreeViewOf(*tree)->model()->index(0, 0));
  const QRect icon(item.left(), row.Top, label.Left - item.left(), row.Height());
  ASSERT_GE(icon.width(), 16);
  EXPECT_GE(InkedColumns(shot, icon, rowBackground), 10);

  // The expand button is drawn in the indentation step before the item.
  const int indent = QtTreeViewOf(*tree)->indentation();
  const QRect button(item.left() - indent, row.Top, indent, row.Height());
  EXPECT_GT(InkedColumns(shot, button, background), 0);
}

}  // namespace
