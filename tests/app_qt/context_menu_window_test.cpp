// The shell's context menu in a real Qt window: a right click on a fixture
// folder opens it where the pointer is, with the control's item first, the
// default item bold and the disabled ones greyed; the keyboard moves in it,
// Return chooses and Escape closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <functional>

#include "control/nestora.h"
#include "fixture_drive.h"
#include "shellapi/shell.h"
#include "tree_window_fixture.h"
#include "vcl/forms.h"
#include "vcl/qt_back_end.h"

namespace {

class ContextMenuWindowTest : public TreeWindowTest {
 protected:
  void SetUp() override {
    fixture_drive::Reset();
    fixture_drive::MakeDir("Projects/alpha");
    fixture_drive::MakeFile("Projects/notes.txt");
    ASSERT_NO_FATAL_FAILURE(
        ShowTree(420, 320, [](TNestora& t) { t.SetSampleItemCaption("Userdefined Item"); }));
  }

  // Right-clicks the node's label and runs inMenu on the menu once it is
  // open; the click returns when the menu has closed.
  void RightClickWithMenu(TTreeNode* node, std::function<void(QMenu*)> inMenu) {
    const TRect r = node->DisplayRect(true);
    clickAt = QPoint(r.Left + 4, (r.Top + r.Bottom) / 2);
    bool ran = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr || !menu->isVisible() || ran) return;
      ran = true;
      poll.stop();
      inMenu(menu);
    });
    poll.start();
    QTest::mouseClick(QtTreeViewOf(*tree)->viewport(), Qt::RightButton, {}, clickAt);
    EXPECT_TRUE(ran) << "no menu opened";
  }

  static QAction* ActionOf(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
      if (action->text() == text) return action;
    }
    return nullptr;
  }

  QPoint clickAt;
};

TEST_F(ContextMenuWindowTest, AFoldersMenuOpensAtThePointerAndReturnChoosesAnItem) {
  TTreeNode* projects = Child("Projects");
  ASSERT_NE(projects, nullptr);
  QStringList texts;
  QPoint menuAt, expected;
  RightClickWithMenu(projects, [&](QMenu* menu) {
    for (QAction* action : menu->actions()) {
      if (!action->isSeparator()) texts << action->text();
    }
    menuAt = menu->pos();
    expected = QtTreeViewOf(*tree)->viewport()->mapToGlobal(clickAt);
    ASSERT_NE(menu->defaultAction(), nullptr);
    EXPECT_EQ(menu->defaultAction()->text(), "Open");
    QAction* newFolder = ActionOf(menu, "New Folder");
    ASSERT_NE(newFolder, nullptr);
    EXPECT_TRUE(newFolder->isEnabled());
    EXPECT_FALSE(newFolder->icon().isNull());

    // The picture of the open menu over the window, for people to look at.
    QImage shot = QtWidgetOf(*form)->grab().toImage();
    QPainter painter(&shot);
    painter.drawPixmap(QtWidgetOf(*form)->mapFromGlobal(menu->pos()), menu->grab());
    painter.end();
    EXPECT_TRUE(shot.save("context-menu.png"));

    // Down moves from item to item, skipping the disabled ones; Return
    // chooses the active one.
    menu->setActiveAction(menu->actions().first());
    while (menu->activeAction() != newFolder) {
      QAction* before = menu->activeAction();
      QTest::keyClick(menu, Qt::Key_Down);
      if (menu->activeAction() == before) break;
    }
    EXPECT_EQ(menu->activeAction(), newFolder);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  ASSERT_FALSE(texts.isEmpty());
  EXPECT_EQ(texts.first(), "Userdefined Item");
  EXPECT_TRUE(texts.contains("Copy Location"));
  EXPECT_TRUE(texts.contains("Properties"));
  EXPECT_EQ(menuAt, expected);
  EXPECT_TRUE(std::filesystem::is_directory(fixture_drive::Root() + "/Projects/New Folder"));
  EXPECT_TRUE(std::filesystem::exists("context-menu.png"));
}

TEST_F(ContextMenuWindowTest, EscapeClosesTheMenuAndRunsNothing) {
  TTreeNode* projects = Child("Projects");
  ASSERT_NE(projects, nullptr);
  RightClickWithMenu(projects, [&](QMenu* menu) { QTest::keyClick(menu, Qt::Key_Escape); });
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(fixture_drive::Root() + "/Projects/New Folder"));
}

}  // namespace
