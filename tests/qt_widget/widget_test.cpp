// The widget as a Qt program uses it: shown in a main window, driven by
// mouse and keyboard and by its properties.
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "control/nestora.h"
#include "widget_fixture.h"

namespace {

// Walks the siblings below the first top-level node, without going deeper. The texts come back in
// tree order, so a comparison checks the sorting as well as the contents. A tree without nodes
// gives an empty vector.
std::vector<std::string> ChildTexts(NestoraTreeWidget& w) {
  std::vector<std::string> texts;
  TTreeNode* root = w.control()->Items()->GetFirstNode();
  for (TTreeNode* n = root ? root->GetFirstChild() : nullptr; n; n = n->getNextSibling()) {
    texts.push_back(n->Text());
  }
  return texts;
}

TEST_F(WidgetTest, TheTreeShowsInsideTheWidgetAndFillsIt) {
  QTreeView& view = ViewOf(*widget);
  EXPECT_TRUE(widget->isAncestorOf(&view));
  EXPECT_TRUE(view.isVisible());
  // rect() starts at 0,0, so equality leaves no margin or offset between the widget and the view.
  EXPECT_EQ(view.geometry(), widget->rect());
  EXPECT_EQ(widget->control()->Items()->TopLevelCount(), 1);
  // "home" between "Documents" and "Projects" pins an order that ignores case; plain byte order
  // would put the lower-case name last.
  EXPECT_EQ(ChildTexts(*widget), (std::vector<std::string>{"Documents", "home", "Projects"}));

  // RGB32 gives the pixels one plain format, so the != below compares colours directly.
  const QImage shot = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The reference colour comes from two pixels inside the bottom right corner, which must stay
  // free of text and lines for the count to mean anything.
  const QRgb background = shot.pixel(shot.width() - 2, shot.height() - 2);
  int inked = 0;
  for (int y = 0; y < shot.height(); ++y) {
    // A differing pixel adds 1. The left half is enough, since the tree's labels start there.
    for (int x = 0; x < shot.width() / 2; ++x) inked += shot.pixel(x, y) != background;
  }
  // A viewport painted in one colour counts 0.
  EXPECT_GT(inked, 200) << "the tree is blank";

  // Resizing the host resizes the tree.
  window->resize(520, 400);
  // Pending layout events have to run before the new geometry is read.
  Settle();
  EXPECT_EQ(view.geometry(), widget->rect());
  EXPECT_EQ(widget->control()->Width(), widget->width());
}

TEST_F(WidgetTest, AClickSelectsTheNodeAndSignalsItsPath) {
  // The spy records only what is emitted after it is made, so it has to exist before the click.
  QSignalSpy changed(widget.data(), &NestoraTreeWidget::pathChanged);
  TTreeNode* projects = Child(*widget, "Projects");
  // Stops here on null, before the node is handed to LabelMiddle.
  ASSERT_NE(projects, nullptr);
  QTest::mouseClick(ViewOf(*widget).viewport(), Qt::LeftButton, {}, LabelMiddle(projects));
  EXPECT_EQ(widget->control()->Selected(), projects);
  // An assertion rather than an expectation: at(0) on an empty spy would be out of range.
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toString(), HostPath("Projects"));
  EXPECT_EQ(widget->selectedPath(), HostPath("Projects"));

  // The same node again moves nothing and says nothing.
  QTest::mouseClick(ViewOf(*widget).viewport(), Qt::LeftButton, {}, LabelMiddle(projects));
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(WidgetTest, SettingTheSelectedPathExpandsDownToItAndSignals) {
  QSignalSpy changed(widget.data(), &NestoraTreeWidget::pathChanged);
  // setProperty answers true only for a declared property that takes the value. A misspelt name
  // would make a dynamic property and answer false.
  EXPECT_TRUE(widget->setProperty("selectedPath", HostPath("Projects/Alpha")));
  EXPECT_EQ(widget->selectedPath(), HostPath("Projects/Alpha"));
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toString(), HostPath("Projects/Alpha"));
  EXPECT_TRUE(Child(*widget, "Projects")->Expanded());

  // A path outside every drive, or outside the root, leaves it where it
  // was; a new root that holds it keeps it.
  widget->setSelectedPath("/");
  // The narrower root still holds Alpha but shuts out Documents, so the call after it must be
  // refused. The one check at the end covers all three steps.
  widget->setRootDirectory(HostPath("Projects"));
  widget->setSelectedPath(HostPath("Documents"));
  EXPECT_EQ(widget->selectedPath(), HostPath("Projects/Alpha"));
}

