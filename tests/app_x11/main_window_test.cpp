// The test utility's main window on a real X server with no desktop named,
// checked on its screenshots: the tree's theme icons and lines, group
// boxes whose frames no control crosses, a long name that scrolls into
// view, type-ahead, the control's font, and a window no smaller than its
// layout. Drive C: and the home folder are the fixture's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>

#include "fixture_drive.h"
#include "main_form.h"
#include "shellapi/shell.h"
#include "vcl/qt_back_end.h"

namespace {

// Checks the drawn window against the control's own geometry: Shot grabs the window as an image,
// InWindow shifts a rectangle of the tree into window coordinates, and Differing counts the pixels
// there that are not background. The expected places come from DisplayRect, FrameRect and the
// like, so a test fails when picture and model disagree. SetUp makes a folder with this name, and
// DesktopItem later finds its node by the same text.
const std::string LongName =
    "A folder whose name is far longer than the tree is wide, so that it has to scroll";

// Each test gets a form of its own, so a changed page, scroll position or font does not reach the
// next one. Without a display SetUp skips before the form is made.
class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) {
      GTEST_SKIP() << "no X server (scripts/test runs the tests under xvfb-run)";
    }
    fixture_drive::MakeDir("home/me/Desktop/Notes");
    fixture_drive::MakeDir("home/me/Desktop/" + LongName);
    liveBlocks = ShellMallocLiveBlocks();
    form = std::make_unique<TForm1>(nullptr);
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window()));
    // The pictures are meant to come from X; a run on another platform plugin stops here.
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  }
  void TearDown() override {
    // TearDown runs after a skipped SetUp too; there is then no form, and no count was taken to
    // compare with.
    if (!form) return;
    form.reset();
    QApplication::processEvents();
    EXPECT_EQ(ShellMallocLiveBlocks(), liveBlocks);
  }

  QWidget* Window() { return QtWidgetOf(*form); }
  QTreeView& Tree() { return *QtTreeViewOf(*form->Nestora1); }
  // Pending layout and paint events are handled first, so the picture shows the latest state.
  // RGB32 gives every pixel full alpha, which lets it be compared directly with the opaque colours
  // of the palette.
  QImage Shot() {
    QApplication::processEvents();
    return Window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // A rectangle of the tree's client area in the window's coordinates.
  QRect InWindow(const QRect& client) {
    return client.translated(Tree().viewport()->mapTo(Window(), QPoint(0, 0)));
  }
  QRgb TreeBackground() { return Tree().viewport()->palette().color(QPalette::Base).rgb(); }
  // Both ends are included, as QRect's right() and bottom() are the last pixels inside: a 3 by 2
  // rectangle at (10, 20) covers x 10 to 12 and y 20 to 21. The rectangle must lie within the
  // image.
  static int Differing(const QImage& image, const QRect& r, QRgb background) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
      for (int x = r.left(); x <= r.right(); ++x) n += image.pixel(x, y) != background;
    }
    return n;
  }
  // Searches the direct children of the first node only; null when the text is missing or the tree
  // is empty.
  TTreeNode* DesktopItem(const std::string& text) {
    TTreeNode* desktop = form->Nestora1->Items()->GetFirstNode();
    for (TTreeNode* n = desktop ? desktop->GetFirstChild() : nullptr; n; n = n->getNextSibling()) {
      if (n->Text() == text) return n;
    }
    return nullptr;
  }
  // Goes by width and height because the edges differ in meaning: Left 10 and Right 30 become x 10
  // and width 20, whose right() is 29.
  static QRect Q(const TRect& r) { return {r.Left, r.Top, r.Width(), r.Height()}; }

  std::unique_ptr<TForm1> form;
  std::size_t liveBlocks = 0;
};

