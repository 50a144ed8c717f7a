// nestora_screenshot_check FILE: the picture of the example browser shows
// a tree on the left and a list of files on the right. Exits 1, saying
// why, when the picture is missing, blank or one side is empty.
#include <QImage>
#include <cstdio>
#include <map>

namespace {

// The browser's splitter gives the tree about 260 pixels: each side is
// looked at well inside its own part.
constexpr int kTreeRight = 240;
constexpr int kListLeft = 290;
// Rows of text a side must show: a handful of items, about 10 pixels each.
constexpr int kMinInkedRows = 40;

QRgb Commonest(const QImage& image, const QRect& r) {
  std::map<QRgb, int> counts;
  for (int y = r.top(); y <= r.bottom(); y += 2) {
    for (int x = r.left(); x <= r.right(); x += 2) ++counts[image.pixel(x, y)];
  }
  QRgb best = 0;
  int most = -1;
  for (const auto& [colour, n] : counts) {
    if (n > most) most = n, best = colour;
  }
  return best;
}

// Rows of r with at least a few pixels unlike its background.
int InkedRows(const QImage& image, const QRect& r) {
  const QRgb background = Commonest(image, r);
  int rows = 0;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    int ink = 0;
    for (int x = r.left(); x <= r.right(); ++x) ink += image.pixel(x, y) != background;
    rows += ink >= 3;
  }
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: nestora_screenshot_check FILE\n");
    return 2;
  }
  const QImage image = QImage(argv[1]).convertToFormat(QImage::Format_RGB32);
  if (image.isNull() || image.width() < kListLeft + 100 || image.height() < 200) {
    std::fprintf(stderr, "%s: no picture of the browser\n", argv[1]);
    return 1;
  }
  // Leave out the status bar at the bottom.
  const int bottom = image.height() * 9 / 10;
  const int tree = InkedRows(image, QRect(QPoint(4, 4), QPoint(kTreeRight, bottom)));
  const int list = InkedRows(image, QRect(QPoint(kListLeft, 4), QPoint(image.width() - 8, bottom)));
  std::printf("%s: %dx%d, tree %d rows of ink, list %d\n", argv[1], image.width(), image.height(),
              tree, list);
  if (tree < kMinInkedRows || list < kMinInkedRows) {
    std::fprintf(stderr, "%s: the %s is empty\n", argv[1], tree < kMinInkedRows ? "tree" : "list");
    return 1;
  }
  return 0;
}
