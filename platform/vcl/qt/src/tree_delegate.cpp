#include "tree_delegate.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace {

// Enough for the rows the view measures around what it shows, several
// times over; past it the sizes start again, so memory stays bounded.
constexpr qsizetype kMaxKeptSizes = 8192;

}  // namespace

void TTreeDelegate::KeepSizesFor(const QStyleOptionViewItem& option, const QStyle* style) const {
  if (style == FStyle && option.font == FFont && option.decorationSize == FDecorationSize &&
      FSizes.size() < kMaxKeptSizes) {
    return;
  }
  FSizes.clear();
  FStyle = style;
  FFont = option.font;
  FDecorationSize = option.decorationSize;
}

QSize TTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QWidget* widget = opt.widget;
  const QStyle* style = widget ? widget->style() : QApplication::style();
  KeepSizesFor(opt, style);
  // The label, and whether an icon sits before it: all else of a row's
  // size comes from the view and the style.
  QString key = opt.text;
  key.append(opt.features.testFlag(QStyleOptionViewItem::HasDecoration) ? u'\1' : u'\0');
  auto it = FSizes.constFind(key);
  if (it == FSizes.constEnd()) {
    it = FSizes.insert(key, style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget));
  }
  return *it;
}
