// Label editing on the Qt tree: the control decides at the start
// (ReadOnly, CanEdit) and on the committed text (OnEdited).
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <utility>

#include "qt_fixture.h"

namespace {

class EditTest : public QtTreeTest {
 protected:
  // The node is selected because F2 edits the tree's current item. The second node gives the tests
  // another row to click on, change or select.
  EditTest() {
    node = Nodes().AddChild(nullptr, "old name");
    Nodes().AddChild(nullptr, "neighbour");
    view->SetSelected(node);
    Settle();
  }

  // Null while no editor is open on the node, so tests also use it to ask whether there is one.
  // The index is worked out again on each call, because rows may have moved.
  QLineEdit* Editor() { return qobject_cast<QLineEdit*>(Tree().indexWidget(IndexOf(node))); }
  QString Shown() { return Tree().model()->data(IndexOf(node)).toString(); }
  // Replaces the whole text and then sends the key that ends the edit: Return commits, Escape
  // cancels. A missing editor fails the test but only leaves this helper, not the calling test.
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
  // Comparing the whole list also shows that the question was asked only once.
  EXPECT_EQ(view->editAsked, std::vector<std::string>{"old name"});
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_FALSE(view->IsEditing());
  // Looks through the whole viewport, as an editor left behind need not belong to the node's index
  // any more.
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
  // The handler gets the text by reference, and what it leaves there becomes the label: "new name"
  // goes in and "new name!" is stored.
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
  // A refusal is made by putting the node's present text back into the string.
  view->OnEdited = [&](TObject*, TTreeNode* n, std::string& s) { s = n->Text(); };
  QTest::keyClick(&Tree(), Qt::Key_F2);
  QLineEdit* editor = Editor();
  ASSERT_NE(editor, nullptr);
  editor->setText("refused");
  // Commits straight through the model while the editor is still open, and the refused text has to
  // be reported as not set. Escape then ends the edit without a second commit.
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
  // Unlike the refusal above, the handler must not even be asked.
  Type("typed", Qt::Key_Escape);
  EXPECT_FALSE(edited);
  EXPECT_FALSE(view->IsEditing());
  EXPECT_EQ(node->Text(), "old name");
}

TEST_F(EditTest, AClickOnTheSelectedLabelEditsIt) {
  QTest::mouseClick(&Viewport(), Qt::LeftButton, {}, LabelPoint(node));
  // The edit starts only once the click can no longer become a double click, so the test waits
  // slightly longer than that interval.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  EXPECT_EQ(view->editAsked, std::vector<std::string>{"old name"});
  EXPECT_NE(Editor(), nullptr);
}

TEST_F(EditTest, TheEditorSelectsThePartTheViewNamesAndTypingReplacesIt) {
  // The optional count goes to the view's EditSelection, and with none the base class decides.
  // Typing replaces only what is selected: with 12 bytes of "report.draft.txt", the length of
  // "report.draft", typing "final" leaves "final.txt". In "größe.txt" the ö and ß take two bytes
  // each, so 7 bytes are the five characters "größe". A count past the end, such as 99 for
  // "a.txt", selects everything.
  struct Case {
    std::string label;
    std::optional<std::size_t> bytes;
    QString selected;
    QString typed;
    std::string result;
  };
  const Case cases[] = {
      {"old name", std::nullopt, "old name", "new", "new"},
      {"report.draft.txt", 12, "report.draft", "final", "final.txt"},
      {"größe.txt", 7, "größe", "maß", "maß.txt"},  // bytes, not characters
      {"a.txt", 99, "a.txt", "b", "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    node->SetText(c.label);
    view->editSelection = c.bytes;
    QTest::keyClick(&Tree(), Qt::Key_F2);
    QLineEdit* editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->selectedText(), c.selected);
    QTest::keyClicks(editor, c.typed);
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    EXPECT_EQ(node->Text(), c.result);
  }
}

TEST_F(EditTest, LosingTheFocusCommits) {
  // A child of the form's window, so that the focus can move to it. It leaves the scope before the
  // fixture frees the form, which therefore does not delete it a second time.
  QLineEdit elsewhere(QtWidgetOf(*form));
  elsewhere.show();
  // Focus moves only inside the active window.
  QtWidgetOf(*form)->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidgetOf(*form)));
  QTest::keyClick(&Tree(), Qt::Key_F2);
  ASSERT_NE(Editor(), nullptr);
  // Opening the editor selected the whole label, so the typing replaces it.
  QTest::keyClicks(Editor(), "moved on");
  elsewhere.setFocus();
  Settle();
  EXPECT_EQ(node->Text(), "moved on");
  EXPECT_FALSE(view->IsEditing());
  EXPECT_EQ(Editor(), nullptr);
}

TEST_F(EditTest, AClickOnAnotherRowCommitsAndSelectsIt) {
  TTreeNode* neighbour = node->getNextSibling();
  QTest::keyClick(&Tree(), Qt::Key_F2);
  ASSERT_NE(Editor(), nullptr);
  QTest::keyClicks(Editor(), "clicked away");
  // One click has to do both: end the edit with its text kept, and select the row that was
  // clicked.
  QTest::mouseClick(&Viewport(), Qt::LeftButton, {}, LabelPoint(neighbour));
  Settle();
  EXPECT_EQ(node->Text(), "clicked away");
  EXPECT_FALSE(view->IsEditing());
  EXPECT_EQ(view->Selected(), neighbour);
  EXPECT_TRUE(Viewport().findChildren<QLineEdit*>().isEmpty());
}

