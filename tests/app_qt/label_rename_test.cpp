// Renaming a folder of the fixture drive by keys in the Qt window: F2, the
// typed name, Enter; Escape and a refused name leave the disk alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <string>

#include "control/nestora.h"
#include "fixture_drive.h"
#include "shellapi/shell.h"
#include "tree_window_fixture.h"
#include "vcl/forms.h"
#include "vcl/qt_back_end.h"

namespace {

// Drives label editing by key events: the tree view gets the arrows and F2, the line edit it opens
// gets the typing. SetUp fills the fixture drive before the window is shown; a test then selects a
// node, presses F2, types and ends the edit with Return or Escape. The outcome is read from the
// disk here, from the node's text and from the view's model, which must agree. Settle has to run
// before Editor() can be expected to be null.
bool OnDisk(const std::string& rel) {
  struct stat st;
  return lstat((fixture_drive::Root() + "/" + rel).c_str(), &st) == 0;
}

class LabelRenameTest : public TreeWindowTest {
 protected:
  void SetUp() override {
    fixture_drive::Reset();
    fixture_drive::MakeDir("Projects");
    fixture_drive::MakeDir("Archive");
    fixture_drive::MakeFile("notes.txt");
    // A failed ASSERT inside ShowTree leaves only ShowTree; this wrapper stops SetUp too, before
    // the view is taken from a window that never appeared.
    ASSERT_NO_FATAL_FAILURE(ShowTree(360, 280, [](TNestora& t) {
      t.SetOptions({TF_FOLDERS, TF_NONFOLDERS});
    }));
    view = QtTreeViewOf(*tree);
    view->setFocus();
  }
  void TearDown() override {
    // The base frees the form and compares the item ID list count first, so the tree is gone
    // before its folders are.
    TreeWindowTest::TearDown();
    fixture_drive::Reset();
  }

