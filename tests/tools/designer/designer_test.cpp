// nestora-designer's windows on the Qt back end with the package loaded:
// the palette, placing and arranging a TNestora on the form, the object
// inspector's rows and dialogs, saving and opening, and the question
// before unsaved changes are lost.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <functional>
#include <string>

#include "designer_window.h"
#include "fixture_drive.h"
#include "temp_dir.h"
#include "vcl/peer.h"
#include "vcl/qt_back_end.h"
#include "vcl/tree_view.h"

namespace {

constexpr const char* AboutCaption = "TNestora Component : About";

// Runs action on the first top-level window titled title once it shows.
void WhenShown(const QString& title, std::function<void(QWidget&)> action) {
  // Polls with a timer because a modal dialog keeps its caller waiting: the action has to run from
  // the dialog's own event loop. Callers therefore set this up before the click or close that
  // opens the window.
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, title, action] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && w->windowTitle() == title) {
        // Stopped before the action, which may process events and would otherwise let the timer
        // fire again. The timer is deleted later because this code runs inside its own signal.
        timer->stop();
        timer->deleteLater();
        action(*w);
        return;
      }
    }
  });
  timer->start();
}

class DesignerTest : public ::testing::Test {
 protected:
  DesignerTest() {
    (void)BackEnd();  // makes the QApplication
    // The drive is filled before the window exists, so a placed tree finds Projects with one
    // folder, alpha, and one file, readme.txt.
    fixture_drive::Reset();
    fixture_drive::MakeDir("Projects/alpha");
    fixture_drive::MakeFile("Projects/readme.txt");
    window = std::make_unique<TDesignerWindow>();
    window->LoadPackage(NESTORA_PKG);
    window->show();
    // The main window and the form are waited for separately, as mouse positions and screenshots
    // depend on both being on screen.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Form()));
  }
  ~DesignerTest() override {
    // With the changes marked as saved, nothing is left to ask about when the window goes; a
    // question here would have no one to answer it.
    window->Surface().SetModified(false);
    window.reset();
    QApplication::processEvents();
  }

  QWidget* Form() { return window->Surface().FormWidget(); }
  // Looks the component up anew each time, which gives nullptr once it is deleted and the new
  // object after a form is opened.
  TComponent* Placed() { return window->Surface().Form()->FindComponent("Nestora1"); }

  // A mouse event on the form's window at p of its client area, delivered
  // to the widget under it as the window system would.
  void Mouse(QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
    // childAt finds nothing over the bare form, which then gets the event itself.
    QWidget* target = Form()->childAt(p);
    if (!target) target = Form();
    const QPoint global = Form()->mapToGlobal(p);
    // A move names no button of its own and carries the held ones in buttons; a release names the
    // left button, which is no longer among the held ones.
    QMouseEvent event(type, target->mapFromGlobal(global), global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }
  void Click(QPoint p) {
    Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, p, Qt::NoButton);
  }
  void Drag(QPoint from, QPoint to) {
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // Moves in two steps, as a hand would: from (40, 40) to (100, 70) the first stop is (70, 55).
    Mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    Mouse(QEvent::MouseMove, to, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
  }
  // Chooses TNestora on the palette and clicks the form at p.
  TComponent* PlaceNestora(QPoint p) {
    // The palette button is found by its object name, the class name. Without it the result is
    // nullptr, so callers assert on what they get.
    auto* button = window->Palette().findChild<QToolButton*>("TNestora");
    if (!button) return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    Click(p);
    return Placed();
  }
  QString Value(const QString& row) {
    // A missing row reads as an empty string, so a comparison with an expected value fails instead
    // of crashing.
    QTreeWidgetItem* item = window->Inspector().Row(row);
    return item ? QString::fromStdString(window->Inspector().EditorOf(item)->GetValue()) : "";
  }
  void Set(const QString& row, const QString& text) {
    QTreeWidgetItem* item = window->Inspector().Row(row);
    // Ends only this helper, not the test that called it.
    ASSERT_NE(item, nullptr) << row.toStdString();
    window->Inspector().ApplyText(item, text);
  }

  std::unique_ptr<TDesignerWindow> window;
};

TEST_F(DesignerTest, TheWin32PageHoldsTNestoraWithItsBitmapAndName) {
  ASSERT_EQ(window->Palette().count(), 1);
  EXPECT_EQ(window->Palette().tabText(0), "Win32");
  auto* button = window->Palette().findChild<QToolButton*>("TNestora");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->toolTip(), "TNestora");
  ASSERT_FALSE(button->icon().isNull());
  const QImage icon = button->icon().pixmap(24, 24).toImage();
  EXPECT_EQ(icon.size(), QSize(24, 24));
  // The magenta surround is see-through; the box inside is white.
  EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
  // The mask drops the alpha byte and compares the colour alone.
  EXPECT_EQ(icon.pixel(20, 20) & 0xFFFFFF, 0xFFFFFFu);
  ASSERT_EQ(window->Packages().size(), 1u);
  EXPECT_NE(window->Packages()[0]->Description().find("TNestora"), std::string::npos);
  EXPECT_THROW(window->LoadPackage(NESTORA_PKG), EPackageError) << "loaded twice";
}