TEST_F(EditTest, ARefusalThatShowsAMessageBoxPutsTheOldLabelBack) {
  int boxes = 0;
  view->OnEdited = [&](TObject*, TTreeNode* n, std::string& s) {
    // Set up before the box opens, because MessageBox returns only when the box is closed and its
    // own event loop has to run the timer.
    QTimer::singleShot(50, qApp, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    ++boxes;
    Application->MessageBox("That name is taken.", "Rename", MB_OK | MB_ICONERROR);
    // The commit is still waiting for this handler, so the node holds its old text and can give it
    // back.
    s = n->Text();
  };
  QTest::keyClick(&Tree(), Qt::Key_F2);
  ASSERT_NE(Editor(), nullptr);
  QTest::keyClicks(Editor(), "taken");
  QTest::keyClick(Editor(), Qt::Key_Return);
  Settle();
  EXPECT_EQ(boxes, 1);  // the box taking the focus commits nothing more
  EXPECT_EQ(node->Text(), "old name");
  EXPECT_EQ(Shown(), "old name");
  EXPECT_FALSE(view->IsEditing());
  EXPECT_TRUE(Viewport().findChildren<QLineEdit*>().isEmpty());
}

TEST_F(EditTest, DeletingTheEditedNodeClosesTheEditor) {
  QTest::keyClick(&Tree(), Qt::Key_F2);
  ASSERT_NE(Editor(), nullptr);
  // Deletes the node with its editor open and outside a bracket; from here on node must not be
  // used, so the checks go to the view and the viewport.
  node->Delete();
  Settle();
  EXPECT_FALSE(view->IsEditing());
  EXPECT_TRUE(Viewport().findChildren<QLineEdit*>().isEmpty());
}

// A bracket's structural change resets the view's model; the edit under
// way goes on through it with what was typed, wherever its node moved.
TEST_F(EditTest, AnEditGoesOnThroughChangesElsewhereInABracket) {
  TTreeNode* neighbour = node->getNextSibling();
  Nodes().AddChild(neighbour, "child");
  TTreeNode* folder = Nodes().AddChild(nullptr, "folder");
  Nodes().AddChild(folder, "zz");
  // The fixture's node is replaced by one inside a folder, so that Editor() and the checks below
  // follow a node that has siblings and can change its row.
  node = Nodes().AddChild(folder, "old name");
  folder->Expand(false);
  view->SetSelected(node);
  // Arguments are swapped, which sorts in descending order. By the last case the folder holds
  // first, zz and old name, and sorting gives zz, old name, first, so the edited node moves from
  // row 2 to row 1. The typed text plays no part, as it is not committed yet.
  const auto reversed = [](TTreeNode* a, TTreeNode* b, std::intptr_t) {
    return b->Text().compare(a->Text());
  };
  // The cases build on each other and their order matters: the row put in front of the node by the
  // third is still there when the fourth sorts.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"a row added elsewhere", [&] { Nodes().AddChild(neighbour, "added"); }},
      {"a row removed elsewhere", [&] { neighbour->GetFirstChild()->Delete(); }},
      {"a row added before it", [&] { Nodes().AddChildFirst(folder, "first"); }},
      {"its siblings sorted", [&] { folder->CustomSort(reversed, 0); }},
  };
  for (const auto& [what, change] : changes) {
    node->SetText("old name");
    QTest::keyClick(&Tree(), Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr) << what;
    QTest::keyClicks(Editor(), "typed");
    // Selects "yp" in "typed", so that the check below covers the selection as well as the text.
    Editor()->setSelection(1, 2);
    Nodes().BeginUpdate();
    change();
    Nodes().EndUpdate();
    Settle();
    EXPECT_TRUE(view->IsEditing()) << what;
    QLineEdit* editor = Editor();
    ASSERT_NE(editor, nullptr) << what;
    EXPECT_EQ(editor->text(), "typed") << what;
    EXPECT_EQ(editor->selectionStart(), 1) << what;
    EXPECT_EQ(editor->selectedText(), "yp") << what;
    // End drops the selection and moves to the end of the text. Without it " more" would replace
    // "yp".
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, " more");
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    EXPECT_EQ(node->Text(), "typed more") << what;
    EXPECT_FALSE(view->IsEditing()) << what;
    EXPECT_EQ(Editor(), nullptr) << what;
  }
}

TEST_F(EditTest, AnEditWhoseNodeGoesInABracketEndsAndTheNextOneOpens) {
  TTreeNode* neighbour = node->getNextSibling();
  QTest::keyClick(&Tree(), Qt::Key_F2);
  ASSERT_NE(Editor(), nullptr);
  Nodes().BeginUpdate();
  // Here the edited node itself goes while the bracket is open, together with another change, so
  // there is nothing for the edit to return to.
  node->Delete();
  Nodes().AddChild(nullptr, "added");
  Nodes().EndUpdate();
  Settle();
  EXPECT_FALSE(view->IsEditing());
  EXPECT_TRUE(Viewport().findChildren<QLineEdit*>().isEmpty());
  view->SetSelected(neighbour);
  QTest::keyClick(&Tree(), Qt::Key_F2);
  EXPECT_TRUE(view->IsEditing());
  // Asks for the neighbour's index directly, because Editor() would look up the deleted node.
  EXPECT_NE(Tree().indexWidget(IndexOf(neighbour)), nullptr);
}

TEST_F(EditTest, EditTextFromCodeOpensTheEditor) {
  EXPECT_TRUE(node->EditText());
  EXPECT_NE(Editor(), nullptr);
  node->EndEdit(true);
  // The closed editor is deleted later by Qt, and Settle runs that deletion before the check.
  Settle();
  EXPECT_EQ(Editor(), nullptr);
}

}  // namespace
