// The standard controls on Qt widgets: a form read from its description
// shows its state, and what a person does reaches the controls once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <memory>
#include <string>

#include "vcl/com_ctrls.h"
#include "vcl/ext_ctrls.h"
#include "vcl/form_reader.h"
#include "vcl/forms.h"
#include "vcl/qt_back_end.h"

namespace {

// A raw literal, so that the backslash in the caption 'C:\' needs no escape. No handlers are named
// in it; the fixture binds them in code. ActivePage and ItemIndex come before the sheet and the
// items they refer to.
const char* const Description = R"(object Form1: TForm
  Left = 100
  Top = 80
  Width = 420
  Height = 330
  Caption = 'Controls'
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  object Strip: TPanel
    Height = 25
    Align = alTop
    Alignment = taLeftJustify
    BevelOuter = bvNone
    Caption = 'C:\'
  end
  object Pages: TPageControl
    Top = 30
    Width = 400
    Height = 260
    ActivePage = First
    object First: TTabSheet
      Caption = 'Standard features'
      object Caption1: TLabel
        Left = 8
        Caption = 'Selected Path : '
      end
      object Path: TEdit
        Left = 8
        Top = 16
        Width = 225
        Height = 21
        Text = 'Path'
      end
      object Box: TCheckBox
        Left = 8
        Top = 48
        Width = 145
        Height = 17
        Hint = 'Property : UpdAuto'
        Caption = 'Auto Update (on Expand)'
        Checked = True
        ParentShowHint = False
        ShowHint = True
      end
      object Go: TButton
        Left = 8
        Top = 72
        Width = 75
        Height = 25
        Caption = '&Update'
      end
    end
    object Second: TTabSheet
      Caption = 'File options'
      object Order: TRadioGroup
        Left = 8
        Top = 8
        Width = 240
        Height = 80
        Caption = 'FileSortOrder'
        Columns = 2
        ItemIndex = 0
        Items.Strings = (
          'so_Name'
          'so_Size'
          'so_Type')
      end
    end
  end
end
)";

template <class W>
W* WidgetOf(TWinControl& control) {
  // Null when the widget behind the control is not a W, so a test can check the kind of widget as
  // well as its state.
  return dynamic_cast<W*>(QtWidgetOf(control));
}

class QtControls : public ::testing::Test {
 protected:
  QtControls() {
    // The component is made without an owner, so the unique_ptr is what frees it. The static cast
    // relies on the description's outermost object being a TForm.
    form.reset(static_cast<TForm*>(CreateComponentFromText(Description, nullptr)));
    for (const char* name : {"Box", "Go", "Order"}) {
      auto* c = dynamic_cast<TControl*>(form->FindComponent(name));
      // Bound before the form is shown, so a click caused by showing it would be recorded too. The
      // pointer c is captured by value because it changes with each round of the loop.
      c->OnClick = [this, c](TObject*) { clicks.push_back(c->Name()); };
    }
    form->Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(QtWidgetOf(*form)));
  }
  ~QtControls() override {
    // Frees the form while clicks still exists. Members are destroyed in reverse order, so without
    // this the list would go first, and the handlers refer to it.
    form.reset();
    // Widgets given to deleteLater wait for an event loop. Sending their deletions here keeps them
    // from reaching into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  template <class T>
  T& Find(const char* name) {
    return *dynamic_cast<T*>(form->FindComponent(name));
  }

  std::unique_ptr<TForm> form;
  std::vector<std::string> clicks;
};

TEST_F(QtControls, WidgetsShowWhatTheDescriptionSays) {
  auto* box = WidgetOf<QCheckBox>(Find<TCheckBox>("Box"));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(box->text().toStdString(), "Auto Update (on Expand)");
  EXPECT_EQ(box->toolTip().toStdString(), "Property : UpdAuto");
  // A font height of -11 means characters 11 pixels high, which is Qt's pixel size without the
  // sign.
  EXPECT_EQ(box->font().pixelSize(), 11);
  EXPECT_EQ(WidgetOf<QLineEdit>(Find<TEdit>("Path"))->text().toStdString(), "Path");
  // The ampersand passes through unchanged, as Qt marks the mnemonic in the same way.
  EXPECT_EQ(WidgetOf<QPushButton>(Find<TButton>("Go"))->text().toStdString(), "&Update");

  auto* tabs = QtWidgetOf(Find<TPageControl>("Pages"))->findChild<QTabBar*>();
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(1).toStdString(), "File options");
  EXPECT_EQ(tabs->currentIndex(), 0);

  // The label takes the size of its text in Qt's metrics.
  auto& label = Find<TLabel>("Caption1");
  // The metrics come from the font the widget really uses, so the expected size does not depend on
  // which fonts the machine has.
  const QFontMetrics metrics(WidgetOf<QLabel>(label)->font());
  EXPECT_EQ(label.Width(), metrics.horizontalAdvance("Selected Path : "));
  EXPECT_EQ(label.Height(), metrics.height());
  // The description gives the strip no width. Its alignment at the top stretches it to the form's.
  EXPECT_EQ(Find<TPanel>("Strip").Width(), form->Width());
  // Neither reading Checked and ItemIndex nor showing the form has run a handler.
  EXPECT_TRUE(clicks.empty());
}

