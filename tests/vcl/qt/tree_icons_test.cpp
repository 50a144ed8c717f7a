// Icons from the theme through an image list, with overlays, checked on a
// screenshot of the window.
#include <QImage>
#include <QTest>

#include "qt_fixture.h"
#include "winapi/image_list.h"

namespace {

// A list with the shell's two overlays, the shared and the link emblem.
HIMAGELIST Icons() {
  static constexpr const char* overlays[] = {"emblem-shared", "emblem-symbolic-link"};
  // A function-local static is initialised once, on the first call, so the fixture and the tests
  // look up their image indexes in the same list and later calls just return the handle.
  static const HIMAGELIST list = ImageList_Create(overlays);
  return list;
}

// Three root nodes share one image list: plain and linked use the same folder image, so linked
// differs from plain just by its overlay, and a text document follows them.
class IconsTest : public QtTreeTest {
 protected:
  IconsTest() {
    HIMAGELIST list = Icons();
    const int folder = ImageList_IndexOfIcon(list, "folder");
    plain = Add("plain", folder);
    linked = Add("linked", folder);
    linked->SetOverlayIndex(1);
    Add("document", ImageList_IndexOfIcon(list, "text-x-generic"));
    view->Perform(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(list));
    Settle();
  }

  // Appends a root node whose normal and selected images are the same, so selecting it keeps its
  // icon until a test sets another selected index.
  TTreeNode* Add(const std::string& text, int image) {
    TTreeNode* n = Nodes().AddChild(nullptr, text);
    n->SetImageIndex(image);
    n->SetSelectedIndex(image);
    return n;
  }
  QImage Shot() {
    Settle();
    // RGB32 pixels read back with an opaque alpha, as QColor::rgb() gives them, so Differing can
    // compare the two values directly.
    return QtWidgetOf(*form)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // Where the node's icon is, in the form's coordinates: between the
  // item's start and its label.
  QRect IconRect(TTreeNode* node) {
    const QRect item = Tree().visualRect(IndexOf(node));
    const TRect label = node->DisplayRect(true);
    // The item and label rectangles are in viewport coordinates but the screenshot covers the
    // form, hence the shift by the viewport's origin.
    const QPoint origin = Viewport().mapTo(QtWidgetOf(*form), QPoint(0, 0));
    const int size = Tree().iconSize().width();
    // The icon is centred in the row and cut off where the label starts: a 16 pixel icon in a 20
    // pixel row begins 2 pixels down, and with the label 14 pixels in, the rectangle is 14 wide.
    const int top = item.top() + (item.height() - size) / 2;
    const QRect local(item.left(), top, std::min(size, label.Left - item.left()), size);
    return local.translated(origin);
  }
  static int Differing(const QImage& image, const QRect& r, QRgb background) {
    int n = 0;
    // QRect's right() and bottom() are the last pixels inside it, so the loops include them; a 16
    // by 16 rectangle counts 256 pixels.
    for (int y = r.top(); y <= r.bottom(); ++y) {
      for (int x = r.left(); x <= r.right(); ++x) n += image.pixel(x, y) != background;
    }
    return n;
  }
  QRgb Background() { return Viewport().palette().color(QPalette::Base).rgb(); }

  TTreeNode* plain;
  TTreeNode* linked;
};

TEST_F(IconsTest, TheScreenshotShowsTheIconsWhereTheyAre) {
  const QImage shot = Shot();
  ASSERT_FALSE(shot.isNull());
  const QRgb background = Background();
  for (TTreeNode* n : {plain, linked}) {
    const QRect icon = IconRect(n);
    ASSERT_GE(icon.width(), 12) << "no room was made for the icon";
    // A 16 by 16 icon needs more than 64 pixels unlike the background, so a few stray ones do not
    // pass for an icon.
    EXPECT_GT(Differing(shot, icon, background), icon.width() * icon.height() / 4) << n->Text();
  }
  // Without an image list the rows have no icons, and the icon's place
  // shows something else.
  const QRect icon = IconRect(plain);
  view->Perform(TVM_SETIMAGELIST, TVSIL_NORMAL, 0);
  const QImage bare = Shot();
  EXPECT_NE(shot.copy(icon), bare.copy(icon));
  EXPECT_EQ(Tree().model()->data(IndexOf(plain), Qt::DecorationRole), QVariant());
}

TEST_F(IconsTest, TheOverlayIsDrawnOnTheLowerLeftCorner) {
  const QImage shot = Shot();
  const QRect a = IconRect(plain);
  const QRect b = IconRect(linked);
  ASSERT_EQ(a.size(), b.size());
  // With 16 pixel icons half is 8, so the corners are the 8 by 8 squares at (8, 0) and (0, 8).
  // Both are relative to the icon and are moved to each node's own, which is why the sizes must
  // match first.
  const int half = a.width() / 2;
  const QRect upperRight(half, 0, a.width() - half, half);
  const QRect lowerLeft(0, a.height() - half, half, half);
  // The corner away from the overlay must match, which shows that the difference below comes from
  // the overlay and not from the folder image.
  EXPECT_EQ(shot.copy(upperRight.translated(a.topLeft())),
            shot.copy(upperRight.translated(b.topLeft())));
  EXPECT_NE(shot.copy(lowerLeft.translated(a.topLeft())),
            shot.copy(lowerLeft.translated(b.topLeft())));
}

TEST_F(IconsTest, SelectedNodesShowTheirSelectedIndexUntinted) {
  const int open = ImageList_IndexOfIcon(Icons(), "folder-open");
  plain->SetSelectedIndex(open);
  view->SetSelected(plain);
  const QIcon shown = qvariant_cast<QIcon>(Tree().model()->data(IndexOf(plain), Qt::DecorationRole));
  ASSERT_FALSE(shown.isNull());
  const QImage normal = shown.pixmap(16, QIcon::Normal).toImage();
  // QIcon derives a Selected pixmap from the Normal one through the style, usually tinted, when it
  // was given none, so equality means the icon supplies its own.
  EXPECT_EQ(normal, shown.pixmap(16, QIcon::Selected).toImage());
  const QIcon unselected =
      qvariant_cast<QIcon>(Tree().model()->data(IndexOf(linked), Qt::DecorationRole));
  EXPECT_NE(normal, unselected.pixmap(16).toImage());
}

TEST_F(IconsTest, OnGetImageIndexIsAskedBeforeTheIconIsRead) {
  const int open = ImageList_IndexOfIcon(Icons(), "folder-open");
  std::vector<std::string> asked;
  // The handler changes the index while data() is running. The icon that comes back must follow
  // it, and one query must ask once, for the queried node alone.
  view->OnGetImageIndex = [&](TObject*, TTreeNode* n) {
    asked.push_back(n->Text());
    n->SetImageIndex(open);
  };
  const QVariant icon = Tree().model()->data(IndexOf(plain), Qt::DecorationRole);
  EXPECT_EQ(asked, std::vector<std::string>{"plain"});
  EXPECT_EQ(plain->ImageIndex(), open);
  EXPECT_FALSE(icon.isNull());
}

}  // namespace
