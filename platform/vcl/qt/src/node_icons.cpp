/*
 * Turns an image index and an overlay index into a QIcon. The image list supplies icon names,
 * ThemeIcon finds them in the desktop theme, and Compose paints the emblem over the base icon.
 * Icon keeps each composition, null ones included, in a cache that belongs to the current image
 * list.
 */
#include "node_icons.h"

#include <QPainter>
#include <QPixmap>

#include "winapi/image_list.h"

QIcon ThemeIcon(const QString& name) {
  QString n = name;
  while (!n.isEmpty()) {
    if (QIcon::hasThemeIcon(n)) return QIcon::fromTheme(n);
    const qsizetype dash = n.lastIndexOf('-');
    // No dash left (-1) or a dash at the very start (0) ends the search, as cutting there would
    // leave no name.
    if (dash <= 0) break;
    n.truncate(dash);
  }
  return {};
}

void TNodeIcons::SetImageList(HIMAGELIST list) {
  if (list == FList) return;
  FList = list;
  // The keys hold only indexes, so entries made from the previous list would be taken for the new
  // one's.
  FCache.clear();
}

QIcon TNodeIcons::Icon(int index, int overlay) {
  if (!FList || index < 0) return {};
  // The overlay plus one fills the low eight bits, so -1 becomes 0; index 3 with overlay 1 gives 3
  // * 256 + 2 = 770. Keys stay distinct for overlays up to 254.
  const long long key = (static_cast<long long>(index) << 8) | (overlay + 1);
  auto it = FCache.find(key);
  if (it == FCache.end()) it = FCache.emplace(key, Compose(index, overlay)).first;
  return it->second;
}

QIcon TNodeIcons::Compose(int index, int overlay) const {
  const char* name = ImageList_GetIconName(FList, index);
  if (!name) return {};
  const QIcon base = ThemeIcon(QString::fromUtf8(name));
  if (base.isNull()) return {};
  QIcon emblem;
  if (overlay >= 0) {
    if (const char* emblemName = ImageList_GetOverlayIconName(FList, overlay)) {
      emblem = ThemeIcon(QString::fromUtf8(emblemName));
    }
  }
  // Fixed pixmaps for the normal and the selected mode: the style would
  // otherwise tint a selected icon with the highlight colour.
  QIcon icon;
  for (int size : {IconSize, 2 * IconSize}) {
    QPixmap pixmap = base.pixmap(QSize(size, size));
    if (pixmap.isNull()) continue;
    if (!emblem.isNull()) {
      // The emblem sits on the lower left corner, half the icon's size.
      const QPixmap mark = emblem.pixmap(QSize(size / 2, size / 2));
      QPainter painter(&pixmap);
      // The painter works in device-independent units, also on a high-DPI pixmap: a height of 16
      // and a mark of 8 put the top at 8.
      const qreal top = pixmap.deviceIndependentSize().height() - mark.deviceIndependentSize().height();
      painter.drawPixmap(QPointF(0, top), mark);
    }
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Selected);
  }
  return icon;
}
