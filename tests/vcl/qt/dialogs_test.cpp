// Popup menus and message boxes on Qt: what the person picks comes back
// as the window system's answers.
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "qt_fixture.h"
#include "vcl/menus.h"
#include "winapi/menu.h"

namespace {

// Runs answer on the modal window once it is up; closes whatever is
// still up a while later, so a failing answer cannot hang the test.
void WhenShown(std::function<void()> answer) {
  // Has to be called before the menu or box opens, because that call blocks. The event loop it
  // runs inside is what lets these timers fire.
  QTimer::singleShot(50, qApp, std::move(answer));
  QTimer::singleShot(5000, qApp, [] {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
}

// Null when no popup is open or when the open one is not a menu.
QMenu* ShownMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

QAction* ActionNamed(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions()) {
    // Compares the whole text, mnemonic included, so the default item is found as "&Open" and not
    // as "Open".
    if (a->text() == text) return a;
  }
  return nullptr;
}

TEST_F(QtTreeTest, APopupMenuShowsTheItemsAndGivesTheChosenCommand) {
  HMENU menu = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  AppendMenuA(sub, MF_STRING, 30, "Inner");
  AppendMenuA(menu, MF_STRING | MF_DEFAULT, 10, "&Open");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING | MF_GRAYED, 11, "Grayed");
  AppendMenuA(menu, MF_STRING | MF_CHECKED, 12, "Checked");
  // With MF_POPUP the argument that otherwise holds the command carries the submenu's handle.
  AppendMenuA(menu, MF_POPUP, reinterpret_cast<std::uintptr_t>(sub), "More");
  // Filled in while the menu is open and checked after it has closed. If no menu came up, the
  // fields keep their zero and false values and the expectations fail.
  struct Seen {
    int count = 0;
    bool separator = false, grayed = false, checked = false, isDefault = false, submenu = false;
  } seen;
  WhenShown([&] {
    QMenu* shown = ShownMenu();
    if (!shown) return;
    const QList<QAction*> actions = shown->actions();
    seen.count = static_cast<int>(actions.size());
    // The size is checked first, so that a menu with too few entries gives false instead of an
    // index out of range.
    seen.separator = actions.size() > 1 && actions[1]->isSeparator();
    seen.grayed = !ActionNamed(shown, "Grayed")->isEnabled();
    seen.checked = ActionNamed(shown, "Checked")->isChecked();
    seen.isDefault = shown->defaultAction() == ActionNamed(shown, "&Open");
    seen.submenu = ActionNamed(shown, "More")->menu() != nullptr;
    // Makes the item current without the mouse, so that Return chooses it.
    shown->setActiveAction(ActionNamed(shown, "Checked"));
    QTest::keyClick(shown, Qt::Key_Return);
  });
  // TPM_RETURNCMD makes the chosen item's number the result of the call, here 12 for "Checked".
  const int command = TrackPopupMenu(menu, TPM_RETURNCMD, 50, 60, 0, view->Handle(), nullptr);
  // The submenu belongs to the menu it was appended to and is destroyed with it, so it gets no
  // call of its own.
  DestroyMenu(menu);
  EXPECT_EQ(command, 12);
  // Open, the separator, Grayed, Checked and More: the separator counts as an entry.
  EXPECT_EQ(seen.count, 5);
  EXPECT_TRUE(seen.separator);
  EXPECT_TRUE(seen.grayed);
  EXPECT_TRUE(seen.checked);
  EXPECT_TRUE(seen.isDefault);
  EXPECT_TRUE(seen.submenu);
}

TEST_F(QtTreeTest, ADismissedPopupMenuGivesZero) {
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 10, "Open");
  WhenShown([] {
    if (QMenu* shown = ShownMenu()) shown->close();
  });
  // Zero can stand for no choice because the one item of this menu has the number 10.
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 60, 0, view->Handle(), nullptr), 0);
  DestroyMenu(menu);
}

struct BoxCase {
  const char* name;
  UINT flags;
  QMessageBox::StandardButton press;  // NoButton: Escape
  int answer;
};

// gtest appends this to the test's name, so the names in the table must be unique and made of
// letters, digits and underscores.
std::string BoxName(const ::testing::TestParamInfo<BoxCase>& param) { return param.param.name; }

class MessageBoxTest : public QtTreeTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxTest, ButtonsAndAnswers) {
  const BoxCase c = GetParam();
  std::vector<int> buttons;
  WhenShown([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    // The buttons are noted before one is pressed, since the box is gone once the call returns.
    for (QAbstractButton* b : box->buttons()) buttons.push_back(box->standardButton(b));
    if (c.press == QMessageBox::NoButton) {
      // Stands for Escape. The table expects IDCANCEL where there is a Cancel button, and IDOK
      // where OK is the only one.
      box->reject();
    } else {
      box->button(c.press)->click();
    }
  });
  EXPECT_EQ(Application->MessageBox("Text", "Caption", c.flags), c.answer);
  // Only the number of buttons is compared here. Which button gives which answer is checked by
  // pressing it.
  EXPECT_EQ(buttons.size(), MessageBoxButtons(c.flags).size());
}

INSTANTIATE_TEST_SUITE_P(
    Flags, MessageBoxTest,
    ::testing::Values(BoxCase{"Ok", MB_OK, QMessageBox::Ok, IDOK},
                      BoxCase{"OkEscape", MB_OK | MB_ICONERROR, QMessageBox::NoButton, IDOK},
                      BoxCase{"OkCancelEscape", MB_OKCANCEL, QMessageBox::NoButton, IDCANCEL},
                      BoxCase{"YesNo", MB_YESNO | MB_ICONQUESTION, QMessageBox::No, IDNO},
                      BoxCase{"YesNoCancel", MB_YESNOCANCEL | MB_DEFBUTTON2, QMessageBox::Yes,
                              IDYES},
                      BoxCase{"AbortRetryIgnore", MB_ABORTRETRYIGNORE, QMessageBox::Ignore,
                              IDIGNORE},
                      BoxCase{"RetryCancel", MB_RETRYCANCEL, QMessageBox::Retry, IDRETRY}),
    BoxName);

TEST_F(QtTreeTest, TheScreenCursorOverridesAndComesBack) {
  Screen->SetCursor(crHourGlass);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // Qt keeps override cursors on a stack, so a null cursor afterwards shows that the first one was
  // taken off and not covered by another.
  Screen->SetCursor(crDefault);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(QtTreeTest, ClosingTheMainFormEndsRun) {
  Application->SetMainForm(form);
  // The timer fires only once Run has started the event loop, so the close arrives while the
  // application is running.
  QTimer::singleShot(0, qApp, [&] { QtWidgetOf(*form)->close(); });
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(QtWidgetOf(*form)->isVisible());
  // The fixture frees the form after the test, so the application must not keep pointing to it.
  Application->SetMainForm(nullptr);
}

TEST_F(QtTreeTest, AUserResizeReachesTheFormAndItsAlignedTree) {
  // Resizes the widget and not the form, as a person dragging the border would. The new size has
  // to travel from the widget to the form, on to the client-aligned view, and from there to the
  // tree's own widget.
  QtWidgetOf(*form)->resize(500, 300);
  Settle();
  EXPECT_EQ(form->Width(), 500);
  EXPECT_EQ(form->Height(), 300);
  EXPECT_EQ(view->Width(), 500);
  EXPECT_EQ(Tree().width(), 500);
}

}  // namespace
