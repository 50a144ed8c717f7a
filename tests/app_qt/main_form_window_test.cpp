// The test utility's main form in a real Qt window, driven by mouse events:
// one control of each page changes the tree, and dragging a node over
// another shows the drop path, then leaves the program as the file's URI.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <memory>
#include <string>
#include <vector>

#include "fixture_drive.h"
#include "main_form.h"
#include "shellapi/shell.h"
#include "vcl/qt_back_end.h"

namespace {

// Builds the whole TForm1 for each test, sends input to widgets found by component name, and reads
// the outcome from Nestora1's nodes and properties. The drive is filled before the form is made,
// so the first listing has the folders. Child, Children and Has look only at the direct children
// of the first top-level node, the desktop at the start. The count of live shell blocks is taken
// before the form exists and compared after it is destroyed.
class MainFormWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture_drive::Reset();
    fixture_drive::MakeDir("home/me/Desktop/Notes");
    fixture_drive::MakeDir("home/me/Desktop/Plans");
    fixture_drive::MakeFile("home/me/Desktop/todo.txt");
    fixture_drive::MakeFile("home/me/Desktop/draft.md");
    liveBlocks = ShellMallocLiveBlocks();
    form = std::make_unique<TForm1>(nullptr);
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(QtWidgetOf(*form)));
    view = QtTreeViewOf(*form->Nestora1);
  }
  void TearDown() override {
    form.reset();
    // Objects waiting for a deferred deletion go now, before the blocks are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ShellMallocLiveBlocks(), liveBlocks) << "item ID lists were not given back";
    fixture_drive::Reset();
  }

  // Asked of the tree at each call, so it still holds after a change of root has rebuilt the
  // nodes.
  TTreeNode* Root() { return form->Nestora1->Items()->GetFirstNode(); }
  std::vector<std::string> Children() {
    std::vector<std::string> texts;
    for (TTreeNode* c = Root()->GetFirstChild(); c; c = c->getNextSibling()) {
      texts.push_back(c->Text());
    }
    return texts;
  }
  TTreeNode* Child(const std::string& text) {
    for (TTreeNode* c = Root()->GetFirstChild(); c; c = c->getNextSibling()) {
      if (c->Text() == text) return c;
    }
    return nullptr;
  }
  // A point on the text itself: 4 pixels in from the label's left edge, at half its height. A
  // label from Top 20 to Bottom 36 gives y = 28.
  QPoint LabelPoint(TTreeNode* node) {
    const TRect r = node->DisplayRect(true);
    return {r.Left + 4, (r.Top + r.Bottom) / 2};
  }
  // Null when no component has that name, when it is no windowed control, or when its Qt widget is
  // of another class than W.
  template <class W>
  W* Widget(const char* name) {
    auto* control = dynamic_cast<TWinControl*>(form->FindComponent(name));
    return control ? qobject_cast<W*>(QtWidgetOf(*control)) : nullptr;
  }
  // Radio buttons are told apart by their text among the Qt children of the group. The group must
  // exist, as the result of Widget is used unchecked.
  QRadioButton* Item(const char* group, const QString& text) {
    for (QRadioButton* b : Widget<QWidget>(group)->findChildren<QRadioButton*>()) {
      if (b->text() == text) return b;
    }
    return nullptr;
  }
  void ChoosePage(int index) {
    QTabBar* tabs = Widget<QWidget>("Pages")->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    // Clicks the tab rather than setting the page, so the path from the tab bar to ActivePageIndex
    // is tested as well.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    ASSERT_EQ(form->Pages->ActivePageIndex(), index);
  }
  bool Has(const std::string& text) { return Child(text) != nullptr; }

  std::size_t liveBlocks = 0;
  std::unique_ptr<TForm1> form;
  QTreeView* view = nullptr;
};