  // Selects the child by keys from the root: Down until it is reached.
  void SelectByKeys(TTreeNode* node) {
    // The limit of ten presses turns a node that Down cannot reach into a failed assertion instead
    // of an endless loop.
    for (int i = 0; i < 10 && tree->Selected() != node; ++i) QTest::keyClick(view, Qt::Key_Down);
    ASSERT_EQ(tree->Selected(), node);
  }
  // Looked up afresh at each call, as an editor lives no longer than its edit; null means that no
  // edit is open.
  QLineEdit* Editor() { return view->viewport()->findChild<QLineEdit*>(); }
  void Settle() {
    QCoreApplication::processEvents();
    // processEvents leaves deferred deletions waiting, so they are delivered by hand; otherwise a
    // closed editor could still be found under the viewport.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QTreeView* view = nullptr;
};

TEST_F(LabelRenameTest, F2TypeEnterRenamesTheFolderOnDisk) {
  TTreeNode* projects = Child("Projects");
  ASSERT_NE(projects, nullptr);
  SelectByKeys(projects);
  QTest::keyClick(view, Qt::Key_F2);
  QLineEdit* editor = Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->selectedText(), "Projects") << "a folder's whole name";
  // The whole name is selected, so the first key replaces it and the result is "Plans", not
  // "ProjectsPlans".
  QTest::keyClicks(editor, "Plans");
  QTest::keyClick(editor, Qt::Key_Return);
  Settle();
  EXPECT_TRUE(OnDisk("Plans"));
  EXPECT_FALSE(OnDisk("Projects"));
  EXPECT_EQ(projects->Text(), "Plans");
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_EQ(tree->GetPath(), "C:\\Plans");
  // Folders first, by name, then the file.
  TTreeNode* root = tree->Items()->GetFirstNode();
  ASSERT_EQ(root->Count(), 4);
  EXPECT_EQ(root->Item(0)->Text(), "Archive");
  EXPECT_EQ(root->Item(1)->Text(), "home");
  // Compares the node itself, not its text: the rename must keep the same TTreeNode, so pointers
  // held to it stay good.
  EXPECT_EQ(root->Item(2), projects);
  EXPECT_EQ(view->model()->data(view->currentIndex()).toString(), "Plans");
}

TEST_F(LabelRenameTest, ARenamedRowMovesToItsSortedPlaceInTheView) {
  TTreeNode* archive = Child("Archive");
  SelectByKeys(archive);
  QTest::keyClick(view, Qt::Key_F2);
  ASSERT_NE(Editor(), nullptr);
  QTest::keyClicks(Editor(), "Zoo");
  QTest::keyClick(Editor(), Qt::Key_Return);
  Settle();
  EXPECT_TRUE(OnDisk("Zoo"));
  TTreeNode* root = tree->Items()->GetFirstNode();
  // Archive was at 0; as Zoo it follows home and Projects but stays before notes.txt, which makes
  // it 2.
  EXPECT_EQ(root->Item(2), archive);
  const QModelIndex rootIndex = view->model()->index(0, 0);
  for (int row = 0; row < root->Count(); ++row) {
    EXPECT_EQ(view->model()->index(row, 0, rootIndex).data().toString().toStdString(),
              root->Item(row)->Text());
  }
  EXPECT_EQ(view->currentIndex(), view->model()->index(2, 0, rootIndex));
  EXPECT_EQ(Editor(), nullptr);
  // Typing goes on in the tree: Down moves from the renamed row.
  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_EQ(tree->Selected(), root->Item(3));
}

TEST_F(LabelRenameTest, AFilesNameIsSelectedWithoutItsExtension) {
  SelectByKeys(Child("notes.txt"));
  QTest::keyClick(view, Qt::Key_F2);
  ASSERT_NE(Editor(), nullptr);
  EXPECT_EQ(Editor()->selectedText(), "notes");
  // Only "notes" is replaced, so the ".txt" left unselected ends up in the new name.
  QTest::keyClicks(Editor(), "minutes");
  QTest::keyClick(Editor(), Qt::Key_Return);
  Settle();
  EXPECT_TRUE(OnDisk("minutes.txt"));
}

TEST_F(LabelRenameTest, EscapeAndARefusedNameLeaveTheDiskAlone) {
  TTreeNode* projects = Child("Projects");
  SelectByKeys(projects);
  QTest::keyClick(view, Qt::Key_F2);
  ASSERT_NE(Editor(), nullptr);
  QTest::keyClicks(Editor(), "Elsewhere");
  QTest::keyClick(Editor(), Qt::Key_Escape);
  Settle();
  EXPECT_TRUE(OnDisk("Projects"));
  EXPECT_FALSE(OnDisk("Elsewhere"));

  QTest::keyClick(view, Qt::Key_F2);
  ASSERT_NE(Editor(), nullptr);
  QTest::keyClicks(Editor(), "Archive");  // taken
  // The refusal explains itself in a message box over the window; Enter
  // closes it.
  QString said;
  QWidget* parent = nullptr;
  // Set before Return is pressed: a modal box runs its own event loop, so the key click does not
  // come back until something inside that loop closes the box.
  QTimer::singleShot(50, qApp, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      said = box->text();
      parent = box->parentWidget();
      QTest::keyClick(box, Qt::Key_Return);
    }
  });
  // If the box is still open after five seconds it is closed here, so that the test fails on its
  // expectations instead of hanging.
  QTimer::singleShot(5000, qApp, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  QTest::keyClick(Editor(), Qt::Key_Return);
  Settle();
  EXPECT_EQ(said.toStdString(),
            "Cannot rename \"Projects\": an item named \"Archive\" already exists.");
  // Without a box parent stays null, and the comparison with the form's window fails as it should.
  EXPECT_EQ(parent ? parent->window() : nullptr, QtWidgetOf(*form));
  EXPECT_TRUE(OnDisk("Projects"));
  EXPECT_EQ(projects->Text(), "Projects");
  EXPECT_EQ(view->model()->data(view->currentIndex()).toString(), "Projects");
  EXPECT_EQ(Editor(), nullptr);
}

}  // namespace
