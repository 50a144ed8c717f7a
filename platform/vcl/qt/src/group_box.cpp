#include "group_box.h"

#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

void TQtGroupBox::SetFrame(const QRect& frame, const QRect& caption) {
  if (frame == FFrame && caption == FCaption) return;
  FFrame = frame;
  FCaption = caption;
  update();
}

void TQtGroupBox::SetTitle(const QString& title) {
  if (title == FTitle) return;
  FTitle = title;
  update();
}

void TQtGroupBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // An etched line in the palette's colours: a style's group-box frame
  // may make room for a title of its own (Fusion's does).
  qDrawShadeRect(&painter, FFrame, palette(), true, 1, 0);
  if (FTitle.isEmpty() || FCaption.isEmpty()) return;
  // The caption interrupts the frame's line.
  painter.fillRect(FCaption.adjusted(-1, 0, 1, 0), palette().color(backgroundRole()));
  style()->drawItemText(&painter, FCaption, Qt::AlignLeft | Qt::AlignVCenter, palette(),
                        isEnabled(), FTitle, QPalette::WindowText);
}
