/*
 * Builds a shown form with a client-aligned tree view for each test, takes it down again, and
 * turns tree nodes into model indexes and points to click on. The mirror check runs pending events
 * and then walks nodes and model rows side by side. Separately, a message handler gathers Qt's
 * warnings in one list while a collector object lives.
 */
#include "qt_fixture.h"

#include <QApplication>
#include <QTest>

namespace {

// Shared by the whole file because Qt's handler is a plain function that carries no object, so one
// collector may live at a time.
std::vector<std::string>* collected = nullptr;
QtMessageHandler previous = nullptr;

void Collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (collected && type != QtDebugMsg && type != QtInfoMsg) {
    collected->push_back(message.toStdString());
  }
  if (previous) previous(type, context, message);
}

}  // namespace

TQtWarnings::TQtWarnings() {
  collected = new std::vector<std::string>();
  previous = qInstallMessageHandler(Collect);
}

TQtWarnings::~TQtWarnings() {
  // The old handler comes back before the list is deleted, so that no message is added to a freed
  // list.
  qInstallMessageHandler(previous);
  delete collected;
  collected = nullptr;
}

const std::vector<std::string>& TQtWarnings::Messages() const { return *collected; }

QtTreeTest::QtTreeTest() {
  form = new TForm(nullptr);
  form->SetBounds(100, 80, 320, 400);
  form->SetCaption("Tree");
  view = new TTestTree(form);
  view->SetParent(form);
  view->SetAlign(alClient);
  checker = std::make_unique<TTreeModelChecker>(*view);
  form->Show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(QtWidgetOf(*form)));
}

QtTreeTest::~QtTreeTest() {
  // The checker was made on the view, which goes with the form, so it has to go first.
  checker.reset();
  TComponent::Free(form);
  Settle();
}

QModelIndex QtTreeTest::IndexOf(TTreeNode* node) {
  if (!node) return {};
  // Climbs to the top level, where a null parent gives the invalid index that Qt uses for the
  // root.
  return Tree().model()->index(node->Index(), 0, IndexOf(node->Parent()));
}

void QtTreeTest::Settle() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  // Closed editors and retired widgets go now, not when a loop returns.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QPoint QtTreeTest::ButtonPoint(TTreeNode* node) {
  const QRect item = Tree().visualRect(IndexOf(node));
  // The button lies in the indentation left of the item: with an item at 40 and an indentation of
  // 20, x is 30.
  return {item.left() - Tree().indentation() / 2, item.center().y()};
}

QPoint QtTreeTest::LabelPoint(TTreeNode* node) {
  const TRect label = node->DisplayRect(true);
  return {(label.Left + label.Right) / 2, (label.Top + label.Bottom) / 2};
}

void QtTreeTest::ExpectMirrored() {
  Settle();
  ExpectMirroredBelow(nullptr, {});
  EXPECT_EQ(Tree().currentIndex(), IndexOf(view->Selected()));
}

void QtTreeTest::ExpectMirroredBelow(TTreeNode* parent, const QModelIndex& index) {
  const QAbstractItemModel& model = *Tree().model();
  const int count = parent ? parent->Count() : Nodes().TopLevelCount();
  // Unequal counts end the walk at this level, as the rows below could not be paired.
  ASSERT_EQ(model.rowCount(index), count);
  for (int i = 0; i < count; ++i) {
    TTreeNode* node = parent ? parent->Item(i) : Nodes().TopLevelItem(i);
    const QModelIndex child = model.index(i, 0, index);
    EXPECT_EQ(model.data(child).toString().toStdString(), node->Text());
    if (node->IsVisible()) {
      EXPECT_EQ(Tree().isExpanded(child), node->Expanded()) << node->Text();
    }
    ExpectMirroredBelow(node, child);
  }
}