TEST_F(WidgetTest, PropertiesSetByNameReachTheControl) {
  EXPECT_TRUE(widget->setProperty("options", "Folders|Files"));
  // The text names the set's members, joined by "|".
  EXPECT_EQ(widget->control()->Options(), (TVisOptions{TF_FOLDERS, TF_NONFOLDERS}));
  EXPECT_EQ(ChildTexts(*widget),
            (std::vector<std::string>{"Documents", "home", "Projects", "notes.md", "readme.txt"}));

  // The mask applies to files alone: notes.md goes, while the three folders stay although none of
  // their names ends in .txt.
  EXPECT_TRUE(widget->setProperty("fileMask", "*.txt"));
  EXPECT_TRUE(widget->setProperty("fileMaskUse", true));
  EXPECT_EQ(widget->control()->GetFileMask(), "*.txt");
  EXPECT_TRUE(widget->control()->FileMaskUse());
  EXPECT_EQ(ChildTexts(*widget),
            (std::vector<std::string>{"Documents", "home", "Projects", "readme.txt"}));

  EXPECT_TRUE(widget->setProperty("sortType", "SortBySize"));
  // The order travels as a Qt enum value, the sort type above as text.
  EXPECT_TRUE(widget->setProperty("sortOrder", Qt::DescendingOrder));
  EXPECT_EQ(widget->control()->FileSortType(), so_Size);
  EXPECT_EQ(widget->control()->FileSortOrder(), so_Descending);
  EXPECT_EQ(widget->property("sortType").toString(), "SortBySize");

  EXPECT_TRUE(widget->setProperty("rootDirectory", HostPath("Projects")));
  // A root given as a path switches the control away from its PIDL root; the empty root below
  // switches it back.
  EXPECT_FALSE(widget->control()->RootUsePIDL());
  EXPECT_EQ(widget->property("rootDirectory").toString(), HostPath("Projects"));
  EXPECT_EQ(ChildTexts(*widget), (std::vector<std::string>{"Alpha"}));

  // The empty root is the desktop.
  EXPECT_TRUE(widget->setProperty("rootDirectory", QString()));
  EXPECT_TRUE(widget->control()->RootUsePIDL());
  EXPECT_EQ(widget->control()->RootPIDL(), PIDL_DESKTOP);
  EXPECT_TRUE(widget->property("rootDirectory").toString().isEmpty());
}

TEST_F(WidgetTest, DoubleClickAndEnterActivateTheNode) {
  QSignalSpy activated(widget.data(), &NestoraTreeWidget::itemActivated);
  TTreeNode* documents = Child(*widget, "Documents");
  // The whole double-click sequence must count as one activation.
  QTest::mouseDClick(ViewOf(*widget).viewport(), Qt::LeftButton, {}, LabelMiddle(documents));
  ASSERT_EQ(activated.count(), 1);
  EXPECT_EQ(activated.at(0).at(0).toString(), HostPath("Documents"));

  widget->setSelectedPath(HostPath("Projects"));
  widget->setFocus();
  // The key goes straight to the view, and the path signalled is that of the node selected just
  // above. The spy still holds the double click, so the new entry is number 1.
  QTest::keyClick(&ViewOf(*widget), Qt::Key_Return);
  ASSERT_EQ(activated.count(), 2);
  EXPECT_EQ(activated.at(1).at(0).toString(), HostPath("Projects"));
}

TEST_F(WidgetTest, ARightClickAsksForAContextMenuOnTheNode) {
  // A host that shows a menu of its own turns the control's off.
  widget->control()->SetPopupMenuMode(pmm_PopupMenu);
  QSignalSpy asked(widget.data(), &NestoraTreeWidget::contextMenuRequested);
  QWidget* viewport = ViewOf(*widget).viewport();
  const QPoint at = LabelMiddle(Child(*widget, "Projects"));
  // Nothing selects Projects beforehand: the path must come from the node under the pointer.
  QTest::mouseClick(viewport, Qt::RightButton, {}, at);
  ASSERT_EQ(asked.count(), 1);
  EXPECT_EQ(asked.at(0).at(0).toString(), HostPath("Projects"));
  // The signal carries a screen position, so the viewport point that was clicked is mapped before
  // comparing.
  EXPECT_EQ(asked.at(0).at(1).toPoint(), viewport->mapToGlobal(at));

  // The menu key asks for the selected node.
  widget->setSelectedPath(HostPath("Documents"));
  widget->setFocus();
  QTest::keyClick(&ViewOf(*widget), Qt::Key_Menu);
  ASSERT_EQ(asked.count(), 2);
  EXPECT_EQ(asked.at(1).at(0).toString(), HostPath("Documents"));
}

TEST_F(WidgetTest, FocusFontAndPaletteFollowTheHost) {
  window->activateWindow();
  widget->setFocus();
  // Activation and focus arrive as events, and hasFocus() stays false until they have run.
  Settle();
  EXPECT_TRUE(ViewOf(*widget).hasFocus());
  EXPECT_TRUE(widget->control()->Focused());

  QFont font = window->font();
  // Six points more than the current size, so the view can't match merely by keeping the font it
  // had.
  font.setPointSize(font.pointSize() + 6);
  window->setFont(font);
  Settle();
  EXPECT_EQ(ViewOf(*widget).font().pointSize(), font.pointSize());

  QPalette palette = window->palette();
  palette.setColor(QPalette::Base, QColor(250, 240, 200));
  palette.setColor(QPalette::Text, QColor(20, 40, 120));
  window->setPalette(palette);
  Settle();
  EXPECT_EQ(ViewOf(*widget).palette().color(QPalette::Base), QColor(250, 240, 200));
  EXPECT_EQ(ViewOf(*widget).palette().color(QPalette::Text), QColor(20, 40, 120));

  // A size is empty when its width or height is zero or less, so both hints must be positive in
  // both directions.
  EXPECT_FALSE(widget->sizeHint().isEmpty());
  EXPECT_FALSE(widget->minimumSizeHint().isEmpty());
}

}  // namespace
