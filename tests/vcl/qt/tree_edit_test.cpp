// Label editing on the Qt tree: the control decides at the start
// (ReadOnly, CanEdit) and on the committed text (OnEdited).
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "qt_fixture.h"

namespace {

class EditTest : public QtTreeTest {
 protected:
  EditTest() {
    node = Nodes().AddChild(nullptr, "old name");
    Nodes().AddChild(nullptr, "neighbour");
    view->SetSelected(node);
    Settle();
  }

  QLineEdit* Editor() { return qobject_cast<QLineEdit*>(Tree().indexWidget(IndexOf(node))); }
  QString Shown() { return Tree().model()->data(IndexOf(node)).toString(); }
  void Type(const QString& text, Qt::Key end) {
    QLineEdit* editor = Editor();
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    QTest::keyClick(editor, end);
    Settle();
  }

  TTreeNode* node;
};

TEST_F(EditTest, F2AsksCanEditAndARefusalOpensNoEditor) {
  view->allowEdit = false;
  QTest::keyClick(&Tree(), Qt::Key_F2);
  EXPECT_EQ(view->editAsked, std::vector<std::string>{"old name"});
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_FALSE(view->IsEditing());
  EXPECT_TRUE(Viewport().findChildren<QLineEdit*>().isEmpty());
}

TEST_F(EditTest, ReadOnlyOpensNoEditorWithoutAsking) {
  view->SetReadOnly(true);
  QTest::keyClick(&Tree(), Qt::Key_F2);
  EXPECT_TRUE(view->editAsked.empty());
  EXPECT_EQ(Editor(), nullptr);
}

TEST_F(EditTest, ACommittedTextGoesThroughOnEdited) {
  std::vector<std::string> edited;
  view->OnEdited = [&](TObject*, TTreeNode*, std::string& s) {
    edited.push_back(s);
    s += "!";
  };
  QTest::keyClick(&Tree(), Qt::Key_F2);
  ASSERT_TRUE(view->IsEditing());
  Type("new name", Qt::Key_Return);
  EXPECT_EQ(edited, std::vector<std::string>{"new name"});
  EXPECT_EQ(node->Text(), "new name!");
  EXPECT_EQ(Shown(), "new name!");
  EXPECT_FALSE(view->IsEditing());
}

TEST_F(EditTest, OnEditedRefusesTheTextAndTheOldOneStays) {
  view->OnEdited = [&](TObject*, TTreeNode* n, std::string& s) { s = n->Text(); };
  QTest::keyClick(&Tree(), Qt::Key_F2);
  QLineEdit* editor = Editor();
  ASSERT_NE(editor, nullptr);
  editor->setText("refused");
  EXPECT_FALSE(Tree().model()->setData(IndexOf(node), "refused", Qt::EditRole));
  QTest::keyClick(editor, Qt::Key_Escape);
  Settle();
  EXPECT_EQ(node->Text(), "old name");
  EXPECT_EQ(Shown(), "old name");
  // And through the editor itself.
  QTest::keyClick(&Tree(), Qt::Key_F2);
  Type("refused again", Qt::Key_Return);
  EXPECT_EQ(node->Text(), "old name");
  EXPECT_EQ(Shown(), "old name");
  EXPECT_FALSE(view->IsEditing());
}

TEST_F(EditTest, EscapeCancelsWithoutOnEdited) {
  bool edited = false;
  view->OnEdited = [&](TObject*, TTreeNode*, std::string&) { edited = true; };
  QTest::keyClick(&Tree(), Qt::Key_F2);
  Type("typed", Qt::Key_Escape);
  EXPECT_FALSE(edited);
  EXPECT_FALSE(view->IsEditing());
  EXPECT_EQ(node->Text(), "old name");
}

TEST_F(EditTest, AClickOnTheSelectedLabelEditsIt) {
  QTest::mouseClick(&Viewport(), Qt::LeftButton, {}, LabelPoint(node));
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  EXPECT_EQ(view->editAsked, std::vector<std::string>{"old name"});
  EXPECT_NE(Editor(), nullptr);
}

TEST_F(EditTest, DeletingTheEditedNodeClosesTheEditor) {
  QTest::keyClick(&Tree(), Qt::Key_F2);
  ASSERT_NE(Editor(), nullptr);
  node->Delete();
  Settle();
  EXPECT_FALSE(view->IsEditing());
  EXPECT_TRUE(Viewport().findChildren<QLineEdit*>().isEmpty());
}

TEST_F(EditTest, EditTextFromCodeOpensTheEditor) {
  EXPECT_TRUE(node->EditText());
  EXPECT_NE(Editor(), nullptr);
  node->EndEdit(true);
  Settle();
  EXPECT_EQ(Editor(), nullptr);
}

}  // namespace