TEST_F(MainWindow, TheTreeShowsThemeIconsWithoutADesktopNamed) {
  // The test says nothing if a desktop is named, so the environment is checked first.
  ASSERT_EQ(std::getenv("XDG_CURRENT_DESKTOP"), nullptr);
  EXPECT_NE(QIcon::themeName(), "hicolor");
  const QImage shot = Shot();
  for (const char* text : {"Computer", "Trash", "Notes"}) {
    TTreeNode* node = DesktopItem(text);
    ASSERT_NE(node, nullptr) << text;
    // The icon lies between the row's start and its label.
    const TRect row = node->DisplayRect(false);
    const TRect label = node->DisplayRect(true);
    const int size = Tree().iconSize().width();
    // The icon is taken to end 2 pixels before the label, centred in the row. With size 16,
    // label.Left 40 and a row 20 high it covers x 22 to 37, starting 2 pixels below the row's top.
    const QRect icon = InWindow(QRect(label.Left - size - 2, row.Top + (row.Height() - size) / 2,
                                      size, size));
    // A quarter is enough, as icons have transparent parts: at size 16 more than 64 of the 256
    // pixels must differ.
    EXPECT_GT(Differing(shot, icon, TreeBackground()), size * size / 4) << text;
  }
}

TEST_F(MainWindow, LinesJoinTheNodesAndGoWithShowLines) {
  TTreeNode* computer = DesktopItem("Computer");
  ASSERT_NE(computer, nullptr);
  ASSERT_TRUE(form->Nestora1->ShowLines());
  // The vertical line runs down the middle of the node's own indent step,
  // across the boundary between its row and the next.
  const QAbstractItemModel* model = Tree().model();
  const QRect item = Tree().visualRect(model->index(computer->Index(), 0, model->index(0, 0)));
  const int step = Tree().indentation();
  // The step lies just left of the item. With item.left() 40 and a step of 20 it spans 20 to 39,
  // and x is 40 - 20 + 9 = 29.
  const int x = item.left() - step + (step - 1) / 2;
  QRect across;
  // Allows the line to be one pixel off the computed middle, and keeps the first column where
  // something is drawn.
  for (int dx = -1; dx <= 1 && across.isNull(); ++dx) {
    // Six pixels high across the boundary: with bottom() at 39 it covers y 36 to 39 in this row
    // and 40 to 41 in the next.
    const QRect spot = InWindow(QRect(x + dx, item.bottom() - 3, 1, 6));
    if (Differing(Shot(), spot, TreeBackground()) > 0) across = spot;
  }
  ASSERT_FALSE(across.isNull()) << "no line between Computer and the next node";
  form->Nestora1->SetShowLines(false);
  // The very spot that held the line must now be pure background, which shows that the pixels
  // found were the line's.
  EXPECT_EQ(Differing(Shot(), across, TreeBackground()), 0);
}

TEST_F(MainWindow, NoControlCrossesAGroupBoxFrame) {
  for (TTabSheet* sheet : {form->Standard, form->Pages->Pages(1), form->Pages->Pages(2)}) {
    // A page must be the active one to appear in the grabbed picture.
    form->Pages->SetActivePage(sheet);
    const QImage shot = Shot();
    for (int i = 0; i < form->ComponentCount(); ++i) {
      auto* box = dynamic_cast<TGroupBox*>(form->Components(i));
      if (!box || box->Parent() != sheet) continue;
      SCOPED_TRACE(box->Name());
      const QRect frame = Q(box->FrameRect());
      const QRect inside = frame.adjusted(TGroupBox::FrameWidth, TGroupBox::FrameWidth,
                                          -TGroupBox::FrameWidth, -TGroupBox::FrameWidth);
      const QRect caption = Q(box->CaptionRect());
      QList<QRect> children;
      for (int c = 0; c < box->ControlCount(); ++c) children << Q(box->Controls(c)->BoundsRect());
      // Radio buttons are also taken from the Qt children, so those that are not among Controls
      // are checked too.
      for (QRadioButton* b : QtWidgetOf(*box)->findChildren<QRadioButton*>()) {
        children << b->geometry();
      }
      for (const QRect& child : children) {
        EXPECT_TRUE(inside.contains(child)) << child.x() << "," << child.y();
        EXPECT_FALSE(child.intersects(caption)) << child.x() << "," << child.y();
      }
      // The picture has the frame's top edge where the model says, right
      // of the caption, with nothing drawn just above it.
      const QPoint origin = QtWidgetOf(*box)->mapTo(Window(), QPoint(0, 0));
      // Starts 3 pixels past the caption or the frame's left edge, whichever is further right, and
      // stops 3 short of the right edge, clear of the corners. With origin 100, caption.right() 60
      // and a frame from 0 to 199 the strip runs from 163 to 296.
      const int left = origin.x() + std::max(caption.right(), frame.left()) + 3;
      const int right = origin.x() + frame.right() - 3;
      ASSERT_LT(left, right);
      // Sampled from the picture just above the frame, so no colour of the style has to be known.
      const QRgb background = shot.pixel(left, origin.y() + frame.top() - 2);
      const QRect edge(left, origin.y() + frame.top(), right - left + 1, 1);
      const QRect above(left, origin.y() + frame.top() - 2, right - left + 1, 1);
      // Nine tenths leaves room for a few odd pixels: of a strip 134 wide, more than 120 must
      // differ.
      EXPECT_GT(Differing(shot, edge, background), edge.width() * 9 / 10);
      EXPECT_EQ(Differing(shot, above, background), 0);
    }
  }
}