TEST_F(DesignerTest, AClickPlacesADesignedNestoraShowingItsTreeAndTheAboutRow) {
  TComponent* tree = PlaceNestora({30, 40});
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->ClassName(), "TNestora");
  EXPECT_TRUE(tree->Designing());
  auto* control = dynamic_cast<TControl*>(tree);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->Left(), 30);
  EXPECT_EQ(control->Top(), 40);
  EXPECT_EQ(window->Surface().Selection(), std::vector<TComponent*>{tree});
  EXPECT_EQ(window->Surface().Placing(), nullptr) << "one click places one";
  EXPECT_TRUE(window->Surface().IsModified());
  // The live tree: the desktop with its items.
  QTreeView* view = QtTreeViewOf(*dynamic_cast<TCustomTreeView*>(tree));
  ASSERT_NE(view, nullptr);
  // The single top row is the desktop, and its children show that the tree is filled at design
  // time too.
  EXPECT_EQ(view->model()->rowCount(), 1);
  EXPECT_GT(view->model()->rowCount(view->model()->index(0, 0)), 0);
  // The About row reads About and has a dialog button.
  QTreeWidgetItem* about = window->Inspector().Row("About");
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(Value("About"), "About");
  QWidget* cell = window->Inspector().itemWidget(about, 1);
  ASSERT_NE(cell, nullptr);
  EXPECT_NE(cell->findChild<QToolButton*>("dialogButton"), nullptr);
  // Brings the row into view, so that the picture taken below includes it.
  window->Inspector().scrollToItem(about);
  QApplication::processEvents();

  TempDir dir;
  const QString file = QString::fromStdString(dir.Path("designer.png"));
  const QImage shot = window->Screenshot();
  ASSERT_TRUE(shot.save(file, "PNG"));
  // The picture has to be wide enough for both windows side by side.
  EXPECT_GE(shot.width(), window->width() + Form()->width());
  // Keeps a copy at a chosen place, since the temporary folder goes at the end of the test.
  if (const char* keep = std::getenv("NESTORA_DESIGNER_SCREENSHOT")) shot.save(keep, "PNG");
  // The form's part shows the white tree on the grey form.
  const QPoint inTree =
      Form()->geometry().topLeft() - window->geometry().topLeft() + QPoint(150, 250);
  // The point is (150, 250) on the form. The tree starts at (30, 40), which puts the point (120,
  // 210) inside it.
  EXPECT_EQ(shot.pixel(inTree) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(DesignerTest, RootDirAndOptionsSetInTheInspectorRebuildTheTree) {
  TComponent* tree = PlaceNestora({10, 10});
  ASSERT_NE(tree, nullptr);
  // Turned off so that the path in RootDir decides where the tree starts.
  Set("RootUsePIDL", "False");
  Set("RootDir", "C:\\Projects");
  auto& nodes = *dynamic_cast<TCustomTreeView*>(tree)->Items();
  ASSERT_NE(nodes.GetFirstNode(), nullptr);
  EXPECT_EQ(nodes.GetFirstNode()->Text(), "Projects");
  // Only alpha counts while files are left out; adding TF_NONFOLDERS below brings in readme.txt
  // and makes it 2.
  EXPECT_EQ(nodes.GetFirstNode()->Count(), 1) << "folders only";
  // Options through its element rows.
  QTreeWidgetItem* options = window->Inspector().Row("Options");
  ASSERT_NE(options, nullptr);
  QTreeWidgetItem* files = nullptr;
  // Each element of the set has a child row, found by the name in its first column.
  for (int i = 0; i < options->childCount(); ++i) {
    if (options->child(i)->text(0) == "TF_NONFOLDERS") files = options->child(i);
  }
  ASSERT_NE(files, nullptr);
  window->Inspector().ApplyText(files, "True");
  // Changing an element has to update the set's row as well, both the value behind it and the text
  // it shows.
  EXPECT_EQ(Value("Options"), "[TF_FOLDERS,TF_NONFOLDERS]");
  EXPECT_EQ(options->text(1), "[TF_FOLDERS,TF_NONFOLDERS]");
  EXPECT_EQ(nodes.GetFirstNode()->Count(), 2);
}

TEST_F(DesignerTest, TheAboutDialogOpensFromItsRowAndClosesByOkOrItsCloseBox) {
  ASSERT_NE(PlaceNestora({10, 10}), nullptr);
  // Placing the component counted as a change; clearing it lets the last check speak for the
  // dialog alone.
  window->Surface().SetModified(false);
  QTreeWidgetItem* about = window->Inspector().Row("About");
  ASSERT_NE(about, nullptr);
  auto* button = window->Inspector().itemWidget(about, 1)->findChild<QToolButton*>("dialogButton");
  ASSERT_NE(button, nullptr);
  for (bool byOk : {true, false}) {
    bool seen = false;
    // The click below returns only after the dialog has closed, so the action can use these locals
    // by reference and seen is settled right afterwards.
    WhenShown(AboutCaption, [&](QWidget& dialog) {
      seen = true;
      EXPECT_TRUE(dialog.isModal());
      EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "a fixed dialog frame";
      if (byOk) {
        auto* ok = dialog.findChild<QPushButton*>();
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), "&Ok");
        QTest::mouseClick(ok, Qt::LeftButton);
      } else {
        dialog.close();
      }
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(seen);
  }
  EXPECT_FALSE(window->Surface().IsModified()) << "the About dialog changes nothing";
}

TEST_F(DesignerTest, TheSelectionMovesResizesAndGoes) {
  TComponent* tree = PlaceNestora({20, 20});
  ASSERT_NE(tree, nullptr);
  auto* control = dynamic_cast<TControl*>(tree);
  const int width = control->Width();
  const int height = control->Height();
  // Takes hold of the tree at (40, 40), inside its top left part, and moves it by (60, 30): from
  // (20, 20) to (80, 50).
  Drag({40, 40}, {100, 70});
  EXPECT_EQ(control->Left(), 80);
  EXPECT_EQ(control->Top(), 50);
  EXPECT_EQ(Value("Left"), "80");
  // From the bottom right handle.
  const QPoint corner(80 + width, 50 + height);
  // The handle sits on the corner, so dragging it by (30, 20) changes the size by that much and
  // leaves the position alone.
  Drag(corner, corner + QPoint(30, 20));
  EXPECT_EQ(control->Width(), width + 30);
  EXPECT_EQ(control->Height(), height + 20);
  EXPECT_EQ(control->Left(), 80);
  // A click beside it selects the form.
  Click({5, Form()->height() - 5});
  EXPECT_TRUE(window->Surface().Selection().empty());
  EXPECT_EQ(Value("Name"), "Form1");
  // Inside the tree again, which now starts at (80, 50). It must be selected for the Delete key to
  // act on it.
  Click({100, 100});
  ASSERT_EQ(window->Surface().Selection().size(), 1u);
  QTest::keyClick(Form(), Qt::Key_Delete);
  EXPECT_EQ(Placed(), nullptr);
  // With the component gone, the inspector falls back to the form.
  EXPECT_EQ(Value("Name"), "Form1");
}

TEST_F(DesignerTest, ASavedFormHasNoAboutAndOpensAsItWasSaved) {
  TComponent* tree = PlaceNestora({10, 10});
  ASSERT_NE(tree, nullptr);
  Set("RootUsePIDL", "False");
  Set("RootDir", "C:\\Projects");
  TempDir dir;
  const QString file = QString::fromStdString(dir.Path("form.dfm"));
  ASSERT_TRUE(window->SaveFile(file));
  EXPECT_FALSE(window->Surface().IsModified());
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // Kept for the end of the test, where the form read back must write exactly this text.
  const std::string text = saved.readAll().toStdString();
  EXPECT_EQ(text.find("About"), std::string::npos) << text;
  EXPECT_NE(text.find("RootDir = 'C:\\Projects'"), std::string::npos) << text;

  // With the form itself in the inspector, which goes with it.
  window->Surface().Select({});
  // Opening replaces the form and its components, so tree is not used after this and the component
  // is looked up again.
  window->OpenFile(file);
  TComponent* read = Placed();
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->Designing());
  EXPECT_EQ(GetPropText(*read, "RootDir"), "C:\\Projects");
  EXPECT_EQ(window->Surface().FormText(), text);
  EXPECT_FALSE(window->Surface().IsModified());
}

TEST_F(DesignerTest, ClosingWithUnsavedChangesAsksAndCancelKeepsTheWindow) {
  ASSERT_NE(PlaceNestora({10, 10}), nullptr);
  bool asked = false;
  WhenShown(window->windowTitle().startsWith("Nestora Designer") ? "Nestora Designer" : "",
            [&](QWidget& box) {
              asked = true;
              auto* message = qobject_cast<QMessageBox*>(&box);
              ASSERT_NE(message, nullptr);
              message->button(QMessageBox::Cancel)->click();
            });
  // close waits in the question until the action presses Cancel, and then reports that the window
  // stayed open.
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(asked);
  EXPECT_TRUE(window->isVisible());
  // Cancel must not drop the changes either; the fixture's destructor clears the mark before it
  // closes the window.
  EXPECT_TRUE(window->Surface().IsModified());
}

}  // namespace