TEST_F(MainFormWindowTest, OneControlOfEachPageChangesTheTree) {
  ASSERT_TRUE(Has("Trash"));
  QCheckBox* virtualFolders = Widget<QCheckBox>("ShowVirtualFolders");
  ASSERT_NE(virtualFolders, nullptr);
  // A check box answers only to clicks on its indicator or text, so the click goes 6 pixels from
  // the left edge; the centre of a wide control could miss both.
  QTest::mouseClick(virtualFolders, Qt::LeftButton, {}, QPoint(6, virtualFolders->height() / 2));
  EXPECT_FALSE(form->Nestora1->ShowVirtualFolders());
  EXPECT_FALSE(Has("Trash"));
  EXPECT_TRUE(Has("Notes"));

  QCheckBox* files = Widget<QCheckBox>("CB_TF_NONFOLDERS");
  QTest::mouseClick(files, Qt::LeftButton, {}, QPoint(6, files->height() / 2));
  EXPECT_TRUE(Has("todo.txt"));
  EXPECT_TRUE(Has("draft.md"));

  // The mask's controls are on this page, which must be showing before they can be clicked.
  ChoosePage(2);
  QLineEdit* mask = Widget<QLineEdit>("FileMask");
  // The typed mask replaces whatever the field holds instead of being added to it.
  mask->selectAll();
  QTest::keyClicks(mask, "*.txt");
  // The button hands the mask over and the check box below puts it to use; only both together hide
  // draft.md.
  QTest::mouseClick(Widget<QPushButton>("ChangeFileMask"), Qt::LeftButton);
  QCheckBox* useMask = Widget<QCheckBox>("FileMaskUse");
  QTest::mouseClick(useMask, Qt::LeftButton, {}, QPoint(6, useMask->height() / 2));
  EXPECT_EQ(form->Nestora1->GetFileMask(), "*.txt");
  EXPECT_TRUE(Has("todo.txt"));
  EXPECT_FALSE(Has("draft.md"));

  ChoosePage(1);
  QRadioButton* drives = Item("PidlRoot", "PIDL_DRIVES");
  ASSERT_NE(drives, nullptr);
  QTest::mouseClick(drives, Qt::LeftButton, {}, QPoint(6, drives->height() / 2));
  EXPECT_EQ(form->Nestora1->RootPIDL(), PIDL_DRIVES);
  EXPECT_EQ(Root()->Text(), "Computer");
}

TEST_F(MainFormWindowTest, DraggingANodeShowsTheDropPathAndLeavesAsTheFilesUri) {
  TTreeNode* notes = Child("Notes");
  TTreeNode* plans = Child("Plans");
  ASSERT_TRUE(notes && plans);
  QWidget* viewport = view->viewport();
  const QPoint from = LabelPoint(notes);
  const QPoint over = LabelPoint(plans);
  QTest::mousePress(viewport, Qt::LeftButton, {}, from);
  // In steps, as a hand moves: past the drag distance, then onto Plans.
  const int steps = 6;
  // The extra i pixels sideways make each move differ from the last. With Plans 18 pixels straight
  // below Notes the offsets are (1,3), (2,6) and so on to (6,18); the move after the loop then
  // lands exactly on the target point.
  for (int i = 1; i <= steps; ++i) {
    QTest::mouseMove(viewport, from + (over - from) * i / steps + QPoint(i, 0));
  }
  QTest::mouseMove(viewport, over);
  ASSERT_TRUE(form->Nestora1->Dragging());
  auto* label3 = dynamic_cast<TLabel*>(form->FindComponent("Label3"));
  EXPECT_EQ(label3->Caption(), "Drop on : " + AsShellNode(plans)->GetNodePath());
  // Passing over Plans must not select it: the dragged node keeps the selection.
  EXPECT_EQ(form->Nestora1->Selected(), notes);

  // Out of the window the drag belongs to the window system. What it offers
  // is read while it runs (a platform whose drag has a loop of its own is
  // cancelled from inside it), or once it has returned.
  QList<QUrl> urls;
  QString text;
  // The running QDrag is a child of the view, so its data can be read without a hook in the
  // control.
  auto readDrag = [&] {
    for (QDrag* drag : view->findChildren<QDrag*>()) {
      urls = drag->mimeData()->urls();
      text = drag->mimeData()->text();
    }
  };
  // Queued before the move below, which may not return until the drag has ended.
  QTimer::singleShot(50, [&] {
    readDrag();
    QDrag::cancel();
  });
  QTest::mouseMove(viewport, QPoint(-200, -200));
  // Still empty when the move returned before the timer fired; the QDrag may then still be a child
  // of the view and can be read now.
  if (urls.isEmpty()) readDrag();
  const QString notesPath = QString::fromStdString(fixture_drive::Root() + "/home/me/Desktop/Notes");
  EXPECT_EQ(urls, QList<QUrl>{QUrl::fromLocalFile(notesPath)});
  EXPECT_EQ(text, notesPath);
  EXPECT_FALSE(form->Nestora1->Dragging());
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(-200, -200));
  EXPECT_TRUE(Has("Notes")) << "nothing was moved";
}

}  // namespace