TEST_F(MainWindow, ALongNameScrollsIntoViewAndAClickKeepsTheScroll) {
  TTreeNode* node = DesktopItem(LongName);
  ASSERT_NE(node, nullptr);
  const int width = form->Nestora1->ClientWidth();
  // The test needs a name that overflows; otherwise there would be nothing to scroll.
  ASSERT_GT(node->DisplayRect(true).Right, width) << "the tree is wide enough as it is";
  QScrollBar* sideways = Tree().horizontalScrollBar();
  ASSERT_TRUE(sideways->isVisible());
  sideways->setValue(sideways->maximum());
  QApplication::processEvents();
  // Read again after scrolling, because the rectangle moves with the view.
  const TRect label = node->DisplayRect(true);
  EXPECT_LE(label.Right, width);
  // The end of the name is on the screen now, not cut off.
  const QRect end = InWindow(QRect(label.Right - 40, label.Top, 36, label.Height()));
  EXPECT_GT(Differing(Shot(), end, TreeBackground()), 10);
  // Clicking the name selects it where it is.
  const int scrolled = sideways->value();
  // Scrolled to the right, the label starts left of the client area, so its Left is raised to 0: a
  // Left of -150 gives a click at x = 4, on the part that shows.
  QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {},
                    QPoint(std::max(label.Left, 0) + 4, label.Top + label.Height() / 2));
  EXPECT_EQ(form->Nestora1->Selected(), node);
  // Selecting must not scroll back to the start of the name.
  EXPECT_EQ(sideways->value(), scrolled);
}

TEST_F(MainWindow, TypingSelectsTheNodeThatStartsWithIt) {
  Tree().setFocus();
  QTest::keyClicks(&Tree(), "tr");
  ASSERT_NE(form->Nestora1->Selected(), nullptr);
  EXPECT_EQ(form->Nestora1->Selected()->Text(), "Trash");
  // Waits past the type-ahead pause, so that "NO" starts a new search instead of being added to
  // "tr". The changed case shows that letters match in either case.
  QTest::qWait(static_cast<int>(TCustomTreeView::TypeAheadPauseMs) + 100);
  QTest::keyClicks(&Tree(), "NO");
  EXPECT_EQ(form->Nestora1->Selected()->Text(), "Notes");
}

TEST_F(MainWindow, TheTreeTakesTheControlsFont) {
  // A negative font height is a size in pixels, hence the sign change; the tree starts out with
  // the form's size.
  EXPECT_EQ(Tree().font().pixelSize(), -form->Font()->Height());
  form->Nestora1->Font()->SetHeight(-17);
  EXPECT_EQ(Tree().font().pixelSize(), 17);
}

TEST_F(MainWindow, TheWindowCannotBeShrunkBelowItsLayout) {
  const QSize minimum = Window()->minimumSize();
  EXPECT_EQ(minimum, QSize(form->LayoutMinimumSize().cx, form->LayoutMinimumSize().cy));
  // Asks for far less than the minimum, which Qt must refuse by stopping at the minimum size.
  Window()->resize(100, 100);
  QApplication::processEvents();
  // Every button stays whole.
  for (int i = 0; i < form->ComponentCount(); ++i) {
    auto* button = dynamic_cast<TButton*>(form->Components(i));
    // Buttons on pages that are not showing are passed over.
    if (!button || !QtWidgetOf(*button)->isVisible()) continue;
    const QRect r = QtWidgetOf(*button)->rect();
    const QRect shown(QtWidgetOf(*button)->mapTo(Window(), r.topLeft()), r.size());
    EXPECT_TRUE(Window()->rect().contains(shown)) << button->Name();
  }
}

}  // namespace
