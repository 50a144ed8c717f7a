/*
 * Shows a NestoraTreeWidget in a real window over a freshly filled fixture drive for each test.
 * One QApplication serves the whole process, while window and widget are built in SetUp and
 * deleted in TearDown. The allocator's block count taken before the widget exists must be reached
 * again after Settle has run the pending deletions. The helpers find nodes and points for the
 * tests to act on.
 */
#include "widget_fixture.h"

#include <QApplication>
#include <QTest>

#include "control/nestora.h"
#include "fixture_drive.h"
#include "shellapi/shell.h"

void WidgetTest::SetUpTestSuite() {
  // The program's own application, made before anything of ours, as a Qt
  // program does; it lives until the process ends.
  if (QApplication::instance()) return;
  // QApplication keeps references to argc and argv, so they must live as long as it does.
  static int argc = 1;
  static char name[] = "qt_widget_tests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

void WidgetTest::SetUp() {
  fixture_drive::Reset();
  fixture_drive::MakeDir("Projects/Alpha");
  fixture_drive::MakeDir("Documents");
  fixture_drive::MakeFile("readme.txt");
  fixture_drive::MakeFile("notes.md");
  liveBlocks = ShellMallocLiveBlocks();
  window = new QMainWindow;
  window->resize(420, 360);
  widget = new NestoraTreeWidget;
  widget->setRootDirectory(HostPath(""));
  window->setCentralWidget(widget);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  Settle();
}

void WidgetTest::TearDown() {
  delete window.data();
  Settle();
  EXPECT_EQ(ShellMallocLiveBlocks(), liveBlocks) << "item ID lists were not given back";
}

QString WidgetTest::HostPath(const std::string& rel) {
  return QString::fromStdString(rel.empty() ? fixture_drive::Root()
                                            : fixture_drive::Root() + "/" + rel);
}

void WidgetTest::Settle() {
  QCoreApplication::processEvents();
  // processEvents leaves deferred deletions waiting when called outside an event loop, so they are
  // sent explicitly.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTreeView& WidgetTest::ViewOf(NestoraTreeWidget& w) {
  auto* view = w.findChild<QTreeView*>();
  EXPECT_NE(view, nullptr);
  return *view;
}

// Looks only at the direct children of the first root, not deeper.
TTreeNode* WidgetTest::Child(NestoraTreeWidget& w, const std::string& text) {
  TTreeNode* root = w.control()->Items()->GetFirstNode();
  for (TTreeNode* n = root ? root->GetFirstChild() : nullptr; n; n = n->getNextSibling()) {
    if (n->Text() == text) return n;
  }
  ADD_FAILURE() << "no node " << text;
  return nullptr;
}

QPoint WidgetTest::LabelMiddle(TTreeNode* node) {
  const TRect r = node->DisplayRect(true);
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}
