// How the tree's rows are drawn and measured: Qt's styled delegate, with
// the measured sizes kept per label. Measuring a label shapes its text,
// and the view measures many rows each time its geometry is brought up to
// date (the column is as wide as the widest row near the view).
#pragma once

#include <QFont>
#include <QHash>
#include <QSize>
#include <QStyledItemDelegate>

class QStyle;

class TTreeDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Lets the view lay out an item as the delegate paints it.
  using QStyledItemDelegate::initStyleOption;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  // Sizes hold for one font, icon size and style; a change of any of them
  // drops them all.
  void KeepSizesFor(const QStyleOptionViewItem& option, const QStyle* style) const;

  mutable QHash<QString, QSize> FSizes;
  mutable QFont FFont;
  mutable QSize FDecorationSize;
  mutable const QStyle* FStyle = nullptr;
};
