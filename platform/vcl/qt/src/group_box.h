// A group box drawn as the window system draws it: the frame's top edge
// runs through the middle of the caption, so that children placed below
// the caption's line are inside the frame in every style. (QGroupBox puts
// its title above the frame, over the children's stored places.)
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

class TQtGroupBox : public QWidget {
 public:
  using QWidget::QWidget;
  // In the box's coordinates, as TGroupBox::FrameRect and CaptionRect.
  void SetFrame(const QRect& frame, const QRect& caption);
  void SetTitle(const QString& title);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect FFrame;
  QRect FCaption;
  QString FTitle;
};
