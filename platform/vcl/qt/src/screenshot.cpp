// Pictures of a form's window, for the program's --screenshot and for
// tests: the widget renders itself once its window is exposed and the
// events that lay it out have run.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QWindow>

#include "qt_back_end.h"

namespace {

// How long a window may take to be exposed before the picture is taken
// anyway; grab() renders the widget itself either way.
constexpr int MaxExposeWaitMs = 5000;
constexpr int EventSliceMs = 20;

bool Exposed(QWidget* widget) {
  QWindow* window = widget->windowHandle();
  return window && window->isExposed();
}

}  // namespace

bool TQtBackEnd::SaveScreenshot(TWinControl& control, const std::string& file) {
  if (!control.HandleAllocated()) return false;
  QWidget* widget = WidgetOfHandle(control.Handle());
  if (!widget || !widget->isVisible()) return false;
  QElapsedTimer waited;
  waited.start();
  while (!Exposed(widget) && waited.elapsed() < MaxExposeWaitMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, EventSliceMs);
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  const QImage image = widget->grab().toImage();
  return !image.isNull() && image.save(QString::fromStdString(file), "PNG");
}