TEST_F(QtControls, ClicksTypingAndChoicesReachTheControlsOnce) {
  // The box starts checked, so a single click has to leave it unchecked. A click handled twice
  // would show in the state here or in the list below.
  QTest::mouseClick(WidgetOf<QCheckBox>(Find<TCheckBox>("Box")), Qt::LeftButton);
  EXPECT_FALSE(Find<TCheckBox>("Box").Checked());
  QTest::mouseClick(WidgetOf<QPushButton>(Find<TButton>("Go")), Qt::LeftButton);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Box", "Go"}));

  auto& path = Find<TEdit>("Path");
  std::string pressed;
  path.OnKeyPress = [&](TObject*, char& key) { pressed += key; };
  auto* line = WidgetOf<QLineEdit>(path);
  line->setFocus();
  QTest::keyClicks(line, "/x");
  QTest::keyClick(line, Qt::Key_Return);
  EXPECT_EQ(path.Text(), "Path/x");
  // The line edit puts the typed characters after 'Path'. Return reaches the key handler as a
  // carriage return but adds nothing to the text.
  EXPECT_EQ(pressed, "/x\r");

  auto& pages = Find<TPageControl>("Pages");
  int changes = 0;
  // Attached only now, so the counter starts after the first page was made active.
  pages.OnChange = [&](TObject*) { ++changes; };
  auto* tabs = QtWidgetOf(pages)->findChild<QTabBar*>();
  // The tab's rectangle is in the tab bar's coordinates, so the click is sent to the bar and not
  // to the page control's widget.
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  EXPECT_EQ(pages.ActivePage(), &Find<TTabSheet>("Second"));
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(QtWidgetOf(Find<TTabSheet>("Second"))->isVisible());
  EXPECT_FALSE(QtWidgetOf(Find<TTabSheet>("First"))->isVisible());

  auto& order = Find<TRadioGroup>("Order");
  auto buttons = QtWidgetOf(order)->findChildren<QRadioButton*>();
  // Stops the test here if a button is missing, since the lines below index the list up to 2.
  ASSERT_EQ(buttons.size(), 3);
  EXPECT_TRUE(buttons[0]->isChecked());
  QTest::mouseClick(buttons[2], Qt::LeftButton);
  EXPECT_EQ(order.ItemIndex(), 2);
  order.SetItemIndex(-1);  // set in code: the buttons follow, nothing clicks
  EXPECT_FALSE(buttons[2]->isChecked());
  // Order appears once, for the mouse click. Going to -1, which is no item at all, adds no entry.
  EXPECT_EQ(clicks, (std::vector<std::string>{"Box", "Go", "Order"}));
  // The third button heads the second column.
  EXPECT_GT(buttons[2]->x(), buttons[0]->x());
  // Three items in two columns need two rows, filled downwards: items 0 and 1 on the left, item 2
  // at the top right and so level with item 0.
  EXPECT_EQ(buttons[2]->y(), buttons[0]->y());
}

}  // namespace

TEST(QtTabOrder, FocusMovesThroughTheControlsInTheirTabOrder) {
  TForm form(nullptr);
  form.SetBounds(50, 50, 300, 200);
  TButton* buttons[3];
  for (int i = 0; i < 3; ++i) {
    // The form owns the buttons and frees them when it goes out of scope.
    buttons[i] = new TButton(&form);
    buttons[i]->SetParent(&form);
    buttons[i]->SetBounds(10 + 80 * i, 10, 75, 25);
  }
  // The buttons start in the order they were made. Moving the first to place 2 gives second,
  // third, first, and the next two calls confirm that order. It differs from the order on screen,
  // so Tab following positions would fail the test.
  buttons[0]->SetTabOrder(2);
  buttons[1]->SetTabOrder(0);
  buttons[2]->SetTabOrder(1);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(QtWidgetOf(form)));
  // Qt gives the keyboard focus only within the active window, so without this focusWidget could
  // be null below.
  QtWidgetOf(form)->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidgetOf(form)));
  buttons[1]->SetFocus();
  // The focus widget is asked for again before each key, as the key before has moved it.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), QtWidgetOf(*buttons[2]));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), QtWidgetOf(*buttons[0]));
  EXPECT_TRUE(buttons[0]->Focused());
}
